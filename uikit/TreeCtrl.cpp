#include "uikit/TreeCtrl.h"

#include <algorithm>

#include <QHeaderView>
#include <QPainter>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "uikit/ImageList.h"

namespace {
const int kHandleRole = Qt::UserRole + 1;
const int kImageRole = Qt::UserRole + 2;
const int kSelectedImageRole = Qt::UserRole + 3;
} // namespace

// Reports the start and end of a label edit to the control, and lets the end
// handler decide whether the node takes the text.
class CTreeCtrl::LabelDelegate : public QStyledItemDelegate {
public:
    explicit LabelDelegate(CTreeCtrl* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_tree->m_editor = qobject_cast<QLineEdit*>(editor);
        if (m_tree->onBeginLabelEdit)
            m_tree->onBeginLabelEdit(m_tree->Handle(m_tree->itemFromIndex(index)));
        return editor;
    }

    // The end is reported once the edit is over, outside the item view's own
    // handling, so the handler may rebuild the whole tree.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        const HTREEITEM item = m_tree->Handle(m_tree->itemFromIndex(index));
        if (!edit || !item)
            return;
        QMetaObject::invokeMethod(
            m_tree, [tree = m_tree, item, text = edit->text()] { tree->EndLabelEdit(item, text); },
            Qt::QueuedConnection);
    }

    void Option(QStyleOptionViewItem* option, const QModelIndex& index) const { initStyleOption(option, index); }

private:
    CTreeCtrl* m_tree;
};

CTreeCtrl::CTreeCtrl(QWidget* parent) : QTreeWidget(parent), m_delegate(new LabelDelegate(this))
{
    setColumnCount(1);
    setHeaderHidden(true);
    // Long labels widen the tree, which scrolls sideways, rather than being
    // cut. The column is fitted when labels or opened nodes change, not on
    // every changed icon, which would measure every label again.
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::expanded, this, &CTreeCtrl::FitColumn);
    connect(this, &QTreeView::collapsed, this, &CTreeCtrl::FitColumn);
    setTextElideMode(Qt::ElideNone);
    // Every row is one line beside an icon of the list's size, so the height
    // of one row serves for all and a layout measures no other text.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(m_delegate);
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, [this] { m_editor = nullptr; });
    SetStyle(0);
}

CTreeCtrl::~CTreeCtrl()
{
    qDeleteAll(m_detached);
}

void CTreeCtrl::SetStyle(unsigned treeStyle)
{
    m_style = treeStyle;
    setRootIsDecorated(treeStyle & TVS_LINESATROOT);
    setItemsExpandable(treeStyle & TVS_HASBUTTONS);
    setEditTriggers(treeStyle & TVS_EDITLABELS ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                                               : QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    QPalette pal = palette();
    const QPalette app;
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role,
                     treeStyle & TVS_SHOWSELALWAYS ? app.color(QPalette::Active, role) : app.color(QPalette::Inactive, role));
    setPalette(pal);
}

void CTreeCtrl::SetRedraw(bool redraw)
{
    if (!redraw) {
        if (m_redrawOff++ == 0)
            setUpdatesEnabled(false);
        return;
    }
    if (m_redrawOff == 0)
        return;
    if (m_redrawOff > 1) {
        --m_redrawOff;
        return;
    }
    // Nodes join and open while redraw is still off, so that the column is fitted once.
    if (!m_detached.empty()) {
        addTopLevelItems(QList<QTreeWidgetItem*>(m_detached.begin(), m_detached.end()));
        m_detached.clear();
    }
    for (HTREEITEM node : std::exchange(m_toOpen, {}))
        if (QTreeWidgetItem* it = Item(node))
            it->setExpanded(true);
    m_redrawOff = 0;
    FitColumn();
    // The selection first: moving it scrolls to it, and the last scroll asked for wins.
    if (const HTREEITEM node = std::exchange(m_toSelect, 0))
        SelectItem(node);
    if (const HTREEITEM node = std::exchange(m_toShowFirst, 0))
        SelectSetFirstVisible(node);
    setUpdatesEnabled(true);
}

void CTreeCtrl::SetImageList(const CImageList* list)
{
    m_images = list;
    m_icons.clear();
    if (list)
        setIconSize(list->GetImageSize());
    for (const auto& [handle, item] : m_items)
        ApplyIcon(item);
    FitColumn();
}

void CTreeCtrl::FitColumn()
{
    if (!Batching())
        resizeColumnToContents(0);
}

QTreeWidgetItem* CTreeCtrl::Item(HTREEITEM item) const
{
    auto it = m_items.find(item);
    return it == m_items.end() ? nullptr : it->second;
}

HTREEITEM CTreeCtrl::Handle(const QTreeWidgetItem* item) const
{
    return item ? item->data(0, kHandleRole).value<qintptr>() : 0;
}

HTREEITEM CTreeCtrl::InsertItem(const QString& text, HTREEITEM parent)
{
    QTreeWidgetItem* parentItem = nullptr;
    if (parent != TVI_ROOT && !(parentItem = Item(parent)))
        return 0;
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    const HTREEITEM handle = m_nextHandle++;
    item->setData(0, kHandleRole, QVariant::fromValue<qintptr>(handle));
    item->setData(0, kImageRole, -1);
    item->setData(0, kSelectedImageRole, -1);
    if (parentItem)
        parentItem->addChild(item);
    else if (Batching())
        m_detached.push_back(item);
    else
        addTopLevelItem(item);
    m_items.emplace(handle, item);
    if (!parentItem || parentItem->isExpanded())
        FitColumn();
    return handle;
}

void CTreeCtrl::DeleteAllItems()
{
    m_items.clear();
    qDeleteAll(m_detached);
    m_detached.clear();
    m_toOpen.clear();
    m_toSelect = m_toShowFirst = 0;
    clear();
    FitColumn();
}

QTreeWidgetItem* CTreeCtrl::TopItem(int index) const
{
    const int shown = topLevelItemCount();
    if (index < shown)
        return topLevelItem(index);
    index -= shown;
    return index < static_cast<int>(m_detached.size()) ? m_detached[static_cast<size_t>(index)] : nullptr;
}

int CTreeCtrl::TopIndex(QTreeWidgetItem* item) const
{
    const int shown = indexOfTopLevelItem(item);
    if (shown >= 0)
        return shown;
    auto it = std::find(m_detached.begin(), m_detached.end(), item);
    return it == m_detached.end() ? -1 : topLevelItemCount() + static_cast<int>(it - m_detached.begin());
}

QString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    const QTreeWidgetItem* it = Item(item);
    return it ? it->text(0) : QString();
}

bool CTreeCtrl::SetItemText(HTREEITEM item, const QString& text)
{
    QTreeWidgetItem* it = Item(item);
    if (!it)
        return false;
    it->setText(0, text);
    FitColumn();
    return true;
}

bool CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    QTreeWidgetItem* it = Item(item);
    if (!it)
        return false;
    // An unchanged icon is left alone: a new one would lay out and paint the row again.
    if (it->data(0, kImageRole).toInt() == image && it->data(0, kSelectedImageRole).toInt() == selectedImage)
        return true;
    it->setData(0, kImageRole, image);
    it->setData(0, kSelectedImageRole, selectedImage);
    const bool hadIcon = !it->icon(0).isNull();
    ApplyIcon(it);
    // Only a row that gains or loses its icon changes width.
    if (hadIcon == it->icon(0).isNull())
        FitColumn();
    return true;
}

int CTreeCtrl::GetItemImage(HTREEITEM item) const
{
    const QTreeWidgetItem* it = Item(item);
    return it ? it->data(0, kImageRole).toInt() : -1;
}

void CTreeCtrl::ApplyIcon(QTreeWidgetItem* item)
{
    if (!m_images) {
        item->setIcon(0, QIcon());
        return;
    }
    const int normalImage = item->data(0, kImageRole).toInt();
    const int selectedImage = item->data(0, kSelectedImageRole).toInt();
    auto [cached, made] = m_icons.try_emplace({normalImage, selectedImage});
    if (made) {
        const QSize size = m_images->GetImageSize();
        const QIcon normal = m_images->GetIcon(normalImage);
        const QIcon selected = m_images->GetIcon(selectedImage);
        if (!normal.isNull())
            cached->second.addPixmap(normal.pixmap(size), QIcon::Normal);
        if (!selected.isNull())
            cached->second.addPixmap(selected.pixmap(size), QIcon::Selected);
    }
    item->setIcon(0, cached->second);
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return Handle(TopItem(0));
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const
{
    const QTreeWidgetItem* it = Item(item);
    return it ? Handle(it->child(0)) : 0;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const
{
    QTreeWidgetItem* it = Item(item);
    if (!it)
        return 0;
    if (QTreeWidgetItem* parent = it->parent())
        return Handle(parent->child(parent->indexOfChild(it) + 1));
    const int index = TopIndex(it);
    return index < 0 ? 0 : Handle(TopItem(index + 1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const
{
    const QTreeWidgetItem* it = Item(item);
    return it ? Handle(it->parent()) : 0;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    if (Batching() && m_toSelect)
        return m_toSelect;
    return Handle(currentItem());
}

void CTreeCtrl::ShowParents(QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        Expand(Handle(p));
}

bool CTreeCtrl::SelectItem(HTREEITEM item)
{
    QTreeWidgetItem* it = Item(item);
    if (!it)
        return false;
    ShowParents(it);
    if (Batching())
        m_toSelect = item;
    else
        setCurrentItem(it);
    return true;
}

bool CTreeCtrl::SelectSetFirstVisible(HTREEITEM item)
{
    QTreeWidgetItem* it = Item(item);
    if (!it)
        return false;
    ShowParents(it);
    if (Batching())
        m_toShowFirst = item;
    else
        scrollToItem(it, QAbstractItemView::PositionAtTop);
    return true;
}

void CTreeCtrl::Expand(HTREEITEM item)
{
    QTreeWidgetItem* it = Item(item);
    if (!it)
        return;
    // A node outside the widget cannot open yet.
    if (!Batching())
        it->setExpanded(true);
    else if (m_toOpen.empty() || m_toOpen.back() != item)
        m_toOpen.push_back(item);
}

bool CTreeCtrl::PartRects(QTreeWidgetItem* item, QRect* icon, QRect* label) const
{
    const QModelIndex index = indexFromItem(item);
    const QRect cell = visualRect(index);
    if (!index.isValid() || cell.isEmpty())
        return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = cell;
    m_delegate->Option(&option, index);
    const QStyle* s = style();
    *icon = s->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    QRect text = s->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    // The text cell runs to the edge; the label is only as wide as its text.
    const int margin = s->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, this) + 1;
    text.setWidth(std::min(text.width(), option.fontMetrics.horizontalAdvance(option.text) + 2 * margin));
    *label = text;
    return true;
}

HTREEITEM CTreeCtrl::HitTest(QPoint point, unsigned* flags) const
{
    unsigned where = TVHT_NOWHERE;
    // Right of the column the row still counts.
    QTreeWidgetItem* item = itemAt(QPoint(0, point.y()));
    QRect icon, label;
    if (item && PartRects(item, &icon, &label)) {
        if (!icon.isEmpty() && icon.contains(point))
            where = TVHT_ONITEMICON;
        else if (label.contains(point))
            where = TVHT_ONITEMLABEL;
        else if (point.x() < (icon.isEmpty() ? label.left() : icon.left()))
            where = TVHT_ONITEMINDENT;
        else
            where = TVHT_ONITEMRIGHT;
    } else {
        item = nullptr;
    }
    if (flags)
        *flags = where;
    return Handle(item);
}

bool CTreeCtrl::GetItemRect(HTREEITEM item, QRect* rect, bool textOnly) const
{
    QTreeWidgetItem* it = Item(item);
    QRect icon, label;
    if (!it || !rect || !PartRects(it, &icon, &label))
        return false;
    if (textOnly)
        *rect = label;
    else
        *rect = QRect(0, visualItemRect(it).top(), viewport()->width(), visualItemRect(it).height());
    return true;
}

void CTreeCtrl::EndLabelEdit(HTREEITEM item, const QString& text)
{
    const bool take = !onEndLabelEdit || onEndLabelEdit(item, text);
    if (take)
        SetItemText(item, text);
}

QLineEdit* CTreeCtrl::EditLabel(HTREEITEM item)
{
    QTreeWidgetItem* it = Item(item);
    if (!it)
        return nullptr;
    setFocus();
    editItem(it, 0);
    return m_editor;
}

void CTreeCtrl::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const int indent = indentation();
    if ((m_style & TVS_HASLINES) && indent > 0) {
        painter->save();
        QPen pen(palette().color(QPalette::Mid));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        const int middle = rect.center().y();
        // The node's own column is the last of the branch area; a top node
        // has one only with TVS_LINESATROOT.
        int left = rect.right() + 1 - indent;
        if (left >= rect.left()) {
            const int x = left + indent / 2;
            const bool first = !index.parent().isValid() && index.row() == 0;
            const bool more = index.sibling(index.row() + 1, 0).isValid();
            painter->drawLine(x, first ? middle : rect.top(), x, more ? rect.bottom() : middle);
            painter->drawLine(x, middle, left + indent - 2, middle);
        }
        // A line passes through each parent's column while that parent has siblings below.
        for (QModelIndex up = index.parent(); up.isValid() && (left -= indent) >= rect.left(); up = up.parent())
            if (up.sibling(up.row() + 1, 0).isValid())
                painter->drawLine(left + indent / 2, rect.top(), left + indent / 2, rect.bottom());
        painter->restore();
    }
    QTreeView::drawBranches(painter, rect, index);
}
