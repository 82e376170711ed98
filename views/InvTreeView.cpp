#include "views/InvTreeView.h"

#include <QEvent>
#include <QMouseEvent>
#include <algorithm>
#include <string_view>
#include <vector>

#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Shared.h"
#include "platform/Text.h"
#include "dialogs/InvCommands.h"
#include "res/ResourceIds.h"
#include "res/TreeIcons.h"
#include "views/PlantDocument.h"
#include "lang/LangText.h"
#include "uikit/CmdUI.h"
#include "uikit/FrameWnd.h"
#include "uikit/MessageBox.h"
#include "views/DeviceCommands.h"
#include "views/MainWindowRequests.h"
#include "views/InvFullView.h"

using platform::FieldText;
using platform::LoadShared;
using platform::StoreShared;

namespace {

// Child, visible, border, tab stop; buttons, lines, lines at root, label
// edits, no drag and drop, selection shown without the focus.
constexpr unsigned kTreeWindowStyle = 0x5081003F;
constexpr size_t kEditTextLimit = 79;
constexpr size_t kTextBeforeEditLimit = 59;
static_assert(sizeof(InvRecord::alias) == sizeof(DluRecord::alias));

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Sorts the records of a list among the length that hold one; empty length
// stay where they are, since a worker fills a DLU's list by its own index.
// Gives the number of records.
int SortList(InvRecord** list, int length)
{
    std::vector<int> used;
    std::vector<InvRecord*> records;
    for (int i = 0; i < length; ++i) {
        if (list[i]) {
            used.push_back(i);
            records.push_back(list[i]);
        }
    }
    std::stable_sort(records.begin(), records.end(), CInvTreeView::CompareDevices);
    for (size_t k = 0; k < used.size(); ++k)
        list[used[k]] = records[k];
    return static_cast<int>(records.size());
}

int DluSlots(const DluRecord& dlu)
{
    return std::clamp(LoadShared(dlu.inverterCount), 0, kMaxDluInverters);
}

int PortSlots(const CCorvantaDoc& doc, int port)
{
    return std::clamp(LoadShared(doc.portInverterCount[port]), 0, kMaxPortDevices);
}

int DluCount(const CCorvantaDoc& doc)
{
    return std::clamp(LoadShared(doc.dluCount), 0, kMaxDlus);
}

int InverterCount(const CCorvantaDoc& doc)
{
    return std::clamp(LoadShared(doc.inverterCount), 0, kMaxInverters);
}

// Runs f(list, length) on every inverter list that the tree shows: each
// DLU's, then each COM port's.
template <class Doc, class F>
void ForEachList(Doc& doc, F f)
{
    for (int d = 0; d < DluCount(doc); ++d)
        f(doc.dlus[d].inverters, DluSlots(doc.dlus[d]));
    for (int p = 0; p < kMaxComChannels; ++p)
        f(doc.portInverters[p], PortSlots(doc, p));
}

int StateImage(int linkState)
{
    return linkState == kLinkOnline ? CInvTreeView::kImageOnline : CInvTreeView::kImageOffline;
}

std::string ModelAndSerial(const InvRecord& inv)
{
    return std::string(FieldText(inv.model)) + "-" + std::string(FieldText(inv.serial));
}

// Stores an alias typed or cleared in the tree. The record changes and the
// tree is built under the lock; Melrix.ini is written after it is released,
// so that no worker waits for the disk.
void StoreAlias(CInvTreeView& view, CCorvantaDoc& doc, InvRecord* inv, DluRecord* dlu, std::string_view text)
{
    {
        auto lock = doc.Lock();
        platform::CopyLegacyField(inv ? inv->alias : dlu->alias, text);
        view.RebuildTree();
    }
    if (inv)
        doc.SaveDeviceSettings(inv);
    else
        doc.SaveDluAlias(dlu);
}

} // namespace

CInvTreeView::CInvTreeView()
{
    m_ImageList.Create(16, 16, 0, 5);
    for (unsigned id : {IDI_TREE_ROOT, IDI_INVERTER_ONLINE, IDI_DEVICE_OFFLINE, IDI_DLU_ONLINE})
        m_ImageList.Add(TreeIcon(id));
}

CInvTreeView::~CInvTreeView() = default;

CCorvantaDoc* CInvTreeView::GetDocument() const
{
    return CPlantDocument::PlantOf(this);
}

bool CInvTreeView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style = kTreeWindowStyle;
    return true;
}

void CInvTreeView::OnInitialUpdate()
{
    CTreeView::OnInitialUpdate();
    CCorvantaDoc* doc = GetDocument();
    // The workers start once, however often the frame updates its views.
    if (!doc || m_bStarted)
        return;
    m_bStarted = true;
    InsertRoot();
    RefreshTree();
    SetTimer(kRefreshTimer, kRefreshPeriod);
    SetTimer(kSelectionTimer, kSelectionPeriod);
    doc->StartPollingThreads();
    CView::GetDocument()->SetTitle("TARX");
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetWindowText(Q(GetLangStr_Main(EffectiveLanguage(*doc))));
}

void CInvTreeView::OnUpdate(CView* sender, unsigned hint)
{
    if (hint == CPlantDocument::kLanguageHint)
        CheckLanguage();
    CTreeView::OnUpdate(sender, hint);
}

void CInvTreeView::OnTimer(unsigned id)
{
    if (id == kRefreshTimer) {
        RefreshTree();
    } else if (id == kSelectionTimer) {
        SyncSelection();
        CheckLanguage();
    }
}

void CInvTreeView::InsertRoot()
{
    CTreeCtrl& tree = GetTreeCtrl();
    tree.DeleteAllItems();
    m_hRoot = tree.InsertItem(Q(GetLangStr_Root(EffectiveLanguage(*GetDocument()))));
    tree.SetImageList(&m_ImageList);
    tree.SetItemImage(m_hRoot, kImageRoot, kImageRoot);
}

std::string CInvTreeView::InverterLabel(const InvRecord& inv)
{
    if (inv.alias[0] != '\0')
        return std::string(FieldText(inv.alias));
    return ModelAndSerial(inv);
}

std::string CInvTreeView::DluLabel(const DluRecord& dlu)
{
    return std::string(dlu.alias[0] != '\0' ? FieldText(dlu.alias) : FieldText(dlu.serial));
}

bool CInvTreeView::CompareDevices(const InvRecord* a, const InvRecord* b)
{
    auto name = [](const InvRecord* r) { return r->alias[0] != '\0' ? FieldText(r->alias) : FieldText(r->serial); };
    const int byModel = FieldText(a->model).compare(FieldText(b->model));
    if (byModel != 0)
        return byModel < 0;
    return name(a).compare(name(b)) < 0;
}

void CInvTreeView::SortDevices()
{
    CCorvantaDoc& doc = *GetDocument();
    int total = 0;
    ForEachList(doc, [&total](InvRecord** list, int length) { total += SortList(list, length); });
    m_nDeviceCountBuilt = total;
    doc.treeNodeCount = total;
}

int CInvTreeView::CountDevices() const
{
    const CCorvantaDoc& doc = *GetDocument();
    int total = 0;
    ForEachList(doc, [&total](InvRecord* const* list, int length) {
        total += static_cast<int>(std::count_if(list, list + length, [](const InvRecord* r) { return r != nullptr; }));
    });
    return total;
}

void CInvTreeView::RefreshTree()
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return;
    auto lock = doc->Lock();
    if (DluCount(*doc) == m_nDluCountBuilt && CountDevices() == m_nDeviceCountBuilt) {
        UpdateNodeStates();
        UpdateDluIcons();
    } else {
        RebuildTree();
    }
}

int CInvTreeView::DluImage(const DluRecord& dlu) const
{
    const CCorvantaDoc& doc = *GetDocument();
    const int links = std::clamp(LoadShared(doc.tcpLinkCount), 0, kMaxTcpLinks);
    for (int l = 0; l < links; ++l) {
        const TcpLink& link = doc.tcpLinks[l];
        const DluRecord* linked = LoadShared(link.dlu);
        if (LoadShared(link.state) == kDluLoggedIn && linked && FieldText(linked->serial) == FieldText(dlu.serial))
            return kImageDluOnline;
    }
    return kImageOffline;
}

void CInvTreeView::UpdateNodeStates()
{
    CCorvantaDoc& doc = *GetDocument();
    CTreeCtrl& tree = GetTreeCtrl();
    HTREEITEM selected = tree.GetSelectedItem();
    auto visit = [&](InvRecord* inv) {
        if (!inv)
            return;
        if (inv->selected && inv->treeNode != selected && tree.SelectItem(inv->treeNode))
            selected = inv->treeNode;
        const int state = LoadShared(inv->linkState);
        if (state != inv->lastStateDrawn) {
            tree.SetItemImage(inv->treeNode, StateImage(state), StateImage(state));
            inv->lastStateDrawn = state;
        }
    };
    ForEachList(doc, [&visit](InvRecord** list, int length) { std::for_each(list, list + length, visit); });
}

void CInvTreeView::UpdateDluIcons()
{
    CCorvantaDoc& doc = *GetDocument();
    for (int d = 0; d < DluCount(doc); ++d) {
        const int image = DluImage(doc.dlus[d]);
        GetTreeCtrl().SetItemImage(doc.dlus[d].treeNode, image, image);
    }
}

HTREEITEM CInvTreeView::InsertInverterNode(InvRecord* inv, HTREEITEM parent)
{
    CTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM node = tree.InsertItem(Q(InverterLabel(*inv)), parent);
    inv->treeNode = node;
    tree.SelectSetFirstVisible(node);
    const int state = LoadShared(inv->linkState);
    tree.SetItemImage(node, StateImage(state), StateImage(state));
    if (inv->selected)
        tree.SelectItem(node);
    inv->lastStateDrawn = state;
    return node;
}

void CInvTreeView::RebuildTree()
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return;
    auto lock = doc->Lock();
    SortDevices();
    // Built out of sight: one layout and one scroll for the whole tree.
    GetTreeCtrl().SetRedraw(false);
    InsertRoot();
    // Nodes of the last build are gone; a record without a node this time keeps none.
    for (int i = 0; i < InverterCount(*doc); ++i)
        doc->inverters[i].treeNode = 0;
    const int dluCount = DluCount(*doc);
    for (int d = 0; d < dluCount; ++d)
        doc->dlus[d].treeNode = 0;

    m_nDluCountBuilt = dluCount;
    CTreeCtrl& tree = GetTreeCtrl();
    // A device whose model is not known yet gets no node, and is left out of
    // the count so that the next refresh builds again and picks it up.
    auto place = [&](InvRecord* inv, HTREEITEM parent) {
        if (!inv)
            return;
        if (inv->model[0] == '\0')
            --m_nDeviceCountBuilt;
        else
            InsertInverterNode(inv, parent);
    };
    for (int d = 0; d < dluCount; ++d) {
        DluRecord& dlu = doc->dlus[d];
        dlu.treeNode = tree.InsertItem(Q(DluLabel(dlu)), m_hRoot);
        const int image = DluImage(dlu);
        tree.SetItemImage(dlu.treeNode, image, image);
        EnableDluMenu();
        for (int i = 0; i < DluSlots(dlu); ++i)
            place(dlu.inverters[i], dlu.treeNode);
    }
    for (int p = 0; p < kMaxComChannels; ++p)
        for (int i = 0; i < PortSlots(*doc, p); ++i)
            place(doc->portInverters[p][i], m_hRoot);
    tree.Expand(m_hRoot);
    tree.SetRedraw(true);
}

void CInvTreeView::EnableDluMenu()
{
    if (CMainWindowRequests* mainWindow = CPlantDocument::MainWindowOf(this))
        mainWindow->EnableDluMenu(true);
}

void CInvTreeView::SyncSelection()
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return;
    std::vector<uint32_t> requests;
    {
        auto lock = doc->Lock();
        CTreeCtrl& tree = GetTreeCtrl();
        InvRecord* marked = nullptr;
        for (int i = 0; i < InverterCount(*doc); ++i) {
            InvRecord& inv = doc->inverters[i];
            if (inv.selected) {
                if (tree.GetSelectedItem() != inv.treeNode)
                    tree.SelectItem(inv.treeNode);
                marked = &inv;
            }
            if (const uint32_t request = LoadShared(inv.renameRequest)) {
                StoreShared(inv.renameRequest, 0);
                requests.push_back(request);
            }
        }
        m_pCurRecord = marked;
    }
    // Outside the lock: both may show a message box.
    for (uint32_t request : requests) {
        if (request == 1)
            StartAliasEdit();
        else if (request == 2)
            ClearAlias();
    }
}

void CInvTreeView::CheckLanguage()
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return;
    const int language = EffectiveLanguage(*doc);
    if (language == m_nLastLanguage)
        return;
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetWindowText(Q(GetLangStr_Main(language)));
    RebuildTree();
    m_nLastLanguage = language;
}

void CInvTreeView::StartAliasEdit()
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return;
    if (m_pCurRecord || m_pCurDlu) {
        EditAliasOf(*doc, m_pCurRecord, m_pCurDlu);
        return;
    }
    GetTreeCtrl().setFocus();
    MessageBox(Q(GetLangStr_SelectDluFirst(EffectiveLanguage(*doc))), QString());
}

void CInvTreeView::EditAliasOf(CCorvantaDoc& doc, const InvRecord* inv, const DluRecord* dlu)
{
    CTreeCtrl& tree = GetTreeCtrl();
    tree.setFocus();
    HTREEITEM node = 0;
    {
        auto lock = doc.Lock();
        node = inv ? inv->treeNode : dlu->treeNode;
    }
    // The start notification records the node and its text.
    tree.EditLabel(node);
}

void CInvTreeView::ClearAlias()
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return;
    GetTreeCtrl().setFocus();
    if (!m_pCurRecord && !m_pCurDlu) {
        MessageBox(Q(GetLangStr_SelectDluFirst(EffectiveLanguage(*doc))), QString());
        return;
    }
    StoreAlias(*this, *doc, m_pCurRecord, m_pCurDlu, "");
}

void CInvTreeView::OnBeginLabelEdit(HTREEITEM item)
{
    // Every edit, the control's own too, is matched against its own node and text.
    m_hEditNode = item;
    m_szTextBeforeEdit =
        std::string(platform::CutLegacy(GetTreeCtrl().GetItemText(item).toStdString(), kTextBeforeEditLimit));
}

InvRecord* CInvTreeView::FindInverterByNode(HTREEITEM node) const
{
    CCorvantaDoc& doc = *GetDocument();
    if (!node)
        return nullptr;
    for (int i = 0; i < InverterCount(doc); ++i)
        if (doc.inverters[i].treeNode == node)
            return &doc.inverters[i];
    return nullptr;
}

DluRecord* CInvTreeView::FindDluByNode(HTREEITEM node) const
{
    CCorvantaDoc& doc = *GetDocument();
    if (!node)
        return nullptr;
    for (int d = 0; d < DluCount(doc); ++d)
        if (doc.dlus[d].treeNode == node)
            return &doc.dlus[d];
    return nullptr;
}

bool CInvTreeView::IsDuplicateName(const std::string& text, const InvRecord* except) const
{
    const CCorvantaDoc& doc = *GetDocument();
    for (int i = 0; i < InverterCount(doc); ++i) {
        const InvRecord& inv = doc.inverters[i];
        if (&inv == except)
            continue;
        if (text == ModelAndSerial(inv) || (inv.alias[0] != '\0' && text == FieldText(inv.alias)))
            return true;
    }
    return false;
}

bool CInvTreeView::OnEndLabelEdit(HTREEITEM item, const QString& edited)
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return false;
    std::string text(platform::CutLegacy(edited.toStdString(), kEditTextLimit));
    // "name (Free...)": the name and the blanks before the '(' stay.
    const std::string freeText = GetLangStr_Free(EffectiveLanguage(*doc));
    const size_t at = freeText.empty() ? std::string::npos : text.find(freeText);
    if (at != std::string::npos) {
        for (size_t p = at; p > 1;) {
            if (text[--p] == '(') {
                text.resize(p);
                break;
            }
        }
    }

    InvRecord* inv = nullptr;
    DluRecord* dlu = nullptr;
    bool duplicate = false;
    {
        auto lock = doc->Lock();
        inv = FindInverterByNode(item);
        dlu = inv ? nullptr : FindDluByNode(item);
        duplicate = IsDuplicateName(text, inv);
    }
    // The root, or a node that a rebuild removed meanwhile.
    if (!inv && !dlu)
        return false;
    // An edit ended without a change stores nothing and says nothing, even
    // for a model-and-serial label longer than an alias may be.
    if (item == m_hEditNode && text == m_szTextBeforeEdit)
        return false;
    // A longer alias would be cut when stored, and then match no group member.
    if (platform::LegacySize(text) > kAliasBytes) {
        MessageBox(Q(GetLangStr_NameTooLong(EffectiveLanguage(*doc))), QString());
        return false;
    }
    if (duplicate) {
        MessageBox(Q(GetLangStr_DuplicatedName(EffectiveLanguage(*doc))), QString());
        return false;
    }

    StoreAlias(*this, *doc, inv, dlu, text);
    // The control keeps its text; the rebuild shows the stored alias.
    return false;
}

bool CInvTreeView::OnLButtonDown(QPoint point)
{
    CCorvantaDoc* doc = GetDocument();
    unsigned flags = 0;
    const HTREEITEM hit = GetTreeCtrl().HitTest(point, &flags);
    if (!doc || !hit || !(flags & TVHT_ONITEM))
        return true;
    auto lock = doc->Lock();
    InvRecord* previous = doc->currentInverter;
    InvRecord* inv = FindInverterByNode(hit);
    if (previous && previous != inv)
        previous->selected = 0;
    if (inv)
        inv->selected = 1;
    doc->currentInverter = inv;
    m_pCurDlu = FindDluByNode(hit);
    doc->currentDlu = m_pCurDlu;
    return true;
}

bool CInvTreeView::OnLButtonDblClk(QPoint)
{
    CCorvantaDoc* doc = GetDocument();
    const HTREEITEM node = GetTreeCtrl().GetSelectedItem();
    if (!doc || !node)
        return true;
    const InvRecord* inv = nullptr;
    {
        auto lock = doc->Lock();
        inv = FindInverterByNode(node);
    }
    // Opened without the lock: the dialog takes it on each refresh.
    if (inv)
        CInvFullView::Open(*doc, inv, this);
    return true;
}

bool CInvTreeView::OnKeyDown(int key)
{
    CCorvantaDoc* doc = GetDocument();
    if (!doc)
        return true;
    auto lock = doc->Lock();
    const int count = InverterCount(*doc);
    if (count == 0)
        return false;
    if (key != Qt::Key_Up && key != Qt::Key_Down)
        return true;
    int marked = -1;
    for (int i = 0; i < count && marked < 0; ++i)
        if (doc->inverters[i].selected)
            marked = i;
    InvRecord* previous = doc->currentInverter;
    InvRecord* next = nullptr;
    if (key == Qt::Key_Up) {
        if (marked < 0)
            return true;
        doc->inverters[marked].selected = 0;
        if (marked > 0)
            next = &doc->inverters[marked - 1];
    } else if (marked < 0) {
        next = &doc->inverters[0];
    } else if (marked == count - 1) {
        // The last record stays current.
        return true;
    } else {
        doc->inverters[marked].selected = 0;
        next = &doc->inverters[marked + 1];
    }
    if (next) {
        next->selected = 1;
        m_pCurRecord = next;
    }
    doc->currentInverter = next;
    if (previous && previous != next)
        previous->selected = 0;
    return true;
}

void CInvTreeView::OnSetParameters()
{
    if (CCorvantaDoc* doc = GetDocument())
        CInvCommands::SetParameters(*doc, this, [this](uintptr_t w, intptr_t l) { return OnParamWrite(w, l); });
}

void CInvTreeView::OnSetPowerFactor()
{
    if (CCorvantaDoc* doc = GetDocument())
        CInvCommands::SetPowerFactor(*doc, this);
}

void CInvTreeView::OnSetPowerLimit()
{
    if (CCorvantaDoc* doc = GetDocument())
        CInvCommands::SetPowerLimit(*doc, this);
}

void CInvTreeView::OnResetETotal()
{
    if (CCorvantaDoc* doc = GetDocument())
        CInvCommands::ResetTotals(*doc, this);
}

bool CInvTreeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GetTreeCtrl().viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            OnRButtonDown(mouse->position().toPoint());
            return true;
        }
    }
    return CTreeView::eventFilter(watched, event);
}

void CInvTreeView::OnRButtonDown(QPoint point)
{
    CDeviceCommands::ShowPopup(this, GetDocument(), GetTreeCtrl().viewport()->mapTo(this, point));
}

void CInvTreeView::OnUpdateNeedsInverter(CCmdUI* ui)
{
    CDeviceCommands::UpdateNeedsInverter(this, GetDocument(), ui);
}

void CInvTreeView::OnUpdateStartRecord(CCmdUI* ui)
{
    CDeviceCommands::UpdateRecord(GetDocument(), ui, true);
}

void CInvTreeView::OnUpdateStopRecord(CCmdUI* ui)
{
    CDeviceCommands::UpdateRecord(GetDocument(), ui, false);
}

void CInvTreeView::OnUpdateDisconnect(CCmdUI* ui)
{
    CDeviceCommands::UpdateOnline(GetDocument(), m_pCurRecord, ui);
}

void CInvTreeView::OnUpdateRemoveDevice(CCmdUI* ui)
{
    CDeviceCommands::UpdateCurrentOnline(GetDocument(), ui);
}

void CInvTreeView::OnSelectChannels()
{
    // The popup greys the item without a current inverter.
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::SelectChannels(*doc, this);
}

void CInvTreeView::OnStartRecord()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::SetRecording(*doc, true);
}

void CInvTreeView::OnStopRecord()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::SetRecording(*doc, false);
}

void CInvTreeView::OnRecordSetting()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::RecordSetting(*doc, this);
}

void CInvTreeView::OnDisconnect()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::Disconnect(*doc, CDeviceCommands::Caller::Tree);
}

void CInvTreeView::OnReconnect()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::Reconnect(*doc, CDeviceCommands::Caller::Tree);
}

void CInvTreeView::OnReregister()
{
    if (CCorvantaDoc* doc = GetDocument())
        CDeviceCommands::Reregister(*doc, CDeviceCommands::Caller::Tree);
}

void CInvTreeView::OnHistoryGraph()
{
    CCorvantaDoc* doc = GetDocument();
    if (doc && m_pCurRecord)
        CDeviceCommands::OpenHistoryGraph(*doc, CPlantDocument::MainWindowOf(this));
}

void CInvTreeView::OnAliasName()
{
    StartAliasEdit();
}

void CInvTreeView::OnSerialNo()
{
    ClearAlias();
}

void CInvTreeView::OnRenameAlias()
{
    // The main menu's items name an inverter; without one they do nothing.
    if (m_pCurRecord)
        StartAliasEdit();
}

void CInvTreeView::OnRenameSerial()
{
    if (m_pCurRecord)
        ClearAlias();
}

CCorvantaDoc* CInvTreeView::DocumentWithDlu() const
{
    CCorvantaDoc* doc = GetDocument();
    if (doc && !m_pCurDlu) {
        MessageBox(Q(GetLangStr_SelectDluFirst(EffectiveLanguage(*doc))), QString());
        return nullptr;
    }
    return doc;
}

void CInvTreeView::OnDluAliasName()
{
    if (CCorvantaDoc* doc = DocumentWithDlu())
        EditAliasOf(*doc, nullptr, m_pCurDlu);
}

void CInvTreeView::OnDluSerialNo()
{
    if (CCorvantaDoc* doc = DocumentWithDlu())
        StoreAlias(*this, *doc, nullptr, m_pCurDlu, "");
}

long CInvTreeView::OnParamWrite(uintptr_t wParam, intptr_t lParam)
{
    CCorvantaDoc* doc = GetDocument();
    return doc ? CInvCommands::QueueParamWrite(*doc, wParam, lParam) : 0;
}

const CommandMap* CInvTreeView::GetCommandMap() const
{
    static const CommandMap map(CTreeView::GetCommandMap(), {
        ON_COMMAND(ID_RMENU_SET_PARAMETERS, &CInvTreeView::OnSetParameters),
        ON_COMMAND(ID_SET_PARAMETERS, &CInvTreeView::OnSetParameters),
        ON_COMMAND(ID_RMENU_POWERFACTOR, &CInvTreeView::OnSetPowerFactor),
        ON_COMMAND(ID_RMENU_POWERLIMIT, &CInvTreeView::OnSetPowerLimit),
        ON_COMMAND(ID_RMENU_RESET_ETOTAL, &CInvTreeView::OnResetETotal),
        ON_COMMAND(ID_RESET_ETOTAL, &CInvTreeView::OnResetETotal),
        ON_COMMAND(ID_RMENU_SELECT_CHANNELS, &CInvTreeView::OnSelectChannels),
        ON_COMMAND(ID_RMENU_START_RECORD, &CInvTreeView::OnStartRecord),
        ON_COMMAND(ID_RMENU_STOP_RECORD, &CInvTreeView::OnStopRecord),
        ON_COMMAND(ID_RECORD_SETTING, &CInvTreeView::OnRecordSetting),
        ON_COMMAND(ID_RMENU_RECORD_TIME, &CInvTreeView::OnRecordSetting),
        ON_COMMAND(ID_RMENU_DISCONNECT, &CInvTreeView::OnDisconnect),
        ON_COMMAND(ID_RMENU_RECONNECT, &CInvTreeView::OnReconnect),
        ON_COMMAND(ID_RMENU_REREGISTER, &CInvTreeView::OnReregister),
        ON_COMMAND(ID_RMENU_HISTORY_GRAPH, &CInvTreeView::OnHistoryGraph),
        ON_COMMAND(ID_RMENU_ALIAS, &CInvTreeView::OnAliasName),
        ON_COMMAND(ID_RMENU_SERIAL, &CInvTreeView::OnSerialNo),
        ON_COMMAND(ID_RENAME_ALIAS, &CInvTreeView::OnRenameAlias),
        ON_COMMAND(ID_RENAME_SERIAL, &CInvTreeView::OnRenameSerial),
        ON_COMMAND(ID_DLU_RENAME_ALIAS, &CInvTreeView::OnDluAliasName),
        ON_COMMAND(ID_DLU_RENAME_SERIAL, &CInvTreeView::OnDluSerialNo),
        ON_UPDATE_COMMAND_UI(ID_RMENU_SELECT_CHANNELS, &CInvTreeView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_SET_PARAMETERS, &CInvTreeView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_HISTORY_GRAPH, &CInvTreeView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_RECORD_TIME, &CInvTreeView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_RESET_ETOTAL, &CInvTreeView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_POWERFACTOR, &CInvTreeView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_POWERLIMIT, &CInvTreeView::OnUpdateNeedsInverter),
        ON_UPDATE_COMMAND_UI(ID_RMENU_START_RECORD, &CInvTreeView::OnUpdateStartRecord),
        ON_UPDATE_COMMAND_UI(ID_RMENU_STOP_RECORD, &CInvTreeView::OnUpdateStopRecord),
        ON_UPDATE_COMMAND_UI(ID_RMENU_DISCONNECT, &CInvTreeView::OnUpdateDisconnect),
        ON_UPDATE_COMMAND_UI(ID_DISCONNECT_DEVICE, &CInvTreeView::OnUpdateRemoveDevice),
    });
    return &map;
}
