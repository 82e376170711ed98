#include "uikit/DialogHost.h"

#include <QApplication>
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "uikit/Dialog.h"
#include "uikit/DialogFit.h"
#include "uikit/TextFit.h"
#include "uikit/Wnd.h"

namespace {

// Up and down arrows without a buddy: each press reports a position change
// (-1 up, +1 down), as do the arrow keys while it has the focus.
class SpinArrows : public QWidget {
public:
    explicit SpinArrows(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::TabFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int delta : {-1, +1}) {
            auto* b = new QToolButton(this);
            b->setArrowType(delta < 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setAutoRepeat(true);
            b->setFocusPolicy(Qt::NoFocus);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            connect(b, &QToolButton::clicked, this, [this, delta] { Report(delta); });
            layout->addWidget(b);
        }
    }
    std::function<void(int)> onDelta;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)
            Report(e->key() == Qt::Key_Up ? -1 : +1);
        else
            QWidget::keyPressEvent(e);
    }

private:
    void Report(int delta)
    {
        if (onDelta)
            onDelta(delta);
    }
};

// The rows of a report-style list, read straight from the dialog's state.
class ReportModel : public QAbstractTableModel {
public:
    ReportModel(const CDialog::Item& item, QObject* parent) : QAbstractTableModel(parent), m_item(item) {}

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : m_item.RowCount();
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(m_item.columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_item.RowCount() || index.column() >= int(m_item.columns.size()))
            return {};
        if (role == Qt::DisplayRole)
            return m_item.CellText(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return int(Alignment(index.column()));
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= int(m_item.columns.size()))
            return {};
        if (role == Qt::DisplayRole)
            return m_item.columns[size_t(section)].title;
        if (role == Qt::TextAlignmentRole)
            return int(Alignment(section));
        return {};
    }
    void Reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    Qt::Alignment Alignment(int column) const
    {
        return (m_item.columns[size_t(column)].alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    const CDialog::Item& m_item;
};

// Four octet fields with dots between them. Its text is the fields joined
// by dots, so an empty field leaves a text that is no dotted address.
class IpAddressEdit : public QWidget {
public:
    explicit IpAddressEdit(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 0, 2, 0);
        layout->setSpacing(0);
        for (int n = 0; n < 4; ++n) {
            if (n > 0) {
                auto* dot = new QLabel(QStringLiteral("."), this);
                dot->setAlignment(Qt::AlignCenter);
                layout->addWidget(dot);
            }
            auto* field = new QLineEdit(this);
            field->setFrame(false);
            field->setAlignment(Qt::AlignCenter);
            field->setMaxLength(3);
            field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), field));
            connect(field, &QLineEdit::textEdited, this, [this, n](const QString& text) { Edited(n, text); });
            layout->addWidget(field, 1);
            m_fields[n] = field;
        }
        setFocusProxy(m_fields[0]);
    }
    std::function<void(const QString&)> onEdit;

    QString Text() const
    {
        QStringList parts;
        for (const QLineEdit* f : m_fields)
            parts.append(f->text());
        return parts.join(QLatin1Char('.'));
    }
    void SetText(const QString& text)
    {
        if (text == Text())
            return;
        const QStringList parts = text.split(QLatin1Char('.'));
        for (int n = 0; n < 4; ++n)
            m_fields[n]->setText(n < parts.size() ? parts[n] : QString());
    }

private:
    void Edited(int n, QString text)
    {
        // An octet stays within 0 to 255, as the window system's control keeps it.
        if (text.toInt() > 255) {
            text = QStringLiteral("255");
            m_fields[n]->setText(text);
        }
        if (text.size() == 3 && n < 3)
            m_fields[n + 1]->setFocus();
        if (onEdit)
            onEdit(Text());
    }

    QLineEdit* m_fields[4] = {};
};

// A sunken box that draws its picture where the dialog places it.
class PictureBox : public QFrame {
public:
    explicit PictureBox(QWidget* parent) : QFrame(parent)
    {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    void SetPicture(const QImage& picture)
    {
        m_picture = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        if (m_picture.isNull())
            return;
        const QRect box = contentsRect();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect at = place ? place(box.size(), m_picture.size()) : QRect(QPoint(), box.size());
        painter.drawImage(at.translated(box.topLeft()), m_picture);
    }

public:
    std::function<QRect(QSize box, QSize picture)> place;

private:
    QImage m_picture;
};

// Rounds to the nearest integer, halves away from zero, as the window system's MulDiv.
int MulDiv(int a, int b, int c)
{
    const long long p = (long long)a * b;
    return int((p < 0 ? p - c / 2 : p + c / 2) / c);
}

// Refills a list only when its strings changed, so that a refresh keeps the
// user's scroll position.
template <class List, class TextAt>
void SetStrings(List* list, const QStringList& strings, TextAt textAt)
{
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown.append(textAt(i));
    if (shown != strings) {
        list->clear();
        list->addItems(strings);
    }
}

} // namespace

QRect DialogHost::DialogUnitsToPixels(const QFont& font, const QRect& units)
{
    const QFontMetrics fm(font);
    const int baseX = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    const int baseY = fm.height();
    return QRect(MulDiv(units.x(), baseX, 4), MulDiv(units.y(), baseY, 8), MulDiv(units.width(), baseX, 4),
                 MulDiv(units.height(), baseY, 8));
}

QWidget* DialogHost::CreateControl(const DialogControl& c, const QFont& font, QWidget* parent)
{
    QWidget* w = nullptr;
    switch (c.kind) {
    case ControlKind::Static: {
        auto* label = new QLabel(c.text, parent);
        const Qt::Alignment h = (c.style & SS_CENTER) ? Qt::AlignHCenter
                                : (c.style & SS_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
        label->setAlignment(h | Qt::AlignTop);
        label->setWordWrap(true);
        w = label;
        break;
    }
    case ControlKind::Edit: {
        if (c.style & ES_MULTILINE) {
            auto* box = new QPlainTextEdit(parent);
            box->setReadOnly(c.style & ES_READONLY);
            w = box;
            break;
        }
        auto* edit = new QLineEdit(c.text, parent);
        if (c.style & ES_PASSWORD)
            edit->setEchoMode(QLineEdit::Password);
        if (c.style & ES_READONLY)
            edit->setReadOnly(true);
        if (c.style & ES_NUMBER)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
        w = edit;
        break;
    }
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(c.text, parent);
        // Enter is the dialog's to handle, not the buttons'.
        button->setAutoDefault(false);
        button->setDefault(c.kind == ControlKind::DefPushButton);
        w = button;
        break;
    }
    case ControlKind::CheckBox: w = new QCheckBox(c.text, parent); break;
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(c.text, parent);
        radio->setAutoExclusive(false);  // the dialog keeps the groups
        w = radio;
        break;
    }
    case ControlKind::GroupBox: w = new QGroupBox(c.text, parent); break;
    case ControlKind::ListBox: w = new QListWidget(parent); break;
    case ControlKind::ComboBox:
    case ControlKind::DropList: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(c.kind == ControlKind::ComboBox);
        w = combo;
        break;
    }
    case ControlKind::Spin: w = new SpinArrows(parent); break;
    case ControlKind::Progress: {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        w = bar;
        break;
    }
    case ControlKind::DateTimePicker: {
        auto* picker = new QDateTimeEdit(parent);
        picker->setCalendarPopup(true);
        picker->setAlignment(Qt::AlignRight);
        w = picker;
        break;
    }
    case ControlKind::ListView: {
        auto* view = new QTreeView(parent);
        view->setRootIsDecorated(false);
        view->setUniformRowHeights(true);
        view->setItemsExpandable(false);
        view->setAllColumnsShowFocus(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->header()->setStretchLastSection(false);
        view->header()->setSectionsMovable(false);
        w = view;
        break;
    }
    case ControlKind::IpAddress: w = new IpAddressEdit(parent); break;
    case ControlKind::Picture: w = new PictureBox(parent); break;
    }
    CWnd::SetDlgCtrlID(w, c.id);
    w->setFont(font);
    QRect r = DialogUnitsToPixels(font, QRect(c.x, c.y, c.cx, c.cy));
    // A combo box's template height is that of its open list.
    if (c.kind == ControlKind::ComboBox || c.kind == ControlKind::DropList)
        r.setHeight(std::min(r.height(), w->sizeHint().height()));
    w->setGeometry(r);
    return w;
}

DialogHost::DialogHost(CDialog& dialog, QWidget* parent) : QDialog(parent), m_dialog(dialog)
{
    const DialogTemplate& t = dialog.GetTemplate();
    QFont font(t.fontName);
    font.setPointSize(t.pointSize);
    setFont(font);
    for (const CDialog::Item& item : dialog.GetItems()) {
        QWidget* w = CreateControl(item.control, font, this);
        if (auto* view = qobject_cast<QTreeView*>(w))
            view->setModel(new ReportModel(item, view));
        m_widgets.push_back(w);
    }
    setFixedSize(FitInto(DialogUnitsToPixels(font, QRect(0, 0, t.cx, t.cy)).size(), DialogFit::ScreenRoom(parent)));
    for (int i = 0; i < int(m_widgets.size()); ++i) {
        Push(i);
        Connect(i);
    }
    PushCaption();
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        const int i = IndexOfWidget(now);
        if (i >= 0)
            m_dialog.m_focusId = m_dialog.m_items[size_t(i)].control.id;
    });
}

QSize DialogHost::FitInto(const QSize& client, const QSize& room)
{
    if (client.width() <= room.width() && client.height() <= room.height())
        return client;
    const int line = fontMetrics().height();
    std::vector<DialogFit::Box> boxes;
    for (size_t i = 0; i < m_widgets.size(); ++i) {
        const QWidget* w = m_widgets[i];
        const DialogControl& c = m_dialog.m_items[i].control;
        DialogFit::Box box{w->geometry(), w->size()};
        const bool multiline = c.kind == ControlKind::Edit && (c.style & ES_MULTILINE);
        if (c.kind == ControlKind::ListView || c.kind == ControlKind::ListBox || multiline) {
            box.stretches = true;
            box.least = box.least.boundedTo(QSize(8 * line, 4 * line));
        } else if (c.kind == ControlKind::Static) {
            box.least.setWidth(std::min(w->width(), w->fontMetrics().horizontalAdvance(c.text) + 2));
        } else if (c.kind == ControlKind::GroupBox) {
            box.least = box.least.boundedTo(QSize(w->fontMetrics().horizontalAdvance(c.text) + 2 * line, 2 * line));
        }
        boxes.push_back(box);
    }
    const QSize reached = DialogFit::Shrink(boxes, client, room);
    for (size_t i = 0; i < m_widgets.size(); ++i)
        m_widgets[i]->setGeometry(boxes[i].rect);
    if (reached.width() <= room.width() && reached.height() <= room.height())
        return reached;
    // Nothing gives way: the controls keep their places and scroll.
    auto* content = new QWidget;
    content->setFixedSize(reached);
    for (QWidget* w : m_widgets)
        w->setParent(content);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    QSize size = reached;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (reached.width() > room.width())
        size.rheight() += bar;
    if (reached.height() > room.height())
        size.rwidth() += bar;
    return size.boundedTo(room);
}

DialogHost::~DialogHost()
{
    // The controls go after this part of the window, moving the focus as they go.
    disconnect(m_focusWatch);
}

int DialogHost::IndexOfWidget(const QWidget* w) const
{
    for (; w && w != this; w = w->parentWidget())
        for (int i = 0; i < int(m_widgets.size()); ++i)
            if (m_widgets[size_t(i)] == w)
                return i;
    return -1;
}

void DialogHost::Connect(int index)
{
    QWidget* w = m_widgets[size_t(index)];
    // Input goes back by position, so controls that share an id stay apart.
    auto item = [this, index]() -> CDialog::Item& { return m_dialog.m_items[size_t(index)]; };
    const unsigned id = item().control.id;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) { m_dialog.TypeText(id, text); });
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        if (!box->isReadOnly())
            connect(box, &QPlainTextEdit::textChanged, this, [this, id, box] {
                m_dialog.TypeText(id, box->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
            });
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        connect(button, &QAbstractButton::clicked, this,
                [this, item](bool checked) { m_dialog.ButtonClicked(item(), checked); });
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        connect(list, &QListWidget::currentRowChanged, this, [this, id](int row) { m_dialog.Select(id, row); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { m_dialog.SendNotify(id, LBN_DBLCLK); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        connect(combo, &QComboBox::activated, this, [this, id](int i) { m_dialog.Select(id, i); });
        if (QLineEdit* edit = combo->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) { m_dialog.TypeText(id, text); });
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(w)) {
        connect(picker, &QDateTimeEdit::dateTimeChanged, this,
                [this, id](const QDateTime& t) { m_dialog.PickDateTime(id, t.toSecsSinceEpoch()); });
    } else if (auto* spin = dynamic_cast<SpinArrows*>(w)) {
        spin->onDelta = [this, id](int delta) { m_dialog.Spin(id, delta); };
    } else if (auto* ip = dynamic_cast<IpAddressEdit*>(w)) {
        ip->onEdit = [this, id](const QString& text) { m_dialog.TypeText(id, text); };
    } else if (auto* box = dynamic_cast<PictureBox*>(w)) {
        box->place = [this, id](QSize b, QSize p) { return m_dialog.PictureRect(id, b, p); };
    }
}

void DialogHost::Push(int index)
{
    QWidget* w = m_widgets[size_t(index)];
    const CDialog::Item& item = m_dialog.m_items[size_t(index)];
    const QSignalBlocker block(w);
    if (item.hasFont && w->font() != item.font)
        w->setFont(item.font);
    w->setEnabled(item.enabled);
    w->setVisible(item.visible);
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text() != item.text) {
            label->setText(item.text);
            textfit::FitLabel(label);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->text() != item.text)
            edit->setText(item.text);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
        // Lines end in CR LF as the window system's edits keep them.
        QString text = item.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (box->toPlainText() != text)
            box->setPlainText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (button->text() != item.text) {
            button->setText(item.text);
            textfit::FitButton(button);
        }
        button->setChecked(item.check != 0);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(item.text);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        SetStrings(list, item.strings, [list](int i) { return list->item(i)->text(); });
        list->setCurrentRow(item.curSel);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker blockEdit(combo->lineEdit());
        SetStrings(combo, item.strings, [combo](int i) { return combo->itemText(i); });
        combo->setCurrentIndex(item.curSel);
        if (combo->isEditable() && combo->currentText() != item.text)
            combo->setEditText(item.text);
    } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
        bar->setRange(std::min(item.lower, item.upper), std::max(item.lower, item.upper));
        bar->setValue(item.pos);
    } else if (auto* picker = qobject_cast<QDateTimeEdit*>(w)) {
        if (picker->displayFormat() != item.format) {
            picker->setDisplayFormat(item.format);
            // The template's width counts in another system's font: a picker
            // that would cut its date grows just enough to the right.
            if (picker->width() < picker->sizeHint().width())
                picker->resize(picker->sizeHint().width(), picker->height());
        }
        picker->setDateTime(QDateTime::fromSecsSinceEpoch(item.time));
    } else if (auto* view = qobject_cast<QTreeView*>(w)) {
        static_cast<ReportModel*>(view->model())->Reload();
        for (int c = 0; c < int(item.columns.size()); ++c) {
            int width = textfit::SectionWidth(view->header(), c, item.columns[size_t(c)].width);
            if (item.columns[size_t(c)].wholeCells)
                width = std::max(width, textfit::CellsWidth(view, c));
            view->header()->resizeSection(c, width);
        }
    } else if (auto* ip = dynamic_cast<IpAddressEdit*>(w)) {
        ip->SetText(item.text);
    } else if (auto* box = dynamic_cast<PictureBox*>(w)) {
        box->SetPicture(item.picture);
    }
}

void DialogHost::PushLater(int index)
{
    if (std::find(m_pending.begin(), m_pending.end(), index) != m_pending.end())
        return;
    m_pending.push_back(index);
    if (m_pending.size() == 1)
        QTimer::singleShot(0, this, [this] {
            const std::vector<int> pending = std::move(m_pending);
            m_pending.clear();
            for (int i : pending)
                Push(i);
        });
}

void DialogHost::PushCaption()
{
    setWindowTitle(m_dialog.m_caption);
}

void DialogHost::PushFocus()
{
    if (const CDialog::Item* item = m_dialog.Find(m_dialog.m_focusId))
        m_widgets[size_t(m_dialog.IndexOf(item))]->setFocus();
}

void DialogHost::reject()
{
    m_dialog.OnCancel();
}

void DialogHost::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: m_dialog.PressEnter(); break;
    case Qt::Key_Escape: m_dialog.PressEscape(); break;
    default: QDialog::keyPressEvent(event); break;
    }
}
