#include "views/DeviceCommands.h"

#include "dialogs/ChnSel.h"
#include "dialogs/DataSet.h"
#include "dialogs/InvCommands.h"
#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "plant/DocLanguage.h"
#include "uikit/AfxRes.h"
#include "uikit/CmdUI.h"
#include "uikit/FrameWnd.h"
#include "uikit/MessageBox.h"
#include "uikit/View.h"
#include "views/MainWindowRequests.h"
#include "views/ViewPopup.h"

namespace {

using Caller = CDeviceCommands::Caller;
using Question = CDeviceCommands::Question;

// The text with its one "%s" filled in; a serial never acts as a format.
QString FillIn(const char* pattern, const std::string& serial)
{
    QString text = QString::fromUtf8(pattern);
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        text.replace(at, 2, QString::fromStdString(serial));
    return text;
}

const char* DisconnectText(int language, Caller caller)
{
    switch (language) {
    case kLangGerman:
        return "Gerate (%s) dieses entfernen (J/N)?";
    case kLangFrench:
        return "Retirer l'appareil %s (O/N)?";
    case kLangSpanish:
        return caller == Caller::Tree ? "desmontar este dispositivo %s (S/N)?" : "Remove this device -- %s (Y/N)?";
    case kLangChinese:
        return "移除这个逆变器--%s(是/否)?";
    default:
        return "Remove this device -- %s (Y/N)?";
    }
}

const char* ReconnectText(int language, Caller caller)
{
    switch (language) {
    case kLangGerman:
        return "Wiederverbindung aller Gerate (J/N)?";
    case kLangFrench:
        return "Reconnecter l'appareil enlev?(O/N)?";
    case kLangSpanish:
        return caller == Caller::Tree ? "reconectar el dispositivo desmontado (S/N)?"
                                      : "reconectar el dispositivo desmontado (Y/N)?";
    case kLangChinese:
        return "重新连接已移除的逆变器(是/否)?";
    default:
        return "Re-connect removed device (Y/N)?";
    }
}

const char* ReregisterText(int language, Caller caller)
{
    switch (language) {
    case kLangGerman:
        return "Erneute Registrierung aller Gerate (J/N)?";
    case kLangFrench:
        return "Re-enregistrer de tous les appareils (O/N)?";
    case kLangSpanish:
        return caller == Caller::Tree ? "registrar todos los dispositivos (S/N)?" : "Re-register all devices (Y/N)?";
    case kLangChinese:
        return "重新注册逆变器(是/否)?";
    default:
        return "Re-register all devices (Y/N)?";
    }
}

// The main menu asks in Spanish as the tree does; where its question differs
// from the tree's, its own text, else null.
const char* MainFrameText(Question question, int language)
{
    switch (question) {
    case Question::Disconnect:
        switch (language) {
        case kLangGerman: return "Gerate (%s) dieses entferen (J/N)?";
        case kLangItalian: return "Rimuovi questo inverter(è/No)?";
        case kLangChinese: return "移除这个逆变器(是/否)?";
        }
        break;
    case Question::Reconnect:
        switch (language) {
        case kLangItalian: return "Ricollegare l'inverter è stato scollegato(è/No)?";
        case kLangChinese: return "重新连接已断开的逆变器(是/否)?";
        }
        break;
    case Question::Reregister:
        switch (language) {
        case kLangItalian: return "Inverter per ri-registrare in modo(è/No)?";
        case kLangChinese: return "重新注册所以逆变器(是/否)?";
        }
        break;
    }
    return nullptr;
}

const char* WarningCaption(int language)
{
    switch (language) {
    case kLangGerman:
        return "Warnung";
    case kLangFrench:
        return "Alarme";
    case kLangSpanish:
        return "alarma";
    case kLangChinese:
        return "警告";
    default:
        return "Warnning";
    }
}

} // namespace

QString CDeviceCommands::QuestionText(Question question, int language, Caller caller, const std::string& serial)
{
    language = EffectiveLanguage(language);
    if (caller == Caller::MainFrame) {
        if (const char* own = MainFrameText(question, language))
            return FillIn(own, serial);
        caller = Caller::Tree;
    }
    switch (question) {
    case Question::Disconnect:
        return FillIn(DisconnectText(language, caller), serial);
    case Question::Reconnect:
        return QString::fromUtf8(ReconnectText(language, caller));
    case Question::Reregister:
        return QString::fromUtf8(ReregisterText(language, caller));
    }
    return {};
}

QString CDeviceCommands::QuestionCaption(Question, int language, Caller caller)
{
    language = EffectiveLanguage(language);
    // The overview asks its Spanish questions with the English caption.
    if (language == kLangSpanish && caller == Caller::Overview)
        return QString::fromUtf8(WarningCaption(kLangEnglish));
    if (language == kLangItalian && caller == Caller::MainFrame)
        return QStringLiteral("Warning");
    return QString::fromUtf8(WarningCaption(language));
}

void CDeviceCommands::ShowPopup(CView* view, CCorvantaDoc* doc, const QPoint& point)
{
    if (CFrameWnd* frame = view->GetParentFrame())
        frame->SetActiveView(view, false);
    CViewPopup popup(doc ? EffectiveLanguage(*doc) : kLangEnglish, CViewPopup::kDevice);
    popup.Localize();
    popup.Track(view, point);
}

void CDeviceCommands::UpdateNeedsInverter(CView* view, CCorvantaDoc* doc, CCmdUI* ui)
{
    CFrameWnd* owner = CFrameWnd::FromWidget(view->window());
    CCmdTarget* route = owner ? static_cast<CCmdTarget*>(owner) : view;
    ui->Enable(doc && HasCurrentInverter(*doc) && route->HasCommandHandler(ui->m_nID));
}

void CDeviceCommands::UpdateRecord(CCorvantaDoc* doc, CCmdUI* ui, bool start)
{
    ui->Enable(doc && HasCurrentInverter(*doc) && IsRecording(*doc) != start);
}

void CDeviceCommands::UpdateOnline(CCorvantaDoc* doc, const InvRecord* inv, CCmdUI* ui)
{
    ui->Enable(doc && IsOnline(*doc, inv));
}

void CDeviceCommands::UpdateCurrentOnline(CCorvantaDoc* doc, CCmdUI* ui)
{
    UpdateOnline(doc, doc ? CurrentInverter(*doc) : nullptr, ui);
}

InvRecord* CDeviceCommands::CurrentInverter(const CCorvantaDoc& doc)
{
    auto lock = doc.Lock();
    return doc.currentInverter;
}

bool CDeviceCommands::HasCurrentInverter(const CCorvantaDoc& doc)
{
    return CurrentInverter(doc) != nullptr;
}

bool CDeviceCommands::RequireCurrentInverter(CCorvantaDoc& doc)
{
    return CInvCommands::RequireCurrentInverter(doc) != nullptr;
}

bool CDeviceCommands::IsOnline(const CCorvantaDoc& doc, const InvRecord* inv)
{
    auto lock = doc.Lock();
    return inv && platform::LoadShared(inv->linkState) == kLinkOnline;
}

bool CDeviceCommands::IsRecording(const CCorvantaDoc& doc)
{
    return doc.GetShared(doc.recordingOn) != 0;
}

bool CDeviceCommands::Confirm(CCorvantaDoc& doc, Question question, Caller caller, const std::string& serial)
{
    const int language = EffectiveLanguage(doc);
    return MessageBox(QuestionText(question, language, caller, serial), QuestionCaption(question, language, caller),
                      MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void CDeviceCommands::Disconnect(CCorvantaDoc& doc, Caller caller)
{
    InvRecord* inv = nullptr;
    std::string serial;
    {
        auto lock = doc.Lock();
        inv = doc.currentInverter;
        if (!inv || platform::LoadShared(inv->linkState) != kLinkOnline)
            return;
        serial = std::string(platform::FieldText(inv->serial));
    }
    // Asked without the lock, so the workers go on meanwhile.
    if (!Confirm(doc, Question::Disconnect, caller, serial))
        return;
    doc.RaiseRequest(inv->linkState, uint8_t(kLinkRemoveRequested));
}

void CDeviceCommands::Reconnect(CCorvantaDoc& doc, Caller caller)
{
    if (Confirm(doc, Question::Reconnect, caller, {}))
        doc.ReconnectAllDevices();
}

void CDeviceCommands::Reregister(CCorvantaDoc& doc, Caller caller)
{
    if (Confirm(doc, Question::Reregister, caller, {}))
        doc.ReregisterAllDevices();
}

void CDeviceCommands::SetRecording(CCorvantaDoc& doc, bool on)
{
    doc.SetShared(doc.recordingOn, uint32_t(on ? 1 : 0));
}

void CDeviceCommands::OpenHistoryGraph(CCorvantaDoc& doc, CMainWindowRequests* mainWindow)
{
    doc.SetShared(doc.historySource, int32_t(0));
    if (mainWindow)
        mainWindow->OpenHistGraphFrame();
}

void CDeviceCommands::SelectChannels(CCorvantaDoc& doc, QWidget* parent)
{
    CChnSel::Run(doc, parent);
}

void CDeviceCommands::RecordSetting(CCorvantaDoc& doc, QWidget* parent)
{
    CDataSet::Run(doc, parent);
}
