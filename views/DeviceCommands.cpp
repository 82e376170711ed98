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
QString FillIn(const std::string& pattern, const std::string& serial)
{
    QString text = QString::fromStdString(pattern);
    const qsizetype at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        text.replace(at, 2, QString::fromStdString(serial));
    return text;
}

} // namespace

QString CDeviceCommands::QuestionText(Question question, int language, Caller caller, const std::string& serial)
{
    return FillIn(GetDeviceQuestionText(int(question), int(caller), EffectiveLanguage(language)), serial);
}

QString CDeviceCommands::QuestionCaption(Question, int language, Caller caller)
{
    return QString::fromStdString(GetDeviceQuestionCaption(int(caller), EffectiveLanguage(language)));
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
