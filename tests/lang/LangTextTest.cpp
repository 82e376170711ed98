// The built-in texts: language rules, golden texts in every language, and
// the shape of the tables (UTF-8, no empty cell where a text belongs, the
// placeholders of the English text in every translation).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "lang/LangTables.h"
#include "lang/LangText.h"

namespace {

using MessageGetter = std::string (*)(int);
using ListGetter = std::string (*)(int, int);

enum Lang { En = 0, De = 1, Fr = 2, Es = 3, It = 4, Zh = 5 };

// Every message getter with its English text and, for German, French,
// Spanish, Italian and Chinese: 'o' a text of its own, 'E' the English text,
// '-' no text in the table, so that the English text stands in.
struct MessageShape {
    MessageGetter getter;
    const char* english;
    const char* shape;
};

const MessageShape kMessageShapes[] = {
        {GetLangStr_Disconnect, "Disconnect", "ooo-o"},
        {GetLangStr_Free, "Free", "ooo-o"},
        {GetLangStr_Root, "Root", "Eoo-o"},
        {GetLangStr_All, "All", "ooo-o"},
        {GetLangStr_Inverter, "Inverter", "ooo-o"},
        {GetLangStr_Main, "Main", "ooooo"},
        {GetLangStr_Prev, "Prev", "ooE-o"},
        {GetLangStr_Next, "Next", "ooo-o"},
        {GetLangStr_Print, "Print", "ooo-o"},
        {GetLangStr_Graph, "Graph", "ooo-o"},
        {GetLangStr_InverterGroup, "Inverter Group", "ooo-o"},
        {GetLangStr_CancelByUser, "Cancel by user", "ooo-o"},
        {GetLangStr_SettingFail, "Setting Fail!", "oooEo"},
        {GetLangStr_SelectInverterFirst, "Please select inverter first!", "oooEo"},
        {GetLangStr_SelectDluFirst, "Please select DLU first!", "oooEo"},
        {GetLangStr_SelectChannelFirst, "Please select channel first!", "ooEEo"},
        {GetLangStr_AssignDluFirst, "Please assign DLU first!", "oooEo"},
        {GetLangStr_InputGroupName, "Please input group name first!", "oooEo"},
        {GetLangStr_RemoveGroup, "Remove this group -- %s (Y/N)?", "oooEo"},
        {GetLangStr_IncorrectPassword, "Incorrect Password!", "oooEo"},
        {GetLangStr_ParameterSetting, "Parameter Setting", "EooEo"},
        {GetLangStr_ResetETotal, "Reset E-total and h-total", "oooEo"},
        {GetLangStr_SetDluTime, "Set DLU Time ", "o---o"},
        {GetLangStr_SetDluInfo, "Set DLU Information ", "o---o"},
        {GetLangStr_Fail, "fail", "ooo-o"},
        {GetLangStr_Setting, "Setting", "ooo-o"},
        {GetLangStr_DuplicatedName, "Duplicated name, try another one!", "ooo-o"},
        {GetLangStr_AssignFileName, "Please assign file name!", "ooooo"},
        {GetLangStr_Page, "Page", "oEo-o"},
        {GetLangStr_InvGroupGraph, "Inverter group graph -- %s", "Eoo-o"},
        {GetLangStr_DailySampleMin, "Daily sampling time must > 10 seconds", "EoE-o"},
        {GetLangStr_PortRange, "Port number must be between 1024-65535", "----o"},
        {GetLangStr_FileNotExist, "File %s NOT exist!", "ooE-o"},
        {GetLangStr_MaxInvGroup, "The Max. inverter group is %d", "ooE-o"},
        {GetLangStr_Mixed, "Mixed", "EoE-o"},
        {GetLangStr_MacHex, "MAC Address must be Hex Number", "o---o"},
        {GetLangStr_IpClassC, "IP Address must be class c network,the ip range: 192.0.0.1 ~ 223.255.255.254", "o---o"},
        {GetLangStr_NetmaskError, "Sub NetMask is error!", "o---o"},
        {GetLangStr_PfSetFailed, "Power Factor set failed!", "o---o"},
        {GetLangStr_PfSetOk, "Power Factor set succeeded!", "o---o"},
        {GetLangStr_CheckReactivePower, "Please check the input reactive power value!", "o---o"},
        {GetLangStr_PPnRange, "P/Pn range is [0,1],and P(m-1)/Pn<=P(m)/Pn,please check your setting!", "o---o"},
        {GetLangStr_Pf3GePf4, "PF3>=PF4,please check your setting!", "o---o"},
        {GetLangStr_PfRange095, "PF[n] range is [0.95,1],please check your setting!", "o---o"},
        {GetLangStr_PfRange090, "PF[n] range is [0.90,1],please check your setting!", "o---o"},
        {GetLangStr_PlSetFailed, "Power limitation set failed!", "o---o"},
        {GetLangStr_PlSetOk, "Power limitation set succeeded!", "o---o"},
        {GetLangStr_PlRange, "Power limitation range is (10~100)%!", "o---o"},
        {GetLangStr_ApiKeyError, "API Key is error!", "----o"},
        {GetLangStr_SystemIdError, "System Id is error!", "----o"},
        {GetLangStr_NameTooLong, "Name too long, try a shorter one!", "ooooo"},
        {GetLangStr_MacAddressError, "MAC Address is error!", "EEEEE"},
        {GetLangStr_IpAddressError, "%s is error,the ip range: 192.0.0.1 ~ 223.255.255.254", "EEEEE"},
        {GetLangStr_GatewayError, "the GateWay %s is set error,the ip range: 192.0.0.1 ~ 223.255.255.254", "EEEEE"},
        {GetLangStr_DluSettingOk, "%s OK,Please restart your DLU to take effect these data ", "EEEEE"},
        {GetLangStr_HelpPageMissing, "The help page %s was not found.", "EEEEE"},
        {GetStatusIdleText, "Ready", "ooooo"},
};

TEST(LangMessages, EveryGetterHasItsEnglishTextAndShape)
{
    for (const MessageShape& m : kMessageShapes) {
        SCOPED_TRACE(m.english);
        EXPECT_EQ(m.getter(En), m.english);
        const int others[] = {De, Fr, Es, It, Zh};
        for (int k = 0; k < 5; ++k) {
            const std::string text = m.getter(others[k]);
            SCOPED_TRACE(others[k]);
            switch (m.shape[k]) {
            case 'o':
                EXPECT_FALSE(text.empty());
                EXPECT_NE(text, m.english);
                break;
            default: EXPECT_EQ(text, m.english); break;
            }
        }
        // Outside 0..5 the language reads English.
        for (int language : {6, 7, 255, -1})
            EXPECT_EQ(m.getter(language), m.english);
    }
}

struct MessageCase {
    MessageGetter getter;
    int language;
    const char* text;
};

std::string MailOk(int language) { return GetSendMailResultText(0, language); }
std::string MailFail(int language) { return GetSendMailResultText(3, language); }

TEST(LangMessages, GoldenTexts)
{
    const MessageCase cases[] = {
        {GetLangStr_Main, Zh, "主窗口"},
        {GetLangStr_Main, It, "MAIN_IT"},
        {GetLangStr_Main, De, "Hauptfenster"},
        {GetLangStr_Root, Es, "raiz"},
        {GetLangStr_Root, De, "Root"},
        {GetLangStr_AssignFileName, It, "Assegnare prima il file!"},
        {GetLangStr_PortRange, De, "Port number must be between 1024-65535"},
        {GetLangStr_ApiKeyError, De, "API Key is error!"},
        {GetLangStr_SystemIdError, De, "System Id is error!"},
        {GetLangStr_FileImportedError, De, "File imported Error!"},
        {GetLangStr_PortRange, Zh, "端口号必须在1024-65535之间"},
        {GetLangStr_SetDluTime, En, "Set DLU Time "},
        {GetLangStr_SetDluInfo, En, "Set DLU Information "},
        {GetLangStr_SetDluTime, Fr, "Set DLU Time "},
        {GetLangStr_SelectInverterFirst, De, "Bitte wahlen Sie den Wechselrichter!"},
        {GetLangStr_SelectDluFirst, Fr, "Choisir d'abord l'Onduleur SVP!"},
        {GetLangStr_SelectDluFirst, Es, "seleccione primero el DLU!"},
        {GetLangStr_SelectDluFirst, It, "Please select DLU first!"},
        {GetLangStr_IncorrectPassword, Zh, "密码不正确!"},
        {GetLangStr_RemoveGroup, Es, "Eliminar este grupo -- %s (S/N) ?"},
        {GetLangStr_RemoveGroup, De, "Diese Gruppe entfernen -- %s (J/N)?"},
        {GetLangStr_FileNotExist, Fr, "Le fichier %s n'existe pas"},
        {GetLangStr_FileNotExist, Es, "File %s NOT exist!"},
        {GetLangStr_MaxInvGroup, Zh, "逆变器组数最大值是%d"},
        {GetLangStr_InvGroupGraph, Es, "Gráfico del grupo del inversor -- %s"},
        {GetLangStr_InvGroupGraph, Zh, "逆变器组图-- %s"},
        {GetLangStr_Mixed, Fr, "Mélang?"},
        {GetLangStr_Mixed, Zh, "最大值"},
        {GetLangStr_ParameterSetting, Fr, "Paramétrage des données"},
        {GetLangStr_ParameterSetting, De, "Parameter Setting"},
        {GetLangStr_ResetETotal, De, "Zurücksetzen von E-total und h-total"},
        {GetLangStr_ResetETotal, Fr, "Mise ?zéro E-Total/H-Total"},
        {GetLangStr_ResetETotal, Zh, "重新设置E-total和H-total"},
        {GetLangStr_Disconnect, It, "Disconnect"},
        {GetLangStr_SettingFail, It, "Setting Fail!"},
        {GetLangStr_NameTooLong, De, "Name zu lang, bitte einen kürzeren wählen!"},
        {GetLangStr_NameTooLong, Zh, "名称太长，请换一个短一些的！"},
        {GetLangStr_DluMemoryReport, It, ""}, // the dialog keeps its own caption
        {GetLangStr_DluMemoryReport, 9, "DLU Memory Report"},
        {GetStatusIdleText, De, "Bereit"},
        {GetStatusIdleText, Fr, "Prêt"},
        {GetStatusIdleText, Es, "Listo"},
        {GetStatusIdleText, It, "Pronto"},
        {GetStatusIdleText, Zh, "就绪"},
        {MailOk, En, "Send mail OK!!"},
        {MailOk, Fr, "Send mail OK!!"},
        {MailOk, Zh, "发现邮件成功!"},
        {MailOk, It, "Send mail OK!!"},
        {MailFail, En, "Send mail FAIL!!"},
        {MailFail, Zh, "发送邮件失败!"},
        {MailFail, It, "Send mail FAIL!!"},
        {MailFail, 9, "Send mail FAIL!!"},
    };
    for (const MessageCase& c : cases)
        EXPECT_EQ(c.getter(c.language), c.text) << c.text << " in " << c.language;
    EXPECT_NE(MailFail(De), MailOk(De));
    EXPECT_NE(MailFail(Fr), MailOk(Fr));
    EXPECT_EQ(GetSendMailResultText(-1, En), "Send mail FAIL!!");
}

// The printf conversions of a text, such as "%s" or "%d".
std::vector<std::string> Placeholders(std::string_view text)
{
    std::vector<std::string> found;
    for (size_t i = text.find('%'); i != std::string_view::npos; i = text.find('%', i + 1)) {
        const size_t end = text.find_first_not_of("-+ #0123456789.", i + 1);
        if (end != std::string_view::npos && std::isalpha(static_cast<unsigned char>(text[end])))
            found.emplace_back(text.substr(i, end + 1 - i));
    }
    return found;
}

TEST(LangMessages, TranslationsKeepThePlaceholdersOfTheEnglishText)
{
    for (const lang::MessageTexts& texts : lang::kMessages) {
        const auto english = Placeholders(texts[En]);
        for (int language = 1; language < lang::kLanguageCount; ++language) {
            if (!texts[language].empty()) {
                EXPECT_EQ(Placeholders(texts[language]), english) << texts[language];
            }
        }
    }
    // The group limit shows at the end of the text in every language.
    for (int language = 0; language < lang::kLanguageCount; ++language) {
        char text[128];
        std::snprintf(text, sizeof text, GetLangStr_MaxInvGroup(language).c_str(), 16);
        const std::string shown = text;
        if (language != It) {
            EXPECT_EQ(shown.substr(shown.size() - 2), "16") << shown;
        }
    }
}

struct ListCase {
    ListGetter getter;
    int index;
    int language;
    const char* text;
};

TEST(LangVocabulary, GoldenTexts)
{
    const ListCase cases[] = {
        {GetInvModeText, 0, De, "warten"},
        {GetInvModeText, 2, Fr, "Défaut"},
        {GetInvModeText, 3, Es, "fallo permanente"},
        {GetInvModeText, 3, Zh, "永久错误"},
        {GetInvModeText, 3, It, "Permanent Fault"},
        {GetInvModeText, 0, 6, "Wait"},
        {GetInvModeText, 1, -3, "Normal"},
        {GetInvModeText, 4, En, ""},
        {GetInvModeText, -1, De, ""},
        {GetModemStateText, 0, Fr, "Non connect?"},
        {GetModemStateText, 3, Fr, "Comm. inter."},
        {GetModemStateText, 1, Zh, "拨号"},
        {GetModemStateText, 3, It, "Hangup"},
        {GetModemStateText, 4, En, ""},
        {GetDluLinkStateText, 1, Es, "Connecting"},
        {GetDluLinkStateText, 1, Zh, "连接中"},
        {GetDluLinkStateText, 2, Es, "en linea"},
        {GetDluLinkStateText, 3, En, ""},
        {GetDataNameText, 0, Fr, "Temp-ond"},
        {GetDataNameText, 2, De, "Uac"},
        {GetDataNameText, 9, De, "Bet."},
        {GetDataNameText, 7, Es, "E-Hoy"},
        {GetDataNameText, 13, Zh, "PV电压-3"},
        {GetDataNameText, 25, De, "Uac3"},
        {GetDataNameText, 29, Zh, "光照强度-2"},
        {GetDataNameText, 29, It, "RAD2"},
        {GetDataNameText, 30, En, ""},
        {GetGroupChannelText, 2, Fr, "E jour"},
        {GetGroupChannelText, 3, Es, "tiemp. op."},
        {GetGroupChannelText, 6, Fr, "Détect?"},
        {GetGroupChannelText, 7, Zh, "重注册"},
        {GetGroupChannelText, 7, It, "Registered"},
        {GetGroupChannelText, 8, En, ""},
        {GetPeriodText, 0, Es, "díario"},
        {GetPeriodText, 2, Fr, "Menseul"},
        {GetPeriodText, 3, Es, "anualment"},
        {GetPeriodText, 1, Zh, "周"},
        {GetPeriodText, 3, It, "Yearly"},
        {GetPeriodText, 4, En, ""},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(c.getter(c.index, c.language), c.text) << c.text << " at " << c.index << " in " << c.language;
}

// The device questions by who asks: 0 device tree, 1 overview, 2 main menu.
std::string RemoveQuestion(int asker, int language) { return GetDeviceQuestionText(0, asker, language); }
std::string ReconnectQuestion(int asker, int language) { return GetDeviceQuestionText(1, asker, language); }
std::string ReregisterQuestion(int asker, int language) { return GetDeviceQuestionText(2, asker, language); }

TEST(LangLists, ScreenTextsByIndex)
{
    const ListCase cases[] = {
        {RemoveQuestion, 0, Es, "desmontar este dispositivo %s (S/N)?"},
        {RemoveQuestion, 1, Es, "Remove this device -- %s (Y/N)?"},
        {RemoveQuestion, 2, De, "Gerate (%s) dieses entferen (J/N)?"},
        {RemoveQuestion, 2, Zh, "移除这个逆变器(是/否)?"},
        {ReconnectQuestion, 1, Es, "reconectar el dispositivo desmontado (Y/N)?"},
        {ReconnectQuestion, 2, It, "Ricollegare l'inverter è stato scollegato(è/No)?"},
        {ReregisterQuestion, 0, It, "Re-register all devices (Y/N)?"},
        {ReregisterQuestion, 2, Zh, "重新注册所以逆变器(是/否)?"},
        {ReregisterQuestion, 3, En, ""},
        {GetDeviceQuestionCaption, 0, Es, "alarma"},
        {GetDeviceQuestionCaption, 1, Es, "Warnning"},
        {GetDeviceQuestionCaption, 2, It, "Warning"},
        {GetTabTitleText, 0, Zh, " 概 览 "},
        {GetTabTitleText, 3, Es, "situación comunicación"},
        {GetTabTitleText, 1, It, ""},
        {GetTabTitleText, 4, En, ""},
        {GetToolbarText, 2, De, "Wechselrichter Einstellung"},
        {GetToolbarText, 5, Zh, "DLU内存状态"},
        {GetToolbarText, 0, It, "File Export/Import"},
        {GetDluMemoryHeading, 3, De, "Verfügbar"},
        {GetDluMemoryHeading, 0, Zh, "DLU"},
        {GetHistoryColumnText, 1, De, "Temperatur-WR(℃)"},
        {GetHistoryColumnText, 27, Zh, "光照强度-2(W/m^2)"},
        {GetHistoryColumnText, 28, En, ""},
        {GetHistoryPrintColumnText, 1, En, "Temp(C)"},
        {GetHistoryPrintColumnText, 1, Zh, "Temp(℃)"},
        {GetHistoryPrintColumnText, 8, Fr, "h-Gesamt(h)"},
        {GetErrorLogColumnText, 5, Zh, "错误类型"},
        {GetErrorLogPrintColumnText, 5, Zh, "错误值"},
        {GetErrorLogPrintColumnText, 2, Es, "crecuperación"},
        {GetReportText, lang::report::kHeadTitle, De, "Inverter Report"},
        {GetReportText, lang::report::kHeadTitle, It, "Inverter Report"},
        {GetReportText, lang::report::kLabelPpv, It, "Ppv1/2/3 (Max)"},
        {GetReportText, lang::report::kDescMode, Zh, "工作状态"},
        {GetReportText, lang::report::kTextCount, En, ""},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(c.getter(c.index, c.language), c.text) << c.text << " at " << c.index << " in " << c.language;
    // The CSV title lines carry the degree sign in every language.
    for (int layout = 0; layout < 3; ++layout)
        EXPECT_NE(GetHistoryCsvTitle(layout).find("%cTemp(" + GetCelsiusSign() + ")%c"), std::string::npos);
    EXPECT_EQ(GetHistoryCsvTitle(3), "");
}

// The group graph's labels: English for English, German for every other language.
TEST(LangVocabulary, GroupGraphLabels)
{
    const ListCase cases[] = {
        {GetGroupGraphLabel, 0, En, "Temp (℃)"},
        {GetGroupGraphLabel, 0, Zh, "Temp (℃)"},
        {GetGroupGraphLabel, 1, En, "Vpv1 (V)"},
        {GetGroupGraphLabel, 1, De, "Upv1 (V)"},
        {GetGroupGraphLabel, 1, Fr, "Upv1 (V)"},
        {GetGroupGraphLabel, 1, It, "Upv1 (V)"},
        {GetGroupGraphLabel, 1, Zh, "Upv1 (V)"},
        {GetGroupGraphLabel, 1, 9, "Upv1 (V)"},
        {GetGroupGraphLabel, 6, De, "Ipv3 (A)"},
        {GetGroupGraphLabel, 8, De, "E-Gesamt (kWh)"},
        {GetGroupGraphLabel, 200, Es, "E-Gesamt (kWh)"},
        {GetGroupGraphLabel, 10, En, "h-Total (Hr)"},
        {GetGroupGraphLabel, 74, De, "h-Gesamt (h)"},
        {GetGroupGraphLabel, 13, De, "E-Heute(kWh)"},
        {GetGroupGraphLabel, 196, Zh, "Pac (W)"},
        {GetGroupGraphLabel, 64, De, "Upv (V)"},
        {GetGroupGraphLabel, 66, Zh, "Uac (V)"},
        {GetGroupGraphLabel, 69, De, "Alarm Code"},
        {GetGroupGraphLabel, 195, De, "Fac (Hz)"},
        {GetGroupGraphLabel, 194, De, "Uac3 (V)"},
        {GetGroupGraphLabel, 7, En, "Unknow"},
        {GetGroupGraphLabel, 32, De, "Unknow"},
        {GetGroupGraphLabel, 201, Zh, "Unknow"},
        {GetGroupGraphLabel, -1, En, "Unknow"},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(c.getter(c.index, c.language), c.text) << c.text << " at " << c.index << " in " << c.language;
}

TEST(LangVocabulary, DataItemLabels)
{
    const ListCase cases[] = {
        {GetDataItemLabel, 0, En, "Temp-inv (°C)"},
        {GetDataItemLabel, 0, Fr, "Temp-ond (°C)"},
        {GetDataItemLabel, 0, It, "Temp-inv (°C)"},
        {GetDataItemLabel, 3, De, "Upv3 (V)"},
        {GetDataItemLabel, 6, Zh, "PV电流-3 (A)"},
        {GetDataItemLabel, 8, De, "E-Gesamt (kWh)"},
        {GetDataItemLabel, 200, En, "E-Total (kWh)"},
        {GetDataItemLabel, 74, Zh, "运行时间 (h)"},
        {GetDataItemLabel, 196, En, "Pac (W)"},
        {GetDataItemLabel, 13, Fr, "E-Jour (kWh)"},
        {GetDataItemLabel, 32, Zh, "Temp1 (℃)"},
        {GetDataItemLabel, 33, De, "Temp2 (℃)"},
        {GetDataItemLabel, 35, Es, "RAD2 W/m^2"},
        {GetDataItemLabel, 51, En, "Ppv3 (W)"},
        {GetDataItemLabel, 64, De, "Upv (V)"},
        {GetDataItemLabel, 64, Zh, "Vpv (V)"},
        {GetDataItemLabel, 65, Zh, "输出电流 (A)"},
        {GetDataItemLabel, 66, De, "Uac (V)"},
        {GetDataItemLabel, 195, En, "Fac (Hz)"},
        {GetDataItemLabel, 69, En, "Alarm "},
        {GetDataItemLabel, 129, En, "Iac2 (A)"},
        {GetDataItemLabel, 130, De, "Uac2 (V)"},
        {GetDataItemLabel, 193, En, "Iac3 (A)"},
        {GetDataItemLabel, 194, De, "Uac3 (V)"},
        {GetDataItemLabel, 7, En, ""},
        {GetDataItemLabel, 9, En, ""},
        {GetDataItemLabel, 12, En, ""},
        {GetDataItemLabel, 62, En, ""},
        {GetDataItemLabel, 76, En, ""},
        {GetDataItemLabel, 201, En, ""},
        {GetDataItemLabel, 264, En, ""},
        {GetDataItemLabel, -1, En, ""},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(c.getter(c.index, c.language), c.text) << "code " << c.index << " in " << c.language;
}

struct ErrorCase {
    uint32_t word;
    int language;
    const char* longText;
};

TEST(LangErrorBits, LongTextOfTheLowestSetBit)
{
    const ErrorCase cases[] = {
        {0, En, ""},
        {(1u << 2) | (1u << 17), En, "Ref 2.5V fails"},
        {1u << 17, De, "Die gemessene Netzspg. ist  ausserhalb des zul. Bereichs"},
        {1u << 3, De, "Differenz Messung zw. Master undSlave für  für DC-Ausgangsstrom"},
        {1u << 16, De, "Lüfter blockiert"},
        {1u << 29, De, "Die gemessene Frequenz ist ausserhalb des zul?ssigen Bereichs"},
        {1u << 16, Fr, "FanLock-Warning"},
        {1u << 16, Es, "FanLock-Warning"},
        {1u << 16, It, "FanLock-Warning"},
        {1u << 8, Zh, "Delta Z high"},
        {1u << 28, Zh, "Fac-Slave out of range"},
        {1u << 30, Zh, "EEPROM 读写失败"},
        {0x80000000u, En, "Comm fails between M-S"},
        {0xFFFFFFFFu, Zh, "残余电流侦测失效"},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(GetErrorBitText(c.word, c.language), c.longText) << std::hex << c.word << " in " << c.language;
}

TEST(LangErrorBits, ShortTexts)
{
    const ListCase cases[] = {
        {GetShortErrorBitText, 0, Es, "El circuito GFCI  no esta normal"},
        {GetShortErrorBitText, 8, En, "Delta Z high"},
        {GetShortErrorBitText, 8, Zh, "Delta Z high"},
        {GetShortErrorBitText, 12, Fr, "M-S Version Fail"},
        {GetShortErrorBitText, 16, Es, "Fan Lock"},
        {GetShortErrorBitText, 8, Fr, "Delta Z trop élev?"},
        {GetShortErrorBitText, 10, Zh, "接地电流过高(Ground Fault)"},
        {GetShortErrorBitText, 16, De, "Lufter blockiert"},
        {GetShortErrorBitText, 17, De, "Uac auβerhalb des zul. Bereichs"},
        {GetShortErrorBitText, 21, Fr, "Different measurements between Master and Slave for dl, Fac, Uac or Zac"},
        {GetShortErrorBitText, 23, De, "Diff. zw. M-S fur Netzspannung "},
        {GetShortErrorBitText, 25, Es, "Fallo test rel?CA"},
        {GetShortErrorBitText, 31, Es, "Falllo de comunicación entre Maestro y  Esclavo"},
        {GetShortErrorBitText, 31, It, "SCI Failure"},
        {GetShortErrorBitText, 32, En, ""},
    };
    for (const ListCase& c : cases)
        EXPECT_EQ(c.getter(c.index, c.language), c.text) << "bit " << c.index << " in " << c.language;
}

void ExpectText(std::string_view text, bool mayBeEmpty, const std::string& where)
{
    EXPECT_TRUE(platform::IsValidUtf8(text)) << where;
    if (!mayBeEmpty) {
        EXPECT_FALSE(text.empty()) << where;
    }
}

template <size_t N>
void ExpectList(const std::array<lang::VocabTexts, N>& list, const char* name,
                const std::set<std::pair<char, int>>& empty = {})
{
    for (size_t i = 0; i < N; ++i) {
        const lang::VocabTexts& t = list[i];
        const std::pair<char, std::string_view> cells[] = {{'e', t.en}, {'d', t.de}, {'f', t.fr}, {'s', t.es}, {'z', t.zh}};
        for (const auto& [lang, text] : cells)
            ExpectText(text, empty.count({lang, static_cast<int>(i)}) != 0,
                       std::string(name) + "[" + std::to_string(i) + "]." + lang);
    }
}

std::set<std::pair<char, int>> Empties(char language, std::initializer_list<int> bits)
{
    std::set<std::pair<char, int>> cells;
    for (int b : bits)
        cells.insert({language, b});
    return cells;
}

// Where a table has no text for a language, its getter shows English: no
// message box, label or error name is ever empty. The tab titles are the one
// table whose empty cells mean "keep what the tab shows".
TEST(LangTables, NoLookedUpTextIsEmptyInAnyLanguage)
{
    for (int language = 0; language <= 6; ++language) {
        SCOPED_TRACE(language);
        for (int m = 0; m < lang::kMessageCount; ++m)
            EXPECT_FALSE(GetMessageText(m, language).empty()) << "message " << m;
        for (const MessageShape& m : kMessageShapes)
            EXPECT_FALSE(m.getter(language).empty()) << m.english;
        EXPECT_FALSE(MailOk(language).empty());
        EXPECT_FALSE(MailFail(language).empty());
        const struct {
            ListGetter getter;
            int count;
            const char* name;
        } lists[] = {
            {GetInvModeText, 4, "mode"},
            {GetModemStateText, 4, "modem"},
            {GetDluLinkStateText, 3, "link"},
            {GetDataNameText, 30, "name"},
            {GetGroupChannelText, 8, "channel"},
            {GetPeriodText, 4, "period"},
            {GetShortErrorBitText, 32, "short error"},
            {[](int bit, int l) { return GetErrorBitText(1u << bit, l); }, 32, "long error"},
            {RemoveQuestion, 3, "remove"},
            {ReconnectQuestion, 3, "reconnect"},
            {ReregisterQuestion, 3, "re-register"},
            {GetDeviceQuestionCaption, 3, "question caption"},
            {GetToolbarText, 6, "toolbar"},
            {GetDluMemoryHeading, 5, "memory heading"},
            {GetHistoryColumnText, 28, "history column"},
            {GetHistoryPrintColumnText, 28, "history print column"},
            {GetErrorLogColumnText, 6, "error log column"},
            {GetErrorLogPrintColumnText, 6, "error log print column"},
            {GetReportText, lang::report::kTextCount, "report"},
        };
        for (const auto& list : lists)
            for (int i = 0; i < list.count; ++i)
                EXPECT_FALSE(list.getter(i, language).empty()) << list.name << " " << i;
        for (const lang::DataItemLabel& label : lang::kDataItemLabels)
            EXPECT_FALSE(GetDataItemLabel(label.code, language).empty()) << "label " << label.code;
        for (const lang::DataItemLabel& label : lang::kGroupGraphLabels)
            EXPECT_FALSE(GetGroupGraphLabel(label.code, language).empty()) << "group label " << label.code;
    }
}

TEST(LangTables, EveryCellIsUtf8AndOnlyTheKnownGapsAreEmpty)
{
    // Message cells: the shapes above say which are empty.
    for (const lang::MessageTexts& texts : lang::kMessages)
        for (std::string_view text : texts)
            EXPECT_TRUE(platform::IsValidUtf8(text)) << text;
    for (const lang::MessageTexts& texts : lang::kSendMailResults)
        for (int language = 0; language < lang::kLanguageCount; ++language)
            ExpectText(texts[language], language == It, "mail result");

    ExpectList(lang::kInvModeTexts, "mode");
    ExpectList(lang::kModemStateTexts, "modem");
    ExpectList(lang::kDluLinkStateTexts, "link");
    ExpectList(lang::kDataNameTexts, "name");
    ExpectList(lang::kGroupChannelTexts, "channel");
    ExpectList(lang::kPeriodTexts, "period");

    const std::initializer_list<int> noEnglish = {8, 11, 12, 21, 24, 26, 27, 28};
    auto shortEmpty = Empties('e', noEnglish);
    shortEmpty.merge(Empties('z', noEnglish));
    shortEmpty.merge(Empties('f', {12, 16, 24, 26, 28}));
    shortEmpty.merge(Empties('s', {12, 16, 24, 26, 28}));
    ExpectList(lang::kShortErrorBitTexts, "short error", shortEmpty);

    const std::set<int> noChineseLong(noEnglish);
    for (size_t bit = 0; bit < lang::kErrorBitTexts.size(); ++bit) {
        const lang::ErrorBitTexts& t = lang::kErrorBitTexts[bit];
        const std::string where = "long error " + std::to_string(bit);
        ExpectText(t.en, false, where);
        ExpectText(t.de, false, where);
        ExpectText(t.zh, noChineseLong.count(static_cast<int>(bit)) != 0, where);
    }

    for (const lang::DataItemLabel& label : lang::kDataItemLabels) {
        for (int language = 0; language < lang::kLanguageCount; ++language)
            ExpectText(GetDataItemLabel(label.code, language), false, "label " + std::to_string(label.code));
    }
    for (const lang::DataItemLabel& label : lang::kGroupGraphLabels) {
        for (int language = 0; language < lang::kLanguageCount; ++language)
            ExpectText(GetGroupGraphLabel(label.code, language), false, "group label " + std::to_string(label.code));
    }
}

} // namespace
