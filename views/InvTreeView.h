#pragma once
#include <string>

#include "plant/Records.h"
#include "uikit/ImageList.h"
#include "uikit/TreeView.h"

class CCmdUI;
class CCorvantaDoc;

// The device tree, left pane of the main child frame: every DLU with its
// inverters and every inverter of the COM ports, each with the icon of its
// link state. It follows the document on two timers, makes the clicked node
// current, edits aliases and, at its first update, starts the workers.
class CInvTreeView : public CTreeView {
    Q_OBJECT
public:
    CInvTreeView();
    ~CInvTreeView() override;

    CCorvantaDoc* GetDocument() const;

    void OnInitialUpdate() override;
    // A language change titles the frame and rebuilds at once.
    void OnUpdate(CView* sender, unsigned hint) override;

    // Timer 1: an incremental refresh while the counts hold, else a full build.
    void RefreshTree();
    void RebuildTree();
    // Timer 2, first half: select the marked inverter, run rename requests.
    void SyncSelection();
    // Timer 2, second half: a new language titles the frame and rebuilds.
    void CheckLanguage();

    // Alias edit of the current inverter, else of the current DLU.
    void StartAliasEdit();
    // Back to the serial: clears the alias of the current inverter, else of the current DLU.
    void ClearAlias();

    // Device commands on the document's current inverter (popup and main menu).
    void OnSetParameters();
    void OnSetPowerFactor();
    void OnSetPowerLimit();
    void OnResetETotal();
    // The parameter-write message of the parameter dialog: queues the pair
    // for the current inverter; answers 0.
    long OnParamWrite(uintptr_t wParam, intptr_t lParam);

    // Whether text names an inverter of the document other than except.
    bool IsDuplicateName(const std::string& text, const InvRecord* except) const;
    // Orders by model, then by alias or, without one, serial; bytes compared.
    static bool CompareDevices(const InvRecord* a, const InvRecord* b);
    static std::string InverterLabel(const InvRecord& inv);
    static std::string DluLabel(const DluRecord& dlu);

    // The device popup at a point of the tree, owned by the top-level frame.
    void OnRButtonDown(QPoint point);

    // Commands of the device popup and of the main menu while the tree is active.
    void OnSelectChannels();
    void OnStartRecord();
    void OnStopRecord();
    void OnRecordSetting();
    void OnDisconnect();
    void OnReconnect();
    void OnReregister();
    void OnHistoryGraph();
    void OnAliasName();
    void OnSerialNo();
    void OnRenameAlias();
    void OnRenameSerial();
    void OnDluAliasName();
    void OnDluSerialNo();

    InvRecord* CurrentRecord() const { return m_pCurRecord; }
    DluRecord* CurrentDlu() const { return m_pCurDlu; }

    enum : unsigned { kRefreshTimer = 1, kSelectionTimer = 2 };
    static constexpr int kRefreshPeriod = 2500;
    static constexpr int kSelectionPeriod = 300;
    // Indexes into the image list.
    enum : int { kImageRoot = 0, kImageOnline = 1, kImageOffline = 2, kImageDluOnline = 3 };

protected:
    const CommandMap* GetCommandMap() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    void OnTimer(unsigned id) override;
    bool OnLButtonDown(QPoint point) override;
    // An inverter node opens its full view.
    bool OnLButtonDblClk(QPoint point) override;
    bool OnKeyDown(int key) override;
    void OnBeginLabelEdit(HTREEITEM item) override;
    bool OnEndLabelEdit(HTREEITEM item, const QString& text) override;

private:
    // With the document locked.
    void SortDevices();
    int CountDevices() const;
    void UpdateNodeStates();
    void UpdateDluIcons();
    int DluImage(const DluRecord& dlu) const;
    HTREEITEM InsertInverterNode(InvRecord* inv, HTREEITEM parent);
    InvRecord* FindInverterByNode(HTREEITEM node) const;
    DluRecord* FindDluByNode(HTREEITEM node) const;
    void InsertRoot();
    void EnableDluMenu();
    // The document when a DLU is current; else "Please select DLU first!" and null.
    CCorvantaDoc* DocumentWithDlu() const;
    // Focuses the tree and edits the label of the inverter's node, or else the DLU's.
    void EditAliasOf(CCorvantaDoc& doc, const InvRecord* inv, const DluRecord* dlu);

    // Popup items that need a current inverter are greyed without one.
    void OnUpdateNeedsInverter(CCmdUI* ui);
    void OnUpdateStartRecord(CCmdUI* ui);
    void OnUpdateStopRecord(CCmdUI* ui);
    void OnUpdateDisconnect(CCmdUI* ui);
    void OnUpdateRemoveDevice(CCmdUI* ui);

    CImageList m_ImageList;
    HTREEITEM m_hRoot = 0;
    int m_nDluCountBuilt = 0;
    int m_nDeviceCountBuilt = 0;
    InvRecord* m_pCurRecord = nullptr;
    DluRecord* m_pCurDlu = nullptr;
    std::string m_szTextBeforeEdit;
    HTREEITEM m_hEditNode = 0;
    int m_nLastLanguage = -1;
    bool m_bStarted = false;
};
