// A whole DLU worker session against a DLU played from the fuzz input, run
// twice on one settings file: the records stay sound and Melrix.ini does not
// grow the second time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "fuzz/support/DluFuzzCheck.h"
#include "fuzz/support/DluFuzzTransport.h"
#include "plant/CorvantaDoc.h"
#include "plant/WorkerRuntime.h"
#include "plant/comm/DluReplies.h"
#include "plant/comm/TcpWorker.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kAddress = 0x0100007F;
constexpr int kPasses = 300;
constexpr size_t kControl = 3;

void CheckRecords(CCorvantaDoc& doc)
{
    auto lock = doc.Lock();
    Check(doc.inverterCount >= 0 && doc.inverterCount <= kMaxInverters);
    Check(doc.dluCount >= 0 && doc.dluCount <= kMaxDlus);
    std::set<std::string> serials;
    for (int i = 0; i < doc.inverterCount; ++i) {
        const InvRecord& inv = doc.inverters[i];
        // No two inverter records with one serial, and none without.
        const std::string serial(platform::FieldText(inv.serial));
        Check(!serial.empty() && serials.insert(serial).second);
        Check(inv.sampleCount >= 0 && inv.sampleCount <= kSampleRing);
        Check(inv.writeIndex >= 0 && inv.writeIndex < kSampleRing);
        Check(inv.dataDescCount <= sizeof inv.dataDesc && inv.paramDescCount <= sizeof inv.paramDesc);
        for (int k = 0; k < inv.sampleCount; ++k)
            Check(CDluReplies::IsSampleTimeValid(inv.samples[k].time.GetTime()));
    }
    std::set<std::string> dluSerials;
    std::set<const InvRecord*> listed;
    for (int d = 0; d < doc.dluCount; ++d) {
        const DluRecord& dlu = doc.dlus[d];
        Check(dluSerials.insert(std::string(platform::FieldText(dlu.serial))).second);
        Check(dlu.inverterCount >= 0 && dlu.inverterCount <= kMaxDluInverters);
        for (int i = 0; i < kMaxDluInverters; ++i) {
            const InvRecord* inv = dlu.inverters[i];
            if (!inv)
                continue;
            // Listed below the count, once, and pointing at a record in use.
            Check(i < dlu.inverterCount);
            Check(inv >= doc.inverters && inv < doc.inverters + doc.inverterCount);
            Check(listed.insert(inv).second);
        }
    }
}

// Requests as the user interface would leave them, chosen by mask.
void RaiseRequests(CCorvantaDoc& doc, uint8_t mask)
{
    auto lock = doc.Lock();
    for (int d = 0; d < doc.dluCount; ++d) {
        DluRecord& dlu = doc.dlus[d];
        uint32_t DluRecord::*requests[] = {&DluRecord::memoryStatusRequest, &DluRecord::clearDataRequest,
                                           &DluRecord::reconnectRequest,   &DluRecord::reregisterRequest,
                                           &DluRecord::setTimeRequest,     &DluRecord::samplingRequest,
                                           &DluRecord::networkRequest};
        for (int k = 0; k < 7; ++k)
            if (mask & (1 << k))
                platform::StoreShared(dlu.*requests[k], kRequestPending);
        for (int i = 0; i < kMaxDluInverters && (mask & 0x80); ++i) {
            InvRecord* inv = dlu.inverters[i];
            if (!inv)
                continue;
            switch (i % 3) {
            case 0:
                doc.QueueParamWrite(inv, static_cast<uint16_t>(i), static_cast<uint16_t>(mask * 7));
                break;
            case 1:
                platform::StoreShared(inv->resetRequest, kRequestPending);
                break;
            default:
                platform::StoreShared(inv->linkState, kLinkRemoveRequested);
                break;
            }
        }
    }
}

std::string ReadSettings()
{
    std::ifstream in("Melrix.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteSettings(const std::string& text)
{
    std::ofstream("Melrix.ini", std::ios::binary | std::ios::trunc) << text;
}

// Melrix.ini as a document leaves it that met no DLU.
std::string g_base;

// One session; the size of Melrix.ini after it.
uintmax_t Session(const uint8_t* data, size_t size)
{
    const uint8_t mode = size > 0 ? data[0] : 0;
    const uint8_t mask = size > 1 ? data[1] : 0;
    const int raiseAt = size > 2 ? data[2] % kPasses : 0;
    const size_t skip = size < kControl ? size : kControl;

    // One block of memory for every document, so that each session does not
    // pay for touching 30 MB of fresh pages.
    alignas(CCorvantaDoc) static unsigned char storage[sizeof(CCorvantaDoc)];
    struct Close {
        void operator()(CCorvantaDoc* d) const { d->~CCorvantaDoc(); }
    };
    std::unique_ptr<CCorvantaDoc, Close> doc(::new (storage) CCorvantaDoc());
    Timing& t = doc->timing;
    t.workerStartPause = t.tcpStopWait = t.workerSleep = t.tcpRetryPause = t.tcpConnectSettle = 0;
    t.dluRequestBackoff = 0;
    t.dluIdleWaitMax = 0;
    // Which scheduled cycle keeps coming: real-time data, enumeration or parameter words.
    t.dluEnumeratePeriod = mode % 3 == 1 ? 0 : 1 << 30;
    t.dluParamPeriod = mode % 3 == 2 ? 0 : 1 << 30;
    doc->recordSettings.requestInterval = 0;
    doc->recordingOn = mode & 0x80 ? 1 : 0;
    doc->tcpLinks[0] = {kAddress, 8080, 0, 0, nullptr};
    doc->tcpLinkCount = 1;

    CDluFuzzTransport transport(data + skip, size - skip);
    {
        CTcpWorker worker(doc->Runtime().TcpSite(0), 0, kAddress, &transport);
        int idle = 0;
        for (int pass = 0; pass < kPasses && idle < 3; ++pass) {
            if (pass == raiseAt)
                RaiseRequests(*doc, mask);
            if (!worker.Pass())
                break;
            if (transport.Exhausted())
                ++idle;
            CheckRecords(*doc);
        }
    }
    doc.reset();
    std::error_code ec;
    uintmax_t bytes = fs::file_size("Melrix.ini", ec);
    return ec ? 0 : bytes;
}

} // namespace

// The document writes into the current folder: the session runs in a
// folder of its own, and the paths that libFuzzer was given are made
// absolute first, so that corpus and crash files still land where asked.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    const fs::path here = fs::current_path();
    for (int i = 0; i < *argc; ++i) {
        std::string a = (*argv)[i];
        if (i > 0 && !a.empty() && a[0] != '-' && fs::path(a).is_relative()) {
            a = (here / a).string();
        } else {
            for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
                const std::string f = flag;
                if (a.rfind(f, 0) == 0 && fs::path(a.substr(f.size())).is_relative())
                    a = f + (here / a.substr(f.size())).string();
            }
        }
        args.push_back(a);
    }
    for (std::string& a : args)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    *argv = pointers.data();

    // In memory where there is such a place: settings writes are synced to disk.
    std::string dir = (fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string()) +
                      "/fuzz-dlu-XXXXXX";
    if (!mkdtemp(dir.data()) || chdir(dir.c_str()) != 0)
        std::abort();
    static const uint8_t none = 0;
    Session(&none, 0);
    g_base = ReadSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::error_code ec;
    WriteSettings(g_base);
    fs::remove("corvanta.log", ec);
    fs::remove_all("HistLog", ec);
    const uintmax_t first = Session(data, size);
    // A session that left the settings as they were would do the same again.
    if (ReadSettings() == g_base)
        return 0;
    const uintmax_t second = Session(data, size);
    Check(second <= first);
    return 0;
}
