#pragma once
// Plain records shared by the document, its workers and the views.
// Fixed-size arrays only; cleared with = {}.
//
// Shared fields, one rule: a field that two threads touch is written under
// the store's lock (CPlantStore::Lock). A single word is written atomically
// as well, with SetShared, or with platform::StoreShared where the lock is
// already held, so that it may be read without the lock through GetShared or
// platform::LoadShared. Data of more than one word is read under the lock.
//
// Who writes what (UI: the user-interface thread; worker: the COM or TCP
// worker of the device's link; recorder: the sample recorder, on that worker):
// - InvRecord: model, serial, deviceSerial, busAddress, descriptions, threePhase,
//   paramWords, linkState, answered: worker. samples, samples3P,
//   sampleCount, writeIndex, the open fault and warning, lastFaultMode,
//   lastHistTime, lastHistIndex: recorder. alias, selected, treeNode,
//   lastStateDrawn, reportMark, overviewChannels: UI. Request words
//   (resetRequest, renameRequest, powerFactor, powerLimit) and a linkState of
//   kLinkRemoveRequested: the UI raises them, the worker settles them.
//   writeQueue: the UI queues, the worker takes.
// - DluRecord: model, serial, deviceSerial, firmware, memory, inverters,
//   inverterCount, loggedIn, ipText: TCP worker. alias, treeNode, sampling and
//   network as edited: UI. Request words: raised by the UI, settled by the TCP
//   worker.
// - ComChannel: port settings and enabled: UI. linkStatus, online,
//   workerRunning, devices, deviceCount: COM worker.
// - TcpLink: ip, port: UI. state, workerRunning, dlu: TCP worker (cleared by
//   the worker runtime when it stops the workers).
// - The store's counts: inverterCount, dluCount, portInverterCount: workers;
//   insideRecordWindow: recorder; settings blocks, language, recordingOn: UI.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Text.h"
#include "platform/Time.h"

constexpr int kMaxInverters = 512;
constexpr int kMaxComChannels = 16;
constexpr int kMaxTcpLinks = 16;
constexpr int kMaxDlus = 24;
constexpr int kMaxGroups = 16;
constexpr int kMaxModels = 20;
constexpr int kSampleRing = 600;
constexpr int kMaxPortDevices = 256;
constexpr int kMaxDluInverters = 64;
constexpr int kGraphSlots = 3;
constexpr int kExtraFrames = 3;
// Limits of user texts in legacy bytes (platform::CutLegacy); their fields
// hold the UTF-8 of any such text.
constexpr std::size_t kAliasBytes = 19;
constexpr std::size_t kGroupNameBytes = 31;
constexpr std::size_t kMemberBytes = 23;
constexpr std::size_t kFrameTitleBytes = 23;

// Link state of an inverter record.
enum InvLinkState : uint8_t { kLinkOffline = 0, kLinkOnline = 1, kLinkRemoveRequested = 2, kLinkRemoved = 3 };
// Operating mode carried by a sample.
enum InvMode : uint16_t { kModeWait = 0, kModeNormal = 1, kModeFault = 2, kModePermanentFault = 3 };
// History period index; also the graph scale.
enum HistPeriod : int { kPeriodDaily = 0, kPeriodWeekly = 1, kPeriodMonthly = 2, kPeriodYearly = 3 };
// A request word of a record that the user interface sets and a worker
// carries out: reset, set time, memory status, clear data and the like.
enum RequestState : uint32_t { kRequestDone = 0, kRequestPending = 1, kRequestFailed = 2 };
// Link status of a COM channel.
enum ComLinkStatus : uint8_t { kComIdle = 0, kComPolled = 2 };
// State of a TCP link to a DLU.
enum DluLinkState : uint32_t { kDluStopped = 0, kDluConnecting = 1, kDluLoggedIn = 2 };
// User-interface language.
enum LanguageIndex : int {
    kLangEnglish = 0, kLangGerman = 1, kLangFrench = 2, kLangSpanish = 3, kLangItalian = 4, kLangChinese = 5
};

struct InvSample {
    CTime time;
    int16_t temperature;   // 0.1 degC
    uint16_t Vpv;          // 0.1 V
    uint16_t Vpv1, Vpv2, Vpv3;
    uint16_t Iac;          // 0.1 A
    uint16_t Vac;          // 0.1 V
    uint16_t Fac;          // 0.01 Hz
    uint16_t Pac;          // W
    uint16_t warningCode;
    uint32_t ETotal;       // 0.1 kWh
    uint32_t hTotal;       // h
    uint16_t mode;         // InvMode
    uint32_t EToday;       // 0.01 kWh
    uint32_t errorBits;
    uint16_t Ipv1, Ipv2, Ipv3; // 0.1 A
};

// Three-phase block of a sample, phases L1..L3.
struct InvSample3P {
    uint16_t Iac[3];
    uint16_t Vac[3];
    uint16_t Fac[3];
    uint16_t Pac[3];
    uint32_t ETotal[3];
};

struct ParamWriteEntry {
    uint16_t code;  // parameter index in the low 6 bits
    uint16_t value;
};

struct ParamWriteQueue {
    ParamWriteEntry entries[10];
    int32_t count;
    int32_t putIndex;
    int32_t getIndex;
};

struct PowerFactorSetting {
    uint32_t status;   // sends since armed; 3 = failed
    uint32_t request;  // 1 armed; 0 acknowledged
    uint32_t mode;     // 0 off, 1 PF, 2 reactive power, 4 P/Pn over line, 8 P/Pn controlled
    double values[8];
};

struct PowerLimitSetting {
    uint32_t request;
    uint8_t percent;   // 10..100
};

// One fault or warning event; 48 bytes, also the record of the error history file.
struct InvErrRecord {
    char serial[16];
    int64_t start;
    int64_t end;
    uint16_t code;      // fault: mode; warning: warning code
    uint16_t pad1;
    uint32_t errorBits;
    uint16_t value1;
    uint16_t value2;
    uint16_t value3;
    uint16_t pad2;
};
static_assert(sizeof(InvErrRecord) == 48);

// A serial number in the device's own bytes, as it sent them: up to the first
// zero byte, blanks included, zero-filled. What goes back to the device and
// what tells one device from another; the text shown is a field of its own.
// A type apart so that a text is never passed where the bytes are meant.
struct SerialBytes {
    char bytes[16];

    // The serial without its padding: the bytes up to the first zero byte,
    // trailing blanks dropped.
    std::string_view Significant() const;
    bool Empty() const { return Significant().empty(); }
    // One device, one serial: padding with blanks or zero bytes does not count.
    friend bool operator==(const SerialBytes& a, const SerialBytes& b) { return a.Significant() == b.Significant(); }
};

// Node id of the device tree; 0 when the record has no node.
using TreeNodeId = intptr_t;

struct InvRecord {
    char model[16];
    char serial[16];
    // The serial in the inverter's own bytes (DeviceSerial): what requests
    // name it by and what tells it from another whose serial reads alike.
    SerialBytes deviceSerial;
    char alias[platform::Utf8FieldSize(kAliasBytes)];
    uint8_t dataDesc[94];
    uint8_t paramDesc[34];
    InvSample samples[kSampleRing];
    int32_t sampleCount;
    int32_t writeIndex;
    uint16_t paramWords[10];
    ParamWriteQueue writeQueue;
    uint8_t overviewChannels[5];
    int32_t overviewChannelCount;
    int32_t lastHistIndex[4];
    uint8_t busAddress;
    uint8_t linkState;       // InvLinkState
    uint8_t resetRequest;    // RequestState
    uint32_t pendingErrorWord;
    uint16_t lastFaultMode;
    CTime lastHistTime[4];
    uint16_t reportMark;
    InvErrRecord openFault;
    uint32_t savedFaultBits;
    int32_t faultRecordNo;
    InvErrRecord openWarning;
    uint16_t lastWarningCode;
    uint32_t answered;
    int32_t lastStateDrawn;
    TreeNodeId treeNode;
    uint32_t selected;
    uint32_t renameRequest;  // 1 start alias edit, 2 clear alias
    uint32_t threePhase;
    InvSample3P samples3P[kSampleRing];
    PowerFactorSetting powerFactor;
    PowerLimitSetting powerLimit;
    // How many codes the descriptions above hold; values of a reply beyond
    // them are ignored.
    uint8_t dataDescCount;
    uint8_t paramDescCount;
};

struct ComChannel {
    uint32_t portNo;       // 0 = entry not in use
    uint32_t baudRate;
    uint8_t dataBits;
    uint8_t parity;
    uint8_t stopBits;
    uint32_t direct;       // 1 direct, 0 modem
    char dialNo[20];
    uint8_t linkStatus;    // ComLinkStatus
    uint32_t enabled;
    uint32_t online;
    uint32_t workerRunning;
    InvRecord* devices[kMaxPortDevices];
    int32_t deviceCount;
};

// Line settings of a channel whose section does not give them.
constexpr uint32_t kDefaultBaudRate = 9600;
constexpr uint8_t kDefaultDataBits = 8;

// DLU sampling settings; six u32 on the wire.
struct DluSampling {
    uint32_t realTimeInterval;  // s
    uint32_t dailyInterval;     // s
    uint32_t weeklyInterval;    // min
    uint32_t monthlyInterval;   // h
    uint32_t yearlyInterval;    // h
    uint32_t tcpPort;
};
static_assert(sizeof(DluSampling) == 24);

// DLU network settings; 32 bytes on the wire.
struct DluNetSettings {
    uint32_t ip;       // first octet in the low byte
    uint32_t mask;
    uint32_t gateway;
    uint32_t dns;
    uint32_t port;
    char mac[12];      // ASCII hex digits, no terminator
};
static_assert(sizeof(DluNetSettings) == 32);

// Sensor sample; -9999 means no value.
struct SensorSample {
    CTime time;
    int16_t irradiance1;   // W/m2
    int16_t irradiance2;
    int16_t temperature1;  // 0.1 degC
    int16_t temperature2;
};
static_assert(sizeof(SensorSample) == 16);

struct DluRecord {
    char ipText[20];
    char alias[platform::Utf8FieldSize(kAliasBytes)];
    TreeNodeId treeNode;
    uint32_t inUse;
    char model[16];
    char serial[16];
    // The serial in the DLU's own bytes: what names its sensor files.
    SerialBytes deviceSerial;
    int32_t inverterCount;
    uint32_t memoryFree;
    uint32_t memoryUsed;
    InvRecord* inverters[kMaxDluInverters];
    uint32_t memoryStatusRequest;
    uint32_t clearDataRequest;
    uint32_t reconnectRequest;
    uint32_t reregisterRequest;
    uint32_t loggedIn;
    SensorSample sensors[kSampleRing];
    int32_t sensorCount;
    int32_t sensorWriteIndex;
    uint16_t firmware;
    uint32_t setTimeRequest;
    uint32_t samplingRequest;
    DluSampling sampling;
    uint32_t networkRequest;
    DluNetSettings network;
    // Time of the sensor history record last written per period.
    CTime lastSensorTime[4];
};

struct TcpLink {
    uint32_t ip;           // first octet in the low byte
    uint16_t port;
    uint32_t state;        // DluLinkState
    uint32_t workerRunning;
    DluRecord* dlu;
};

struct InvGroup {
    char name[platform::Utf8FieldSize(kGroupNameBytes)];
    int32_t memberCount;
    char members[12][platform::Utf8FieldSize(kMemberBytes)];
    int32_t channelCount;
    int32_t channels[5];
};

struct GraphInverter {
    char serial[24];
    int32_t channel1;  // -1 none
    int32_t channel2;
};

// An extra child frame (history graph, group graph, help).
struct ChildFrameRecord {
    uint8_t open;
    uint8_t valid;
    void* frame;       // the frame window; owned by the user interface
    char title[platform::Utf8FieldSize(kFrameTitleBytes)];
};

struct RecordSettings {
    uint32_t requestInterval;  // s
    uint32_t recordMode;       // 0 automatic, 1 manual window
    CTime startTime;           // only hour and minute count
    CTime stopTime;
    uint16_t dailyInterval;
    uint16_t weeklyInterval;
    uint16_t monthlyInterval;
    uint32_t yearlyInterval;
};

struct ReportConfig {
    uint32_t routine;
    uint32_t warn;
    uint32_t fail;
    CTime mailSendTime;
    uint32_t sendSms;
    uint32_t sendFax;
    char smsCenter[20];
    char phoneNo[20];
    char fax[30];
    char email[3][80];
    char smtpServer[80];
    char mailFrom[80];
    char userName[80];
    char password[80];
    uint32_t smsComPort;
    uint32_t faxComPort;
};

struct PVOutputConfig {
    char url[80];
    char key[80];
    char sid[80];
    uint32_t enable;
    uint32_t statusInterval;  // units of 10 s
};

struct ModelPara {
    char model[16];
    uint16_t max[9];
    uint16_t min[9];
    uint16_t def[9];
};

struct ModelChannel {
    char model[16];
    uint16_t tableA[9];
    uint16_t tableB[9];
};

// A record's serial (16 bytes, not terminated when full) against a key, as
// whole texts with regard to case.
bool SerialMatches(const char (&serial)[16], const char* key);

// ---- History files ----

// One history record: 48 bytes on file ("1.10"), 84 with the three-phase
// tail ("2.00"). Units as in InvSample.
struct HistRecord {
    CTime time;
    int16_t temperature;
    uint16_t Vpv;
    uint16_t Iac;          // L1 in a three-phase record
    uint16_t Vac;          // L1 in a three-phase record
    uint16_t Fac;
    uint16_t Pac;
    uint32_t warningCode;
    uint32_t ETotal;
    uint32_t hTotal;
    uint16_t Vpv1, Vpv2, Vpv3;
    uint16_t Ipv1, Ipv2, Ipv3;
    uint32_t EToday;
    // Three-phase tail, phases L1..L3.
    uint16_t IacL[3];
    uint16_t VacL[3];
    uint16_t Ppv[3];       // W, string power
    uint16_t PacL[3];
    uint32_t ETotalL[3];
};

// One entry of a history or sensor index file (16 bytes on file).
struct HistIndexEntry {
    int64_t start;    // local midnight of the date of a record of the period
    int32_t first;    // index of the period's first record
    int32_t count;    // records of the period
};
static_assert(sizeof(HistIndexEntry) == 16);

// --- RS-485 bus ---

// One RS-485 frame in memory: what the builders fill and the receiver fills.
struct Rs485Frame {
    uint16_t source;
    uint16_t destination;
    uint8_t control;
    uint8_t function;
    uint8_t length;
    uint8_t data[256];
};

// A serial number as a device sent it (n bytes): the bytes up to the first
// zero byte, blanks included, not converted, zero-filled. Sent back to the
// device as it knows itself, and compared to tell devices apart.
void DeviceSerial(SerialBytes& serial, const void* bytes, std::size_t n);
// A serial known by its text alone, in the bytes of that text.
SerialBytes SerialBytesOfText(std::string_view text);
// The serial bytes of a record: the device's own, or for a record made from
// a serial's text alone, the bytes of that text.
SerialBytes DeviceSerialOf(const InvRecord& record);
SerialBytes DeviceSerialOf(const DluRecord& record);
// True when the record is the device whose serial has these bytes. A record
// made from a serial's text alone, without the device's bytes, is matched by
// that text.
bool IsSameDevice(const InvRecord& record, const SerialBytes& deviceSerial);

// A serial number (or model) as it came from a device (n bytes), in the one
// form in which serials are compared, stored and used as names: the text up
// to the first zero byte, trailing blanks dropped, as UTF-8 (text that is no
// UTF-8 is taken as Windows-1252), cut at a character boundary to 16 bytes,
// zero-filled. False, and the field all zero, when the text holds a control
// byte: a reply that carries one is malformed.
bool NormalizeSerial(char (&serial)[16], const void* bytes, std::size_t n);
