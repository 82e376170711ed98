#pragma once
// The built-in texts of the user interface in six languages, UTF-8.
// Menus and dialogs come from the language files; these tables hold the
// message texts and the device vocabulary. Read them through LangText.h.
#include <array>
#include <string_view>

namespace lang {

// Language numbers: 0 English, 1 German, 2 French, 3 Spanish, 4 Italian, 5 Chinese.
constexpr int kLanguageCount = 6;

// A message: one text per language in language order. A text may be empty.
using MessageTexts = std::array<std::string_view, kLanguageCount>;

// A vocabulary word. Italian and unknown languages read the English text.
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
    kMessageCount
};

extern const std::array<MessageTexts, kMessageCount> kMessages;
// Result of a test mail: [0] success, [1] failure.
extern const std::array<MessageTexts, 2> kSendMailResults;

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

} // namespace lang
