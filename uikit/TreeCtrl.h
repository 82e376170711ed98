#pragma once
#include <QPointer>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class CImageList;
#include <QLineEdit>

// A node of a tree control: an id that stays unique for the control's life,
// so a handle kept past a DeleteAllItems finds nothing instead of a stranger.
using HTREEITEM = intptr_t;
constexpr HTREEITEM TVI_ROOT = -0x10000;

// Tree styles, with the window system's values.
enum : unsigned {
    TVS_HASBUTTONS = 0x0001,
    TVS_HASLINES = 0x0002,
    TVS_LINESATROOT = 0x0004,
    TVS_EDITLABELS = 0x0008,
    TVS_DISABLEDRAGDROP = 0x0010,
    TVS_SHOWSELALWAYS = 0x0020,
};

// Where a point lies, as HitTest reports it.
enum : unsigned {
    TVHT_NOWHERE = 0x0001,
    TVHT_ONITEMICON = 0x0002,
    TVHT_ONITEMLABEL = 0x0004,
    TVHT_ONITEMINDENT = 0x0008,
    TVHT_ONITEMRIGHT = 0x0020,
    TVHT_ONITEMSTATEICON = 0x0040,
    TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON,
};

// A tree control addressed as the window system's is: nodes by handle, icons
// by index into an image list, labels edited in place with a notification at
// the start and the end. Points are in the coordinates of its viewport.
class CTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CTreeCtrl(QWidget* parent = nullptr);
    ~CTreeCtrl() override;

    void SetStyle(unsigned treeStyle);

    // With redraw off the control neither lays out nor paints: top nodes
    // inserted meanwhile join it in one step when redraw comes back on, and
    // the selection, the opened nodes and the scroll asked for meanwhile are
    // applied then, so that a build of many nodes costs one layout. Calls nest.
    void SetRedraw(bool redraw);
    unsigned GetStyle() const { return m_style; }

    // The list is not owned; it must outlive its use by the control.
    void SetImageList(const CImageList* list);

    // A new node as the last child of parent (TVI_ROOT: a top node); 0 when
    // parent is not a node.
    HTREEITEM InsertItem(const QString& text, HTREEITEM parent = TVI_ROOT);
    void DeleteAllItems();
    bool ItemExists(HTREEITEM item) const { return Item(item) != nullptr; }

    QString GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const QString& text);
    bool SetItemImage(HTREEITEM item, int image, int selectedImage);
    // -1 for a node without an image or no node.
    int GetItemImage(HTREEITEM item) const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    HTREEITEM GetSelectedItem() const;

    // Makes the node the selected one, opening its parents.
    bool SelectItem(HTREEITEM item);
    // Shows the node at the top where the tree can scroll so far, opening its parents.
    bool SelectSetFirstVisible(HTREEITEM item);
    void Expand(HTREEITEM item);

    // The node under point and what part of it; 0 with TVHT_NOWHERE when none.
    HTREEITEM HitTest(QPoint point, unsigned* flags = nullptr) const;
    // The node's row, or with textOnly its icon and label; false when it is
    // not shown.
    bool GetItemRect(HTREEITEM item, QRect* rect, bool textOnly) const;

    // Starts editing the label in place; the edit control, or null.
    QLineEdit* EditLabel(HTREEITEM item);
    QLineEdit* GetEditControl() const { return m_editor; }

    // Notifications of a label edit, started by EditLabel or by the user:
    // the start, and the end with the edit control's text, which comes from
    // the event loop once the edit control has closed. The end handler
    // returns whether the node takes the text. An edit cancelled with Escape
    // has no end.
    std::function<void(HTREEITEM)> onBeginLabelEdit;
    std::function<bool(HTREEITEM, const QString&)> onEndLabelEdit;

protected:
    // With TVS_HASLINES, dotted lines join each node to its parent and its siblings.
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    class LabelDelegate;
    friend class LabelDelegate;

    QTreeWidgetItem* Item(HTREEITEM item) const;
    HTREEITEM Handle(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* TopItem(int index) const;
    int TopIndex(QTreeWidgetItem* item) const;
    bool Batching() const { return m_redrawOff > 0; }
    // Widens or narrows the column to the widest label shown.
    void FitColumn();
    void ApplyIcon(QTreeWidgetItem* item);
    void EndLabelEdit(HTREEITEM item, const QString& text);
    void ShowParents(QTreeWidgetItem* item);
    // Icon and label of a node; false when it is not shown.
    bool PartRects(QTreeWidgetItem* item, QRect* icon, QRect* label) const;

    unsigned m_style = 0;
    const CImageList* m_images = nullptr;
    // Icons made from the list, by normal and selected image.
    std::map<std::pair<int, int>, QIcon> m_icons;
    int m_redrawOff = 0;
    // While redraw is off: top nodes not yet in the widget, and what to do
    // once they are.
    std::vector<QTreeWidgetItem*> m_detached;
    std::vector<HTREEITEM> m_toOpen;
    HTREEITEM m_toSelect = 0;
    HTREEITEM m_toShowFirst = 0;
    HTREEITEM m_nextHandle = 1;
    std::unordered_map<HTREEITEM, QTreeWidgetItem*> m_items;
    LabelDelegate* m_delegate;
    QPointer<QLineEdit> m_editor;
};
