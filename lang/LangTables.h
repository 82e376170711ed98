#pragma once
// The built-in texts of the user interface in six languages, UTF-8.
// Menus and dialogs come from the language files; these tables hold the
// message texts and the device vocabulary. Read them through LangText.h.
#include <array>
#include <string_view>

namespace lang {

// Language numbers: 0 English, 1 German, 2 French, 3 Spanish, 4 Italian, 5 Chinese.
constexpr int kLanguageCount = 6;

// A message: one text per language in language order. An empty text has no
// translation of its own: the getters give the English text in its place.
using MessageTexts = std::array<std::string_view, kLanguageCount>;

// A vocabulary word. Italian and unknown languages read the English text, as
// does a language whose text is empty.
struct VocabTexts {
    std::string_view en, de, fr, es, zh;
};

constexpr VocabTexts Everywhere(std::string_view text)
{
    return {text, text, text, text, text};
}

// Long error-bit texts exist in English, German and Chinese only.
struct ErrorBitTexts {
    std::string_view en, de, zh;
};

// One row per GetLangStr_* getter.
enum Message : int {
    kMsgDisconnect,
    kMsgFree,
    kMsgRoot,
    kMsgAll,
    kMsgInverter,
    kMsgMain,
    kMsgPrev,
    kMsgNext,
    kMsgPrint,
    kMsgGraph,
    kMsgInverterGroup,
    kMsgCancelByUser,
    kMsgSettingFail,
    kMsgSelectInverterFirst,
    kMsgSelectDluFirst,
    kMsgSelectChannelFirst,
    kMsgAssignDluFirst,
    kMsgInputGroupName,
    kMsgRemoveGroup,
    kMsgIncorrectPassword,
    kMsgParameterSetting,
    kMsgResetETotal,
    kMsgSetDluTime,
    kMsgSetDluInfo,
    kMsgFail,
    kMsgSetting,
    kMsgDuplicatedName,
    kMsgAssignFileName,
    kMsgPage,
    kMsgInvGroupGraph,
    kMsgDailySampleMin,
    kMsgPortRange,
    kMsgFileNotExist,
    kMsgMaxInvGroup,
    kMsgMixed,
    kMsgMacHex,
    kMsgIpClassC,
    kMsgNetmaskError,
    kMsgPfSetFailed,
    kMsgPfSetOk,
    kMsgCheckReactivePower,
    kMsgPPnRange,
    kMsgPf3GePf4,
    kMsgPfRange095,
    kMsgPfRange090,
    kMsgPlSetFailed,
    kMsgPlSetOk,
    kMsgPlRange,
    kMsgApiKeyError,
    kMsgSystemIdError,
    kMsgSelectGroupFirst,
    kMsgWarning,
    kMsgResetTotalsQuestion,
    kMsgResetTotalsQuestionMenu,
    kMsgClearDluData,
    kMsgHelpTitle,
    kMsgDluMemoryReport,
    kMsgRequestInterval,
    kMsgDluRequestInterval,
    kMsgDailyData,
    kMsgWeeklyData,
    kMsgMonthlyData,
    kMsgYearlyData,
    kMsgDluDailyData,
    kMsgDluWeeklyData,
    kMsgDluMonthlyData,
    kMsgDluYearlyData,
    kMsgSmsTestBegin,
    kMsgOnline,
    kMsgOffline,
    kMsgIpOctetRange,
    kMsgSelectIpFirst,
    kMsgConnectTimeOver,
    kMsgAllDevicesOfModel,
    kMsgMinMaxFailure,
    kMsgComPortTitle,
    kMsgComType,
    kMsgModem,
    kMsgDirect,
    kMsgComStatus,
    kMsgComDlu,
    kMsgDluPort,
    kMsgDluStatus,
    kMsgDluDlu,
    kMsgDluWaiting,
    kMsgImportFileName,
    kMsgFileFormatIncorrect,
    kMsgFileImportedError,
    kMsgFileFormatError,
    kMsgImportFileFirst,
    kMsgExportFileName,
    kMsgLoadingRecords,
    kMsgLoadingHistoryRecords,
    kMsgLoadedRecords,
    kMsgLoadedHistoryRecords,
    kMsgHistoryImportFilter,
    kMsgRawDataOpenFail,
    kMsgSavingRecords,
    kMsgSavedRecords,
    kMsgPrintFileName,
    kMsgPrintDateRange,
    kMsgPrintPage,
    kMsgErrorLogFile,
    kMsgErrorLogImportFilter,
    kMsgErrorLogExportFilter,
    kMsgErrorLogOpenFail,
    kMsgErrorLogCsvHeading,
    kMsgNameTooLong,
    kMsgMacAddressError,
    kMsgIpAddressError,
    kMsgGatewayError,
    kMsgDluSettingOk,
    kMsgHelpPageMissing,
    kMsgTcpPortRange,
    kMsgAddressListed,
    kMsgPictureUnreadable,
    kMsgExportHistoryOnly,
    kMessageCount
};

extern const std::array<MessageTexts, kMessageCount> kMessages;
// Result of a test mail: [0] success, [1] failure.
extern const std::array<MessageTexts, 2> kSendMailResults;

// Device questions by question (0 remove, 1 reconnect, 2 re-register) and by
// who asks (0 device tree, 1 overview, 2 main menu); each may hold one "%s".
extern const std::array<std::array<MessageTexts, 3>, 3> kDeviceQuestions;
extern const std::array<MessageTexts, 3> kDeviceQuestionCaptions;  // by who asks
// Tab titles: overview, real-time graph, group view, communication status.
// An empty title leaves the tab's title as it is (no English in its place).
extern const std::array<MessageTexts, 4> kTabTitles;
// Tooltip and status prompt of toolbar 128's six buttons, left to right.
extern const std::array<MessageTexts, 6> kToolbarTexts;
extern const std::array<MessageTexts, 5> kDluMemoryHeadings;
// History list columns: on screen, and as printed.
extern const std::array<MessageTexts, 28> kHistoryColumns;
extern const std::array<MessageTexts, 28> kHistoryPrintColumns;
// Error history columns: on screen, and as printed.
extern const std::array<MessageTexts, 6> kErrorLogColumns;
extern const std::array<MessageTexts, 6> kErrorLogPrintColumns;
// Title line of the history CSV export for records of 84, 48 and 44 bytes;
// "%c" stands for the separator. The same in every language.
extern const std::array<std::string_view, 3> kHistoryCsvTitles;
// The status bar's idle text.
extern const MessageTexts kStatusIdleTexts;
// Temperature units as the views show them.
extern const std::string_view kCelsiusSign;    // one character
extern const std::string_view kDegreeCelsius;  // degree sign and C

// Texts of the inverter report page.
namespace report {
enum Text : int {
    kHeadTitle,
    kTitleRoutine,
    kTitleWarning,
    kTitleFault,
    kValueHeading,
    kDescriptionHeading,
    kLabelAlias,
    kLabelTemperature,
    kLabelVpv,
    kLabelIpv,
    kLabelPpv,
    kLabelIac3P,
    kLabelVac3P,
    kLabelIac,
    kLabelVac,
    kLabelFac,
    kLabelPac,
    kLabelZac,
    kLabelETotal,
    kLabelEToday,
    kLabelHTotal,
    kLabelMode,
    kLabelError,
    kDescAlias,
    kDescTemperature,
    kDescVpv,
    kDescIpv,
    kDescPpv,
    kDescIac,
    kDescVac,
    kDescFac,
    kDescPac,
    kDescZac,
    kDescETotal,
    kDescEToday,
    kDescHTotal,
    kDescMode,
    kTextCount
};
} // namespace report
extern const std::array<MessageTexts, report::kTextCount> kReportTexts;

extern const std::array<VocabTexts, 4> kInvModeTexts;       // InvMode
extern const std::array<VocabTexts, 4> kModemStateTexts;    // COM line state
extern const std::array<VocabTexts, 3> kDluLinkStateTexts;  // TCP link state
extern const std::array<VocabTexts, 30> kDataNameTexts;     // overview channel index
extern const std::array<VocabTexts, 8> kGroupChannelTexts;
extern const std::array<VocabTexts, 4> kPeriodTexts;        // HistPeriod
extern const std::array<ErrorBitTexts, 32> kErrorBitTexts;  // long texts by bit
extern const std::array<VocabTexts, 32> kShortErrorBitTexts;

// Axis and legend label of a data item: a data name followed by its unit,
// or, when nameIndex is negative, a text of its own.
struct DataItemLabel {
    int code = 0;
    int nameIndex = -1;  // into kDataNameTexts
    std::string_view unit;
    VocabTexts own;
};

extern const std::array<DataItemLabel, 36> kDataItemLabels;
// The group graph's axis labels, texts of their own (English and German);
// a code without a row reads kGroupGraphOtherLabel.
extern const std::array<DataItemLabel, 32> kGroupGraphLabels;
extern const std::string_view kGroupGraphOtherLabel;

} // namespace lang
