#include "lang/LangText.h"

#include <bit>

#include "lang/LangTables.h"

namespace {

// The text as the table holds it, possibly empty.
std::string_view OwnText(const lang::MessageTexts& texts, int language)
{
    if (language < 0 || language >= lang::kLanguageCount)
        language = 0;
    return texts[static_cast<size_t>(language)];
}

// A language without a text of its own shows the English one rather than an
// empty box or label.
std::string_view OrEnglish(std::string_view text, std::string_view english)
{
    return text.empty() ? english : text;
}

std::string MessageText(const lang::MessageTexts& texts, int language)
{
    return std::string(OrEnglish(OwnText(texts, language), texts[0]));
}

std::string MessageText(lang::Message message, int language)
{
    return MessageText(lang::kMessages[message], language);
}

std::string_view VocabText(const lang::VocabTexts& texts, int language)
{
    switch (language) {
    case 1: return OrEnglish(texts.de, texts.en);
    case 2: return OrEnglish(texts.fr, texts.en);
    case 3: return OrEnglish(texts.es, texts.en);
    case 5: return OrEnglish(texts.zh, texts.en);
    default: return texts.en;
    }
}

template <size_t N>
std::string ListText(const std::array<lang::VocabTexts, N>& list, int index, int language)
{
    if (index < 0 || static_cast<size_t>(index) >= N)
        return {};
    return std::string(VocabText(list[static_cast<size_t>(index)], language));
}

template <size_t N>
std::string ListMessage(const std::array<lang::MessageTexts, N>& list, int index, int language)
{
    if (index < 0 || static_cast<size_t>(index) >= N)
        return {};
    return MessageText(list[static_cast<size_t>(index)], language);
}

template <size_t N>
const lang::DataItemLabel* FindLabel(const std::array<lang::DataItemLabel, N>& labels, int code)
{
    for (const lang::DataItemLabel& label : labels)
        if (label.code == code)
            return &label;
    return nullptr;
}

std::string LabelText(const lang::DataItemLabel& label, int language)
{
    if (label.nameIndex < 0)
        return std::string(VocabText(label.own, language));
    return GetDataNameText(label.nameIndex, language) + std::string(label.unit);
}

} // namespace

std::string GetLangStr_Disconnect(int language) { return MessageText(lang::kMsgDisconnect, language); }
std::string GetLangStr_Free(int language) { return MessageText(lang::kMsgFree, language); }
std::string GetLangStr_Root(int language) { return MessageText(lang::kMsgRoot, language); }
std::string GetLangStr_All(int language) { return MessageText(lang::kMsgAll, language); }
std::string GetLangStr_Inverter(int language) { return MessageText(lang::kMsgInverter, language); }
std::string GetLangStr_Main(int language) { return MessageText(lang::kMsgMain, language); }
std::string GetLangStr_Prev(int language) { return MessageText(lang::kMsgPrev, language); }
std::string GetLangStr_Next(int language) { return MessageText(lang::kMsgNext, language); }
std::string GetLangStr_Print(int language) { return MessageText(lang::kMsgPrint, language); }
std::string GetLangStr_Graph(int language) { return MessageText(lang::kMsgGraph, language); }
std::string GetLangStr_InverterGroup(int language) { return MessageText(lang::kMsgInverterGroup, language); }
std::string GetLangStr_CancelByUser(int language) { return MessageText(lang::kMsgCancelByUser, language); }
std::string GetLangStr_SettingFail(int language) { return MessageText(lang::kMsgSettingFail, language); }
std::string GetLangStr_SelectInverterFirst(int language) { return MessageText(lang::kMsgSelectInverterFirst, language); }
std::string GetLangStr_SelectDluFirst(int language) { return MessageText(lang::kMsgSelectDluFirst, language); }
std::string GetLangStr_SelectChannelFirst(int language) { return MessageText(lang::kMsgSelectChannelFirst, language); }
std::string GetLangStr_AssignDluFirst(int language) { return MessageText(lang::kMsgAssignDluFirst, language); }
std::string GetLangStr_InputGroupName(int language) { return MessageText(lang::kMsgInputGroupName, language); }
std::string GetLangStr_RemoveGroup(int language) { return MessageText(lang::kMsgRemoveGroup, language); }
std::string GetLangStr_IncorrectPassword(int language) { return MessageText(lang::kMsgIncorrectPassword, language); }
std::string GetLangStr_ParameterSetting(int language) { return MessageText(lang::kMsgParameterSetting, language); }
std::string GetLangStr_ResetETotal(int language) { return MessageText(lang::kMsgResetETotal, language); }
std::string GetLangStr_SetDluTime(int language) { return MessageText(lang::kMsgSetDluTime, language); }
std::string GetLangStr_SetDluInfo(int language) { return MessageText(lang::kMsgSetDluInfo, language); }
std::string GetLangStr_Fail(int language) { return MessageText(lang::kMsgFail, language); }
std::string GetLangStr_Setting(int language) { return MessageText(lang::kMsgSetting, language); }
std::string GetLangStr_DuplicatedName(int language) { return MessageText(lang::kMsgDuplicatedName, language); }
std::string GetLangStr_AssignFileName(int language) { return MessageText(lang::kMsgAssignFileName, language); }
std::string GetLangStr_Page(int language) { return MessageText(lang::kMsgPage, language); }
std::string GetLangStr_InvGroupGraph(int language) { return MessageText(lang::kMsgInvGroupGraph, language); }
std::string GetLangStr_DailySampleMin(int language) { return MessageText(lang::kMsgDailySampleMin, language); }
std::string GetLangStr_PortRange(int language) { return MessageText(lang::kMsgPortRange, language); }
std::string GetLangStr_FileNotExist(int language) { return MessageText(lang::kMsgFileNotExist, language); }
std::string GetLangStr_MaxInvGroup(int language) { return MessageText(lang::kMsgMaxInvGroup, language); }
std::string GetLangStr_Mixed(int language) { return MessageText(lang::kMsgMixed, language); }
std::string GetLangStr_MacHex(int language) { return MessageText(lang::kMsgMacHex, language); }
std::string GetLangStr_IpClassC(int language) { return MessageText(lang::kMsgIpClassC, language); }
std::string GetLangStr_NetmaskError(int language) { return MessageText(lang::kMsgNetmaskError, language); }
std::string GetLangStr_PfSetFailed(int language) { return MessageText(lang::kMsgPfSetFailed, language); }
std::string GetLangStr_PfSetOk(int language) { return MessageText(lang::kMsgPfSetOk, language); }
std::string GetLangStr_CheckReactivePower(int language) { return MessageText(lang::kMsgCheckReactivePower, language); }
std::string GetLangStr_PPnRange(int language) { return MessageText(lang::kMsgPPnRange, language); }
std::string GetLangStr_Pf3GePf4(int language) { return MessageText(lang::kMsgPf3GePf4, language); }
std::string GetLangStr_PfRange095(int language) { return MessageText(lang::kMsgPfRange095, language); }
std::string GetLangStr_PfRange090(int language) { return MessageText(lang::kMsgPfRange090, language); }
std::string GetLangStr_PlSetFailed(int language) { return MessageText(lang::kMsgPlSetFailed, language); }
std::string GetLangStr_PlSetOk(int language) { return MessageText(lang::kMsgPlSetOk, language); }
std::string GetLangStr_PlRange(int language) { return MessageText(lang::kMsgPlRange, language); }
std::string GetLangStr_ApiKeyError(int language) { return MessageText(lang::kMsgApiKeyError, language); }
std::string GetLangStr_SystemIdError(int language) { return MessageText(lang::kMsgSystemIdError, language); }
std::string GetLangStr_SelectGroupFirst(int language) { return MessageText(lang::kMsgSelectGroupFirst, language); }
std::string GetLangStr_Warning(int language) { return MessageText(lang::kMsgWarning, language); }
std::string GetLangStr_ResetTotalsQuestion(int language) { return MessageText(lang::kMsgResetTotalsQuestion, language); }
std::string GetLangStr_ResetTotalsQuestionMenu(int language) { return MessageText(lang::kMsgResetTotalsQuestionMenu, language); }
std::string GetLangStr_ClearDluData(int language) { return MessageText(lang::kMsgClearDluData, language); }
std::string GetLangStr_HelpTitle(int language) { return MessageText(lang::kMsgHelpTitle, language); }
std::string GetLangStr_DluMemoryReport(int language)
{
    // An empty caption is no gap: the dialog keeps the caption it has.
    return std::string(OwnText(lang::kMessages[lang::kMsgDluMemoryReport], language));
}
std::string GetLangStr_RequestInterval(int language) { return MessageText(lang::kMsgRequestInterval, language); }
std::string GetLangStr_DluRequestInterval(int language) { return MessageText(lang::kMsgDluRequestInterval, language); }
std::string GetLangStr_DailyData(int language) { return MessageText(lang::kMsgDailyData, language); }
std::string GetLangStr_WeeklyData(int language) { return MessageText(lang::kMsgWeeklyData, language); }
std::string GetLangStr_MonthlyData(int language) { return MessageText(lang::kMsgMonthlyData, language); }
std::string GetLangStr_YearlyData(int language) { return MessageText(lang::kMsgYearlyData, language); }
std::string GetLangStr_DluDailyData(int language) { return MessageText(lang::kMsgDluDailyData, language); }
std::string GetLangStr_DluWeeklyData(int language) { return MessageText(lang::kMsgDluWeeklyData, language); }
std::string GetLangStr_DluMonthlyData(int language) { return MessageText(lang::kMsgDluMonthlyData, language); }
std::string GetLangStr_DluYearlyData(int language) { return MessageText(lang::kMsgDluYearlyData, language); }
std::string GetLangStr_SmsTestBegin(int language) { return MessageText(lang::kMsgSmsTestBegin, language); }
std::string GetLangStr_Online(int language) { return MessageText(lang::kMsgOnline, language); }
std::string GetLangStr_Offline(int language) { return MessageText(lang::kMsgOffline, language); }
std::string GetLangStr_IpOctetRange(int language) { return MessageText(lang::kMsgIpOctetRange, language); }
std::string GetLangStr_SelectIpFirst(int language) { return MessageText(lang::kMsgSelectIpFirst, language); }
std::string GetLangStr_ConnectTimeOver(int language) { return MessageText(lang::kMsgConnectTimeOver, language); }
std::string GetLangStr_AllDevicesOfModel(int language) { return MessageText(lang::kMsgAllDevicesOfModel, language); }
std::string GetLangStr_MinMaxFailure(int language) { return MessageText(lang::kMsgMinMaxFailure, language); }
std::string GetLangStr_ComPortTitle(int language) { return MessageText(lang::kMsgComPortTitle, language); }
std::string GetLangStr_ComType(int language) { return MessageText(lang::kMsgComType, language); }
std::string GetLangStr_Modem(int language) { return MessageText(lang::kMsgModem, language); }
std::string GetLangStr_Direct(int language) { return MessageText(lang::kMsgDirect, language); }
std::string GetLangStr_ComStatus(int language) { return MessageText(lang::kMsgComStatus, language); }
std::string GetLangStr_ComDlu(int language) { return MessageText(lang::kMsgComDlu, language); }
std::string GetLangStr_DluPort(int language) { return MessageText(lang::kMsgDluPort, language); }
std::string GetLangStr_DluStatus(int language) { return MessageText(lang::kMsgDluStatus, language); }
std::string GetLangStr_DluDlu(int language) { return MessageText(lang::kMsgDluDlu, language); }
std::string GetLangStr_DluWaiting(int language) { return MessageText(lang::kMsgDluWaiting, language); }
std::string GetLangStr_ImportFileName(int language) { return MessageText(lang::kMsgImportFileName, language); }
std::string GetLangStr_FileFormatIncorrect(int language) { return MessageText(lang::kMsgFileFormatIncorrect, language); }
std::string GetLangStr_FileImportedError(int language) { return MessageText(lang::kMsgFileImportedError, language); }
std::string GetLangStr_FileFormatError(int language) { return MessageText(lang::kMsgFileFormatError, language); }
std::string GetLangStr_ImportFileFirst(int language) { return MessageText(lang::kMsgImportFileFirst, language); }
std::string GetLangStr_ExportFileName(int language) { return MessageText(lang::kMsgExportFileName, language); }
std::string GetLangStr_LoadingRecords(int language) { return MessageText(lang::kMsgLoadingRecords, language); }
std::string GetLangStr_LoadingHistoryRecords(int language) { return MessageText(lang::kMsgLoadingHistoryRecords, language); }
std::string GetLangStr_LoadedRecords(int language) { return MessageText(lang::kMsgLoadedRecords, language); }
std::string GetLangStr_LoadedHistoryRecords(int language) { return MessageText(lang::kMsgLoadedHistoryRecords, language); }
std::string GetLangStr_HistoryImportFilter(int language) { return MessageText(lang::kMsgHistoryImportFilter, language); }
std::string GetLangStr_RawDataOpenFail(int language) { return MessageText(lang::kMsgRawDataOpenFail, language); }
std::string GetLangStr_SavingRecords(int language) { return MessageText(lang::kMsgSavingRecords, language); }
std::string GetLangStr_SavedRecords(int language) { return MessageText(lang::kMsgSavedRecords, language); }
std::string GetLangStr_PrintFileName(int language) { return MessageText(lang::kMsgPrintFileName, language); }
std::string GetLangStr_PrintDateRange(int language) { return MessageText(lang::kMsgPrintDateRange, language); }
std::string GetLangStr_PrintPage(int language) { return MessageText(lang::kMsgPrintPage, language); }
std::string GetLangStr_ErrorLogFile(int language) { return MessageText(lang::kMsgErrorLogFile, language); }
std::string GetLangStr_ErrorLogImportFilter(int language) { return MessageText(lang::kMsgErrorLogImportFilter, language); }
std::string GetLangStr_ErrorLogExportFilter(int language) { return MessageText(lang::kMsgErrorLogExportFilter, language); }
std::string GetLangStr_ErrorLogOpenFail(int language) { return MessageText(lang::kMsgErrorLogOpenFail, language); }
std::string GetLangStr_ErrorLogCsvHeading(int language) { return MessageText(lang::kMsgErrorLogCsvHeading, language); }
std::string GetLangStr_NameTooLong(int language) { return MessageText(lang::kMsgNameTooLong, language); }
std::string GetLangStr_MacAddressError(int language) { return MessageText(lang::kMsgMacAddressError, language); }
std::string GetLangStr_IpAddressError(int language) { return MessageText(lang::kMsgIpAddressError, language); }
std::string GetLangStr_GatewayError(int language) { return MessageText(lang::kMsgGatewayError, language); }
std::string GetLangStr_DluSettingOk(int language) { return MessageText(lang::kMsgDluSettingOk, language); }
std::string GetLangStr_HelpPageMissing(int language) { return MessageText(lang::kMsgHelpPageMissing, language); }
std::string GetLangStr_TcpPortRange(int language) { return MessageText(lang::kMsgTcpPortRange, language); }
std::string GetLangStr_AddressListed(int language) { return MessageText(lang::kMsgAddressListed, language); }
std::string GetLangStr_PictureUnreadable(int language) { return MessageText(lang::kMsgPictureUnreadable, language); }
std::string GetLangStr_ExportHistoryOnly(int language) { return MessageText(lang::kMsgExportHistoryOnly, language); }
std::string GetStatusIdleText(int language) { return MessageText(lang::kStatusIdleTexts, language); }

std::string GetMessageText(int message, int language)
{
    return ListMessage(lang::kMessages, message, language);
}

std::string GetSendMailResultText(int result, int language)
{
    return MessageText(lang::kSendMailResults[result == 0 ? 0 : 1], language);
}

std::string GetInvModeText(int mode, int language)
{
    return ListText(lang::kInvModeTexts, mode, language);
}

std::string GetModemStateText(int state, int language)
{
    return ListText(lang::kModemStateTexts, state, language);
}

std::string GetDluLinkStateText(int state, int language)
{
    return ListText(lang::kDluLinkStateTexts, state, language);
}

std::string GetDataNameText(int index, int language)
{
    return ListText(lang::kDataNameTexts, index, language);
}

std::string GetGroupChannelText(int index, int language)
{
    return ListText(lang::kGroupChannelTexts, index, language);
}

std::string GetPeriodText(int period, int language)
{
    return ListText(lang::kPeriodTexts, period, language);
}

std::string GetDataItemLabel(int code, int language)
{
    if (const lang::DataItemLabel* label = FindLabel(lang::kDataItemLabels, code))
        return LabelText(*label, language);
    return {};
}

std::string GetGroupGraphLabel(int code, int language)
{
    // Its own texts are English, and German for every other language.
    if (const lang::DataItemLabel* label = FindLabel(lang::kGroupGraphLabels, code))
        return LabelText(*label, language == 0 ? 0 : 1);
    return std::string(lang::kGroupGraphOtherLabel);
}

std::string GetErrorBitText(uint32_t errorWord, int language)
{
    if (errorWord == 0)
        return {};
    const lang::ErrorBitTexts& texts = lang::kErrorBitTexts[static_cast<size_t>(std::countr_zero(errorWord))];
    if (language == 1)
        return std::string(OrEnglish(texts.de, texts.en));
    if (language == 5)
        return std::string(OrEnglish(texts.zh, texts.en));
    return std::string(texts.en);
}

std::string GetShortErrorBitText(int bit, int language)
{
    // Some bits have no short English text; their long one names them.
    if (bit < 0 || static_cast<size_t>(bit) >= lang::kErrorBitTexts.size())
        return {};
    const std::string text = ListText(lang::kShortErrorBitTexts, bit, language);
    return text.empty() ? GetErrorBitText(1u << bit, language) : text;
}

std::string GetDeviceQuestionText(int question, int asker, int language)
{
    if (question < 0 || static_cast<size_t>(question) >= lang::kDeviceQuestions.size())
        return {};
    return ListMessage(lang::kDeviceQuestions[static_cast<size_t>(question)], asker, language);
}

std::string GetDeviceQuestionCaption(int asker, int language)
{
    return ListMessage(lang::kDeviceQuestionCaptions, asker, language);
}

std::string GetTabTitleText(int tab, int language)
{
    // An empty title is no gap: it keeps the title the tab has.
    if (tab < 0 || static_cast<size_t>(tab) >= lang::kTabTitles.size())
        return {};
    return std::string(OwnText(lang::kTabTitles[static_cast<size_t>(tab)], language));
}

std::string GetToolbarText(int button, int language)
{
    return ListMessage(lang::kToolbarTexts, button, language);
}

std::string GetDluMemoryHeading(int column, int language)
{
    return ListMessage(lang::kDluMemoryHeadings, column, language);
}

std::string GetHistoryColumnText(int column, int language)
{
    return ListMessage(lang::kHistoryColumns, column, language);
}

std::string GetHistoryPrintColumnText(int column, int language)
{
    return ListMessage(lang::kHistoryPrintColumns, column, language);
}

std::string GetErrorLogColumnText(int column, int language)
{
    return ListMessage(lang::kErrorLogColumns, column, language);
}

std::string GetErrorLogPrintColumnText(int column, int language)
{
    return ListMessage(lang::kErrorLogPrintColumns, column, language);
}

std::string GetReportText(int text, int language)
{
    return ListMessage(lang::kReportTexts, text, language);
}

std::string GetHistoryCsvTitle(int layout)
{
    if (layout < 0 || static_cast<size_t>(layout) >= lang::kHistoryCsvTitles.size())
        return {};
    return std::string(lang::kHistoryCsvTitles[static_cast<size_t>(layout)]);
}

std::string GetCelsiusSign() { return std::string(lang::kCelsiusSign); }
std::string GetDegreeCelsius() { return std::string(lang::kDegreeCelsius); }
