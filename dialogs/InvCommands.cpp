#include "dialogs/InvCommands.h"

#include "dialogs/InvPFSet.h"
#include "dialogs/InvPLSet.h"
#include "dialogs/PassWord.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "plant/DocLanguage.h"
#include "uikit/AfxRes.h"
#include "uikit/MessageBox.h"
#include "uikit/Waiter.h"

using platform::FieldText;
using platform::Format;

namespace {

void Message(const std::string& text, const char* caption = "")
{
    MessageBox(QString::fromStdString(text), QString::fromUtf8(caption), MB_OK);
}

// A question text carries one "%s" for the serial; a table text never acts as a format.
std::string FillSerial(const std::string& pattern, std::string_view serial)
{
    std::string out = pattern;
    const size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, serial);
    return out;
}

} // namespace

std::string CInvCommands::DialogTitle(const InvRecord& inv, int language)
{
    return GetLangStr_ParameterSetting(language) + " : [" + std::string(FieldText(inv.model)) + "-" +
           std::string(FieldText(inv.serial)) + "]";
}

std::string CInvCommands::ResetQuestion(int language, Origin origin)
{
    return origin == Origin::MainFrame ? GetLangStr_ResetTotalsQuestionMenu(language)
                                       : GetLangStr_ResetTotalsQuestion(language);
}

std::string CInvCommands::ResetCaption(int language, Origin origin)
{
    if (origin == Origin::View)
        return {};
    return GetLangStr_Warning(language);
}

InvRecord* CInvCommands::RequireCurrentInverter(CCorvantaDoc& doc, const char* caption)
{
    InvRecord* inv = nullptr;
    int language = kLangEnglish;
    {
        auto lock = doc.Lock();
        inv = doc.currentInverter;
        language = EffectiveLanguage(doc);
    }
    if (!inv)
        Message(GetLangStr_SelectInverterFirst(language), caption);
    return inv;
}

InvRecord* CInvCommands::GatedInverter(CCorvantaDoc& doc, QWidget* parent, int& language, std::string& title,
                                       const char* caption)
{
    InvRecord* inv = RequireCurrentInverter(doc, caption);
    if (!inv)
        return nullptr;
    language = EffectiveLanguage(doc);
    if (!CPassWord::Gate(parent, language))
        return nullptr;
    auto lock = doc.Lock();
    title = DialogTitle(*inv, language);
    return inv;
}

void CInvCommands::SetParameters(CCorvantaDoc& doc, QWidget* parent, CInvParaSet::ParamWriteOwner owner)
{
    int language = 0;
    std::string title;
    if (InvRecord* inv = GatedInverter(doc, parent, language, title))
        CInvParaSet::Run(doc, *inv, title, parent, std::move(owner));
}

void CInvCommands::SetPowerFactor(CCorvantaDoc& doc, QWidget* parent)
{
    int language = 0;
    std::string title;
    if (InvRecord* inv = GatedInverter(doc, parent, language, title))
        CInvPFSet::Run(doc, *inv, title, parent);
}

void CInvCommands::SetPowerLimit(CCorvantaDoc& doc, QWidget* parent)
{
    int language = 0;
    std::string title;
    if (InvRecord* inv = GatedInverter(doc, parent, language, title))
        CInvPLSet::Run(doc, *inv, title, parent);
}

void CInvCommands::ResetTotals(CCorvantaDoc& doc, QWidget* parent, Origin origin)
{
    int language = 0;
    std::string title;
    InvRecord* inv = GatedInverter(doc, parent, language, title, origin == Origin::MainFrame ? "TARX" : "");
    if (!inv)
        return;
    std::string serial;
    {
        auto lock = doc.Lock();
        serial = FieldText(inv->serial);
    }
    const QString question = QString::fromStdString(FillSerial(ResetQuestion(language, origin), serial));
    if (MessageBox(question, QString::fromStdString(ResetCaption(language, origin)), MB_YESNO | MB_ICONEXCLAMATION) !=
        IDYES)
        return;
    doc.RaiseRequest(inv->resetRequest, kRequestPending);
    Waiter::WaitUntil([&] { return doc.GetShared(inv->resetRequest) != kRequestPending; }, kResetWaitStep,
                      origin == Origin::MainFrame ? kMainFrameResetWaitSteps : kResetWaitSteps);
    if (doc.GetShared(inv->resetRequest) == kRequestDone) {
        Message(Format("%s OK", GetLangStr_ResetETotal(language).c_str()));
        return;
    }
    Message(GetLangStr_ResetETotal(language) + " " + GetLangStr_Fail(language));
    // A late answer of the worker is not reported.
    doc.SetShared(inv->resetRequest, kRequestDone);
}

long CInvCommands::QueueParamWrite(CCorvantaDoc& doc, uintptr_t wParam, intptr_t lParam)
{
    InvRecord* inv = nullptr;
    {
        auto lock = doc.Lock();
        inv = doc.currentInverter;
    }
    doc.QueueParamWrite(inv, static_cast<uint16_t>(wParam & 0xFFFF), static_cast<uint16_t>(lParam & 0xFFFF));
    return 0;
}
