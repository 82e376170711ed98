#pragma once
#include <QPoint>
#include <QString>
#include <string>

class CCmdUI;
class CCorvantaDoc;
class CMainWindowRequests;
class CView;
class QWidget;
struct InvRecord;

// The per-device commands that the tree and the overview share: the
// questions they ask and what they change in the document's records.
class CDeviceCommands {
public:
    // Who asks: the Spanish questions of the overview differ from the tree's,
    // and the main menu's questions have texts of their own. Both enums are in
    // the order of the language tables' device questions.
    enum class Caller { Tree, Overview, MainFrame };
    enum class Question { Disconnect, Reconnect, Reregister };

    // The Yes/No question and its caption; a serial fills the disconnect text.
    static QString QuestionText(Question question, int language, Caller caller, const std::string& serial = {});
    static QString QuestionCaption(Question question, int language, Caller caller);

    // The device popup at a point of view, which becomes its frame's active
    // view so that the popup's commands reach it.
    static void ShowPopup(CView* view, CCorvantaDoc* doc, const QPoint& point);
    // An item that needs a current inverter, and a handler on the route of
    // the view's top-level frame.
    static void UpdateNeedsInverter(CView* view, CCorvantaDoc* doc, CCmdUI* ui);
    static void UpdateRecord(CCorvantaDoc* doc, CCmdUI* ui, bool start);
    // Enabled while inv is online.
    static void UpdateOnline(CCorvantaDoc* doc, const InvRecord* inv, CCmdUI* ui);
    // Enabled while the document's current inverter is online.
    static void UpdateCurrentOnline(CCorvantaDoc* doc, CCmdUI* ui);

    // "Please select inverter first!" when the document has no current
    // inverter; whether it has one.
    static bool RequireCurrentInverter(CCorvantaDoc& doc);
    static bool HasCurrentInverter(const CCorvantaDoc& doc);
    static InvRecord* CurrentInverter(const CCorvantaDoc& doc);
    static bool IsOnline(const CCorvantaDoc& doc, const InvRecord* inv);
    static bool IsRecording(const CCorvantaDoc& doc);

    // Removal of the current inverter when it is online and the user agrees;
    // the worker that owns it carries it out.
    static void Disconnect(CCorvantaDoc& doc, Caller caller);
    // Reconnect or re-register every DLU link when the user agrees; not waited for.
    static void Reconnect(CCorvantaDoc& doc, Caller caller);
    static void Reregister(CCorvantaDoc& doc, Caller caller);
    // The recording-on flag, which is not saved.
    static void SetRecording(CCorvantaDoc& doc, bool on);
    // The live history files in the history graph window, opened or brought
    // up by the main window (none: the source is set, no window opens).
    static void OpenHistoryGraph(CCorvantaDoc& doc, CMainWindowRequests* mainWindow);
    // The settings dialogs on the document, saved on OK.
    static void SelectChannels(CCorvantaDoc& doc, QWidget* parent);
    static void RecordSetting(CCorvantaDoc& doc, QWidget* parent);

private:
    static bool Confirm(CCorvantaDoc& doc, Question question, Caller caller, const std::string& serial);
};
