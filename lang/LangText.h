#pragma once
// Text getters of the user interface. Each returns a UTF-8 text for a
// language number (0 English, 1 German, 2 French, 3 Spanish, 4 Italian,
// 5 Chinese); a language switch shows at the next call.
//
// Messages (GetLangStr_*, GetSendMailResultText) have a text per language;
// a language outside 0..5 reads English.
// Vocabulary getters have German, French, Spanish and Chinese lists; every
// other language, Italian included, reads English. An index outside a list
// gives an empty text.
// Where a language has no text of its own the English text stands in, so no
// message, label or error name comes out empty (the tab titles and the DLU
// memory caption excepted).
#include <cstdint>
#include <string>

std::string GetLangStr_Disconnect(int language);
std::string GetLangStr_Free(int language);
std::string GetLangStr_Root(int language);
std::string GetLangStr_All(int language);
std::string GetLangStr_Inverter(int language);
std::string GetLangStr_Main(int language);
std::string GetLangStr_Prev(int language);
std::string GetLangStr_Next(int language);
std::string GetLangStr_Print(int language);
std::string GetLangStr_Graph(int language);
std::string GetLangStr_InverterGroup(int language);
std::string GetLangStr_CancelByUser(int language);
std::string GetLangStr_SettingFail(int language);
std::string GetLangStr_SelectInverterFirst(int language);
std::string GetLangStr_SelectDluFirst(int language);
std::string GetLangStr_SelectChannelFirst(int language);
std::string GetLangStr_AssignDluFirst(int language);
std::string GetLangStr_InputGroupName(int language);
std::string GetLangStr_RemoveGroup(int language);
std::string GetLangStr_IncorrectPassword(int language);
std::string GetLangStr_ParameterSetting(int language);
std::string GetLangStr_ResetETotal(int language);
std::string GetLangStr_SetDluTime(int language);
std::string GetLangStr_SetDluInfo(int language);
std::string GetLangStr_Fail(int language);
std::string GetLangStr_Setting(int language);
std::string GetLangStr_DuplicatedName(int language);
std::string GetLangStr_AssignFileName(int language);
std::string GetLangStr_Page(int language);
std::string GetLangStr_InvGroupGraph(int language);
std::string GetLangStr_DailySampleMin(int language);
std::string GetLangStr_PortRange(int language);
std::string GetLangStr_FileNotExist(int language);
std::string GetLangStr_MaxInvGroup(int language);
std::string GetLangStr_Mixed(int language);
std::string GetLangStr_MacHex(int language);
std::string GetLangStr_IpClassC(int language);
std::string GetLangStr_NetmaskError(int language);
std::string GetLangStr_PfSetFailed(int language);
std::string GetLangStr_PfSetOk(int language);
std::string GetLangStr_CheckReactivePower(int language);
std::string GetLangStr_PPnRange(int language);
std::string GetLangStr_Pf3GePf4(int language);
std::string GetLangStr_PfRange095(int language);
std::string GetLangStr_PfRange090(int language);
std::string GetLangStr_PlSetFailed(int language);
std::string GetLangStr_PlSetOk(int language);
std::string GetLangStr_PlRange(int language);
std::string GetLangStr_ApiKeyError(int language);
std::string GetLangStr_SystemIdError(int language);
std::string GetLangStr_SelectGroupFirst(int language);
std::string GetLangStr_Warning(int language);
std::string GetLangStr_ResetTotalsQuestion(int language);
std::string GetLangStr_ResetTotalsQuestionMenu(int language);
std::string GetLangStr_ClearDluData(int language);
std::string GetLangStr_HelpTitle(int language);
// Empty where the language keeps the dialog's own caption (no English then).
std::string GetLangStr_DluMemoryReport(int language);
std::string GetLangStr_RequestInterval(int language);
std::string GetLangStr_DluRequestInterval(int language);
std::string GetLangStr_DailyData(int language);
std::string GetLangStr_WeeklyData(int language);
std::string GetLangStr_MonthlyData(int language);
std::string GetLangStr_YearlyData(int language);
std::string GetLangStr_DluDailyData(int language);
std::string GetLangStr_DluWeeklyData(int language);
std::string GetLangStr_DluMonthlyData(int language);
std::string GetLangStr_DluYearlyData(int language);
std::string GetLangStr_SmsTestBegin(int language);
std::string GetLangStr_Online(int language);
std::string GetLangStr_Offline(int language);
std::string GetLangStr_IpOctetRange(int language);
std::string GetLangStr_SelectIpFirst(int language);
std::string GetLangStr_ConnectTimeOver(int language);
std::string GetLangStr_AllDevicesOfModel(int language);
std::string GetLangStr_MinMaxFailure(int language);
std::string GetLangStr_ComPortTitle(int language);
std::string GetLangStr_ComType(int language);
std::string GetLangStr_Modem(int language);
std::string GetLangStr_Direct(int language);
std::string GetLangStr_ComStatus(int language);
std::string GetLangStr_ComDlu(int language);
std::string GetLangStr_DluPort(int language);
std::string GetLangStr_DluStatus(int language);
std::string GetLangStr_DluDlu(int language);
std::string GetLangStr_DluWaiting(int language);
std::string GetLangStr_ImportFileName(int language);
std::string GetLangStr_FileFormatIncorrect(int language);
std::string GetLangStr_FileImportedError(int language);
std::string GetLangStr_FileFormatError(int language);
std::string GetLangStr_ImportFileFirst(int language);
std::string GetLangStr_ExportFileName(int language);
std::string GetLangStr_LoadingRecords(int language);
std::string GetLangStr_LoadingHistoryRecords(int language);
std::string GetLangStr_LoadedRecords(int language);
std::string GetLangStr_LoadedHistoryRecords(int language);
std::string GetLangStr_HistoryImportFilter(int language);
std::string GetLangStr_RawDataOpenFail(int language);
std::string GetLangStr_SavingRecords(int language);
std::string GetLangStr_SavedRecords(int language);
std::string GetLangStr_PrintFileName(int language);
std::string GetLangStr_PrintDateRange(int language);
std::string GetLangStr_PrintPage(int language);
std::string GetLangStr_ErrorLogFile(int language);
std::string GetLangStr_ErrorLogImportFilter(int language);
std::string GetLangStr_ErrorLogExportFilter(int language);
std::string GetLangStr_ErrorLogOpenFail(int language);
std::string GetLangStr_ErrorLogCsvHeading(int language);
std::string GetLangStr_NameTooLong(int language);
std::string GetLangStr_MacAddressError(int language);
std::string GetLangStr_IpAddressError(int language);  // %s = the dotted address
std::string GetLangStr_GatewayError(int language);    // %s = the dotted address
std::string GetLangStr_DluSettingOk(int language);    // %s = GetLangStr_SetDluInfo
std::string GetLangStr_HelpPageMissing(int language); // %s = the page's path
std::string GetLangStr_TcpPortRange(int language);
std::string GetLangStr_AddressListed(int language);   // %s = the line already listed
std::string GetLangStr_PictureUnreadable(int language); // %s = the file's path
std::string GetLangStr_ExportHistoryOnly(int language);
// A message by its row in lang::kMessages (lang::Message); empty outside them.
std::string GetMessageText(int message, int language);
// The status bar's idle text.
std::string GetStatusIdleText(int language);

// result 0: success text; any other value: failure text.
std::string GetSendMailResultText(int result, int language);

std::string GetInvModeText(int mode, int language);
std::string GetModemStateText(int state, int language);
std::string GetDluLinkStateText(int state, int language);
// index: overview channel index 0..29, not a data-item code.
std::string GetDataNameText(int index, int language);
std::string GetGroupChannelText(int index, int language);
std::string GetPeriodText(int period, int language);

// Axis and legend label of a data-item code; empty for a code without one.
std::string GetDataItemLabel(int code, int language);
// The group graph's axis label of a data-item code: texts of its own, English
// for language 0 and German for every other; "Unknow" for a code without one.
std::string GetGroupGraphLabel(int code, int language);

// Long text of the lowest set bit of an error word: German (1), Chinese (5),
// English for every other language. Empty when no bit is set, so callers that
// show a filler for "no error" test the word themselves.
std::string GetErrorBitText(uint32_t errorWord, int language);

// Short text of one error bit (0..31) as the error lists and the full view
// show it: German, French, Spanish, Chinese lists, English otherwise; the
// long text (GetErrorBitText) for a bit without an English short text.
std::string GetShortErrorBitText(int bit, int language);

// Lists: an index outside a list gives an empty text.
// question: 0 remove, 1 reconnect, 2 re-register; asker: 0 device tree,
// 1 overview, 2 main menu.
std::string GetDeviceQuestionText(int question, int asker, int language);
std::string GetDeviceQuestionCaption(int asker, int language);
// tab: 0 overview, 1 real-time graph, 2 group view, 3 communication status.
// Empty where the language keeps the titles the tabs have (no English then).
std::string GetTabTitleText(int tab, int language);
// button: toolbar 128's six buttons, left to right.
std::string GetToolbarText(int button, int language);
std::string GetDluMemoryHeading(int column, int language);
std::string GetHistoryColumnText(int column, int language);
std::string GetHistoryPrintColumnText(int column, int language);
std::string GetErrorLogColumnText(int column, int language);
std::string GetErrorLogPrintColumnText(int column, int language);
// text: a lang::report::Text.
std::string GetReportText(int text, int language);

// Texts that read the same in every language.
// layout: 0 for records of 84 bytes, 1 for 48, 2 for 44; "%c" stands for the separator.
std::string GetHistoryCsvTitle(int layout);
std::string GetCelsiusSign();    // one character
std::string GetDegreeCelsius();  // degree sign and C
