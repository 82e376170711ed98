#pragma once
#include <QString>

#include "plant/Records.h"
#include "uikit/MDIFrameWnd.h"
#include "views/MainWindowRequests.h"

class QLabel;
class QStatusBar;
class QToolBar;
class CCorvantaDoc;
class CMDIChildWnd;
class CMultiDocTemplate;
class TVisualObject;

// The main window: menu 129, the flat toolbar, the status bar (hidden at
// first) and the child frames in the MDI area. It covers the screen.
class CMainFrame : public CMDIFrameWnd, public CMainWindowRequests {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Prepares and creates the window: screen size, toolbar, status bar, menu
    // 129. False when a part cannot be made.
    bool LoadFrame();

    // Status-bar prompt and tooltip of a toolbar button in the document's
    // language; false for another id or without a document.
    bool GetMessageString(unsigned id, QString& message) const;
    bool GetToolTipText(unsigned id, QString& text) const;

    // Opens the history-graph or group-graph window on the document, or
    // brings the open one to the front; null without an active document or
    // when the frame cannot be made.
    CFrameWnd* OpenHistGraphFrame() override;
    CFrameWnd* OpenGrpGraphFrame() override;
    // Enables or greys the DLU items of the menu bar.
    void EnableDluMenu(bool enable) override;
    // Brings the main child frame to the front with one of its tab pages on top.
    void ShowTab(TVisualObject* tab);
    void ShowRealTimeGraph() override;

    // Sets every text of the menu bar from the current language file and
    // removes the items of the features this program does not offer; first
    // is the position of the File popup.
    void TranslateMenu(CMenu menu, int first);
    // The menu functions: make a language's file current and translate the menu bar.
    void SetMenuEnglish();
    void SetMenuGerman();
    void SetMenuFrench();
    void SetMenuSpanish();
    void SetMenuItalian();
    void SetMenuChinese();
    // Applies the document's stored language to the menu bar and the tabs.
    void InitLanguage();
    void SetTabTitles(int language);

    QToolBar* ToolBar() const { return m_wndToolBar; }
    QStatusBar* StatusBar() const { return m_wndStatusBar; }
    // The plant document of the active child frame, or null.
    CCorvantaDoc* GetActivePlant() const;

    // Timer that reports the result of setting a DLU's time.
    const unsigned m_nTimeTimerId = 8;

protected:
    const CommandMap* GetCommandMap() const override;
    void OnTimer(unsigned id) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateToolBar();
    void CreateStatusBar();

    // An extra child frame of the document (record index) from a template.
    CFrameWnd* OpenExtraFrame(int index, CMultiDocTemplate* docTemplate);
    // The frame of an open extra-frame record; a record whose frame has gone is cleared.
    CMDIChildWnd* OpenFrameOf(ChildFrameRecord& record) const;
    static void BringToFront(CMDIChildWnd* child);

    void ApplyMenuLanguage(const char* name);
    void ApplyLanguageMenu(int language);
    // The menu bar, the tab titles and the status bar's idle text in a language.
    void ShowLanguage(int language);
    void ChangeLanguage(int language);
    void UpdateLanguageItem(CCmdUI* ui, int language);

    void OnHelpContents();
    // History Graph of the menu and the toolbar: the current inverter's history.
    void OnHistoryGraph();
    void OnUpdateHistoryGraph(CCmdUI* ui);

    // ---- Commands for views, settings and data tools ----
    void OnFileExport();
    void OnErrorHistory();
    void OnRecordSetting();
    void OnStartRecord();
    void OnStopRecord();
    void OnUpdateStartRecord(CCmdUI* ui);
    void OnUpdateStopRecord(CCmdUI* ui);
    void OnBackgroundSelect();
    void OnBackgroundResume();
    void OnStatusView();
    void OnCommConfigure();
    void OnSelectChannels();
    void OnGroupDivide();
    void OnGroupsView();
    void OnRealTimeGraph();
    // Commands of items that the menu no longer offers.
    void OnReportSetting();
    void OnTestMail();
    void OnTestSms();
    void OnModemConnect();
    void OnDluBackup();
    void OnDluRestore();
    void OnUpdateDluBackup(CCmdUI* ui);
    void OnUpdateDluRestore(CCmdUI* ui);
    void OnBackupDataGraph();
    // The toolbar buttons, each as its menu command.
    void OnToolbarExport();
    void OnToolbarErrorHistory();
    void OnToolbarChannels();
    void OnToolbarHistoryGraph();
    void OnToolbarRecordSetting();
    void OnLanguageEnglish();
    void OnLanguageGerman();
    void OnLanguageFrench();
    void OnLanguageSpanish();
    void OnLanguageItalian();
    void OnLanguageChinese();
    void OnUpdateLanguageEnglish(CCmdUI* ui);
    void OnUpdateLanguageGerman(CCmdUI* ui);
    void OnUpdateLanguageFrench(CCmdUI* ui);
    void OnUpdateLanguageSpanish(CCmdUI* ui);
    void OnUpdateLanguageItalian(CCmdUI* ui);
    void OnUpdateLanguageChinese(CCmdUI* ui);

    // The device and DLU commands of the Inverter, DLU and PVOutput menus.
    void OnDisconnectDevice();
    void OnUpdateDisconnectDevice(CCmdUI* ui);
    void OnReconnectAllDevices();
    void OnReregisterAllDevices();
    void OnSetParameters();
    // The parameter dialog's writes (WM_USER+1) to the current inverter.
    long OnParamWrite(uintptr_t wParam, intptr_t lParam);
    void OnResetETotal();
    void OnSetPowerFactor();
    void OnSetPowerLimit();
    void OnDluMemoryStatus();
    void OnToolbarMemoryStatus();
    void OnDluSetTime();
    void OnDluSampleInterval();
    void OnDluNetSetting();
    void OnAboutDlu();
    void OnPVOutputSet();
    void OnDluClearData();
    // Timer 8: tells how the last DLU time setting went.
    void ReportDluTime();
    // The DLU whose time was set last and whether its request ran out and
    // was withdrawn, until timer 8 has told the result.
    CCorvantaDoc* m_pTimeDoc = nullptr;
    DluRecord* m_pTimeDlu = nullptr;
    bool m_bTimeWithdrawn = false;

    QToolBar* m_wndToolBar = nullptr;
    QStatusBar* m_wndStatusBar = nullptr;
    QLabel* m_pIdleText = nullptr;
    ChildFrameRecord m_ChildFrameRec{};
};
