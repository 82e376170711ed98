#pragma once
// Text getters of the user interface. Each returns a UTF-8 text for a
// language number (0 English, 1 German, 2 French, 3 Spanish, 4 Italian,
// 5 Chinese); a language switch shows at the next call.
//
// Messages (GetLangStr_*, GetSendMailResultText) have a text per language,
// possibly empty; a language outside 0..5 reads English.
// Vocabulary getters have German, French, Spanish and Chinese lists; every
// other language, Italian included, reads English. An index outside a list
// gives an empty text.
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

// Long text of the lowest set bit of an error word: German (1), Chinese (5),
// English for every other language. Empty when no bit is set, so callers that
// show a filler for "no error" test the word themselves.
std::string GetErrorBitText(uint32_t errorWord, int language);

// Short text of one error bit (0..31) as the error lists and the full view
// show it: German, French, Spanish, Chinese lists, English otherwise.
std::string GetShortErrorBitText(int bit, int language);
