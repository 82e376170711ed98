#include "uikit/Dialog.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <ctime>

#include "uikit/AfxRes.h"
#include "uikit/DialogFit.h"
#include "uikit/DialogHost.h"

CDialog::CDialog(DialogTemplate dialogTemplate, QWidget* parent)
    : m_template(std::move(dialogTemplate)), m_parent(parent)
{
    Reset();
}

CDialog::~CDialog()
{
    DestroyWindow();
}

void CDialog::Reset()
{
    m_items.clear();
    int group = -1;
    bool previousRadio = false;
    for (const DialogControl& c : m_template.controls) {
        Item item;
        item.control = c;
        item.text = c.text;
        item.enabled = !(c.style & WS_DISABLED);
        item.visible = !(c.style & WS_HIDDEN);
        const bool radio = c.kind == ControlKind::RadioButton;
        if (radio && (!previousRadio || (c.style & WS_GROUP)))
            ++group;
        if (radio)
            item.group = group;
        if (c.kind == ControlKind::DateTimePicker) {
            item.time = std::time(nullptr);  // a new picker shows now
            // A numeric date fits the narrow pickers of the templates.
            item.format = c.text.isEmpty() ? QStringLiteral("yyyy-MM-dd") : c.text;
        }
        previousRadio = radio;
        m_items.push_back(std::move(item));
    }
    m_caption = m_template.caption;
    m_focusId = 0;
    m_ended = false;
    m_result = 0;
}

void CDialog::RunInit()
{
    if (!OnInitDialog())
        return;
    for (const Item& item : m_items) {
        const ControlKind k = item.control.kind;
        if (item.enabled && item.visible && k != ControlKind::Static && k != ControlKind::GroupBox &&
            k != ControlKind::Progress && k != ControlKind::Picture) {
            GotoDlgCtrl(item.control.id);
            break;
        }
    }
}

void CDialog::InitDialog()
{
    DestroyWindow();
    Reset();
    RunInit();
}

int CDialog::DoModal()
{
    DestroyWindow();
    Reset();
    m_host = new DialogHost(*this, m_parent);
    RunInit();
    if (!m_ended && m_host)
        m_host->exec();
    DestroyWindow();
    return m_result;
}

bool CDialog::Create(QWidget* parent)
{
    DestroyWindow();
    Reset();
    if (parent)
        m_parent = parent;
    m_host = new DialogHost(*this, m_parent);
    RunInit();
    if (m_host)
        m_host->show();
    return true;
}

QWidget* CDialog::CreateChild(QWidget* parent)
{
    DestroyWindow();
    Reset();
    m_parent = parent;
    m_host = new DialogHost(*this, parent);
    m_host->setWindowFlags(Qt::Widget);
    RunInit();
    m_host->show();
    return m_host;
}

void CDialog::DestroyWindow()
{
    // A dialog's timers go with its window, as they do in the window system.
    m_timers.KillAll();
    delete m_host.data();
    m_host = nullptr;
}

QWidget* CDialog::GetWindow() const
{
    return m_host;
}

void CDialog::CenterWindow()
{
    if (!m_host)
        return;
    const QWidget* over = m_host->parentWidget() ? m_host->parentWidget()->window() : nullptr;
    const QRect area = over ? over->frameGeometry() : m_host->screen()->availableGeometry();
    QRect r = m_host->frameGeometry();
    r.moveCenter(area.center());
    // Centred over a window that is partly off the screen, it still opens wholly on it.
    if (const QScreen* screen = over ? over->screen() : m_host->screen())
        r.moveTopLeft(DialogFit::PlaceInside(r, screen->availableGeometry()));
    m_host->move(r.topLeft());
}

void CDialog::UpdateWindow()
{
    if (m_host)
        m_host->repaint();
}

void CDialog::EndDialog(int result)
{
    m_ended = true;
    m_result = result;
    if (m_host)
        m_host->done(result);
}

const CommandMap* CDialog::GetCommandMap() const
{
    static const CommandMap map(CCmdTarget::GetCommandMap(), {
        ON_COMMAND(IDOK, &CDialog::OnOK),
        ON_COMMAND(IDCANCEL, &CDialog::OnCancel),
    });
    return &map;
}

CDialog::Item* CDialog::Find(unsigned id)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [id](const Item& i) { return i.control.id == id; });
    return it == m_items.end() ? nullptr : &*it;
}

const CDialog::Item* CDialog::Find(unsigned id) const
{
    return const_cast<CDialog*>(this)->Find(id);
}

int CDialog::IndexOf(const Item* item) const
{
    return int(item - m_items.data());
}

void CDialog::Changed(const Item* item)
{
    if (!m_host)
        return;
    // A list filled row by row is shown once, when the program is idle again.
    if (item->control.kind == ControlKind::ListView)
        m_host->PushLater(IndexOf(item));
    else
        m_host->Push(IndexOf(item));
}

void CDialog::SendNotify(unsigned id, int code, int arg)
{
    OnCmdMsg(id, code, arg);
}

void CDialog::ButtonClicked(Item& item, bool checkedAfter)
{
    switch (item.control.kind) {
    case ControlKind::CheckBox:
        item.check = checkedAfter ? 1 : 0;
        Changed(&item);
        break;
    case ControlKind::RadioButton:
        for (Item& other : m_items) {
            if (other.group == item.group && &other != &item && other.check) {
                other.check = 0;
                Changed(&other);
            }
        }
        item.check = 1;
        Changed(&item);
        break;
    default:
        break;
    }
    SendNotify(item.control.id, BN_CLICKED);
}

void CDialog::Click(unsigned id)
{
    Item* item = Find(id);
    if (item && item->enabled && item->visible)
        ButtonClicked(*item, item->control.kind == ControlKind::RadioButton || !item->check);
}

void CDialog::TypeText(unsigned id, const QString& text)
{
    Item* item = Find(id);
    if (!item || !item->enabled || !item->visible)
        return;
    const ControlKind k = item->control.kind;
    if (k != ControlKind::Edit && k != ControlKind::ComboBox && k != ControlKind::IpAddress)
        return;
    item->text = text;
    Changed(item);
    SendNotify(id, k == ControlKind::ComboBox ? CBN_EDITCHANGE : EN_CHANGE);
}

void CDialog::Select(unsigned id, int index)
{
    Item* item = Find(id);
    if (!item || !item->enabled || !item->visible || index < 0 || index >= item->strings.size())
        return;
    const ControlKind k = item->control.kind;
    if (k != ControlKind::ListBox && k != ControlKind::ComboBox && k != ControlKind::DropList)
        return;
    SetCurSel(id, index);
    SendNotify(id, k == ControlKind::ListBox ? LBN_SELCHANGE : CBN_SELCHANGE);
}

void CDialog::Spin(unsigned id, int delta)
{
    const Item* item = Find(id);
    if (item && item->enabled && item->visible && item->control.kind == ControlKind::Spin)
        SendNotify(id, UDN_DELTAPOS, delta);
}

void CDialog::PressEnter()
{
    const Item* focus = Find(m_focusId);
    if (focus && (focus->control.kind == ControlKind::PushButton ||
                  focus->control.kind == ControlKind::DefPushButton))
        Click(m_focusId);
    else
        OnOK();
}

void CDialog::PressEscape()
{
    OnCancel();
}

void CDialog::SetWindowText(const QString& text)
{
    m_caption = text;
    if (m_host)
        m_host->PushCaption();
}

QString CDialog::GetDlgItemText(unsigned id) const
{
    const Item* item = Find(id);
    return item ? item->text : QString();
}

void CDialog::SetDlgItemText(unsigned id, const QString& text)
{
    if (Item* item = Find(id))
        SetItemText(*item, text);
}

void CDialog::SetItemText(Item& item, const QString& text)
{
    item.text = text;
    Changed(&item);
    // An edit reports a change also when the program sets its text.
    if (item.control.kind == ControlKind::Edit)
        SendNotify(item.control.id, EN_CHANGE);
}

int CDialog::IsDlgButtonChecked(unsigned id) const
{
    const Item* item = Find(id);
    return item ? item->check : 0;
}

void CDialog::CheckDlgButton(unsigned id, int check)
{
    if (Item* item = Find(id)) {
        item->check = check;
        Changed(item);
    }
}

void CDialog::CheckRadioButton(unsigned first, unsigned last, unsigned check)
{
    for (Item& item : m_items) {
        if (item.control.id >= first && item.control.id <= last) {
            item.check = item.control.id == check ? 1 : 0;
            Changed(&item);
        }
    }
}

void CDialog::EnableDlgItem(unsigned id, bool enable)
{
    if (Item* item = Find(id)) {
        item->enabled = enable;
        Changed(item);
    }
}

bool CDialog::IsDlgItemEnabled(unsigned id) const
{
    const Item* item = Find(id);
    return item && item->enabled;
}

void CDialog::ShowDlgItem(unsigned id, bool show)
{
    if (Item* item = Find(id)) {
        item->visible = show;
        Changed(item);
    }
}

bool CDialog::IsDlgItemVisible(unsigned id) const
{
    const Item* item = Find(id);
    return item && item->visible;
}

void CDialog::GotoDlgCtrl(unsigned id)
{
    if (!Find(id))
        return;
    m_focusId = id;
    if (m_host)
        m_host->PushFocus();
}

int CDialog::AddString(unsigned id, const QString& text)
{
    return InsertString(id, -1, text);
}

int CDialog::InsertString(unsigned id, int index, const QString& text)
{
    Item* item = Find(id);
    if (!item || index > item->strings.size())
        return -1;
    if (index < 0)
        index = int(item->strings.size());
    item->strings.insert(index, text);
    if (item->curSel >= index)
        ++item->curSel;
    Changed(item);
    return index;
}

int CDialog::DeleteString(unsigned id, int index)
{
    Item* item = Find(id);
    if (!item || index < 0 || index >= item->strings.size())
        return -1;
    item->strings.removeAt(index);
    if (item->curSel == index)
        item->curSel = -1;
    else if (item->curSel > index)
        --item->curSel;
    Changed(item);
    return int(item->strings.size());
}

void CDialog::ResetContent(unsigned id)
{
    if (Item* item = Find(id)) {
        item->strings.clear();
        item->curSel = -1;
        if (item->control.kind == ControlKind::ComboBox || item->control.kind == ControlKind::DropList)
            item->text.clear();
        Changed(item);
    }
}

int CDialog::GetCount(unsigned id) const
{
    const Item* item = Find(id);
    return item ? int(item->strings.size()) : -1;
}

int CDialog::GetCurSel(unsigned id) const
{
    const Item* item = Find(id);
    return item ? item->curSel : -1;
}

int CDialog::SetCurSel(unsigned id, int index)
{
    Item* item = Find(id);
    if (!item)
        return -1;
    const bool valid = index >= 0 && index < item->strings.size();
    item->curSel = valid ? index : -1;
    if (item->control.kind == ControlKind::ComboBox || item->control.kind == ControlKind::DropList)
        item->text = valid ? item->strings[index] : QString();
    Changed(item);
    return item->curSel;
}

QString CDialog::GetLBText(unsigned id, int index) const
{
    const Item* item = Find(id);
    return item && index >= 0 && index < item->strings.size() ? item->strings[index] : QString();
}

void CDialog::SetRange(unsigned id, int lower, int upper)
{
    if (Item* item = Find(id)) {
        item->lower = lower;
        item->upper = upper;
        item->pos = std::clamp(item->pos, std::min(lower, upper), std::max(lower, upper));
        Changed(item);
    }
}

int CDialog::GetPos(unsigned id) const
{
    const Item* item = Find(id);
    return item ? item->pos : 0;
}

void CDialog::SetPos(unsigned id, int pos)
{
    if (Item* item = Find(id)) {
        item->pos = std::clamp(pos, std::min(item->lower, item->upper), std::max(item->lower, item->upper));
        Changed(item);
    }
}

void CDialog::SetDlgItemFont(unsigned id, const QFont& font)
{
    if (Item* item = Find(id)) {
        item->font = font;
        item->hasFont = true;
        Changed(item);
    }
}

void CDialog::SetPicture(unsigned id, const QImage& picture)
{
    if (Item* item = Find(id)) {
        item->picture = picture;
        Changed(item);
    }
}

QImage CDialog::GetPicture(unsigned id) const
{
    const Item* item = Find(id);
    return item ? item->picture : QImage();
}

QRect CDialog::PictureRect(unsigned, const QSize& box, const QSize&) const
{
    return QRect(QPoint(0, 0), box);
}

void CDialog::TranslateTexts(unsigned idd, const std::function<QString(const QString&)>& lookup)
{
    const QString title = lookup(QStringLiteral("IDD%1_Title").arg(idd));
    if (!title.isEmpty())
        SetWindowText(title);
    for (Item& item : m_items) {
        const QString text = lookup(QStringLiteral("IDD%1_%2").arg(idd).arg(item.control.id));
        if (!text.isEmpty())
            SetItemText(item, text);
    }
}

void CDialog::SetTimer(unsigned id, int periodMs)
{
    m_timers.Set(id, periodMs, [this](unsigned fired) { OnTimer(fired); });
}

void CDialog::KillTimer(unsigned id)
{
    m_timers.Kill(id);
}

void CDialog::SetDateTimeFormat(unsigned id, const QString& format)
{
    if (Item* item = Find(id); item && item->control.kind == ControlKind::DateTimePicker) {
        item->format = format;
        Changed(item);
    }
}

void CDialog::SetDateTime(unsigned id, int64_t seconds)
{
    if (Item* item = Find(id); item && item->control.kind == ControlKind::DateTimePicker) {
        item->time = seconds;
        Changed(item);
    }
}

int64_t CDialog::GetDateTime(unsigned id) const
{
    const Item* item = Find(id);
    return item ? item->time : 0;
}

void CDialog::PickDateTime(unsigned id, int64_t seconds)
{
    Item* item = Find(id);
    if (!item || !item->enabled || !item->visible || item->control.kind != ControlKind::DateTimePicker)
        return;
    item->time = seconds;
    Changed(item);
    SendNotify(id, DTN_DATETIMECHANGE);
}

namespace {

CDialog::Item* ListItem(CDialog::Item* item)
{
    return item && item->control.kind == ControlKind::ListView ? item : nullptr;
}

} // namespace

int CDialog::InsertColumn(unsigned id, int column, const QString& title, int width, bool alignRight)
{
    Item* item = ListItem(Find(id));
    if (!item || column < 0)
        return -1;
    column = std::min(column, int(item->columns.size()));
    item->columns.insert(item->columns.begin() + column, Item::Column{title, width, alignRight});
    for (QStringList& row : item->rows)
        if (column <= row.size())
            row.insert(column, QString());
    Changed(item);
    return column;
}

int CDialog::GetColumnCount(unsigned id) const
{
    const Item* item = Find(id);
    return item ? int(item->columns.size()) : 0;
}

void CDialog::KeepCellsWhole(unsigned id, int column)
{
    Item* item = ListItem(Find(id));
    if (!item || column < 0 || column >= int(item->columns.size()))
        return;
    item->columns[size_t(column)].wholeCells = true;
    Changed(item);
}

int CDialog::GetListClientWidth(unsigned id) const
{
    const Item* item = Find(id);
    if (!item)
        return 0;
    QFont font(m_template.fontName);
    font.setPointSize(m_template.pointSize);
    const QRect r = DialogHost::DialogUnitsToPixels(font, QRect(0, 0, item->control.cx, item->control.cy));
    // Two-pixel sunken frame on each side.
    return std::max(0, r.width() - 4);
}

int CDialog::Item::RowCount() const
{
    return source ? source->RowCount() : int(rows.size());
}

QString CDialog::Item::CellText(int row, int column) const
{
    if (row < 0 || row >= RowCount() || column < 0)
        return {};
    if (source)
        return column < int(columns.size()) ? source->CellText(row, column) : QString();
    const QStringList& cells = rows[size_t(row)];
    return column < cells.size() ? cells[column] : QString();
}

int CDialog::InsertItem(unsigned id, int row, const QString& text)
{
    Item* item = ListItem(Find(id));
    if (!item || row < 0)
        return -1;
    item->source.reset();
    row = std::min(row, int(item->rows.size()));
    item->rows.insert(item->rows.begin() + row, QStringList{text});
    Changed(item);
    return row;
}

bool CDialog::SetItemText(unsigned id, int row, int column, const QString& text)
{
    Item* item = ListItem(Find(id));
    if (!item || row < 0 || row >= int(item->rows.size()) || column < 0 || column >= int(item->columns.size()))
        return false;
    QStringList& cells = item->rows[size_t(row)];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    Changed(item);
    return true;
}

QString CDialog::GetItemText(unsigned id, int row, int column) const
{
    const Item* item = Find(id);
    return item ? item->CellText(row, column) : QString();
}

int CDialog::GetItemCount(unsigned id) const
{
    const Item* item = Find(id);
    return item ? item->RowCount() : 0;
}

void CDialog::DeleteAllItems(unsigned id)
{
    if (Item* item = ListItem(Find(id))) {
        item->rows.clear();
        item->source.reset();
        Changed(item);
    }
}

void CDialog::SetItems(unsigned id, std::vector<QStringList> rows)
{
    if (Item* item = ListItem(Find(id))) {
        item->rows = std::move(rows);
        item->source.reset();
        Changed(item);
    }
}

void CDialog::SetRows(unsigned id, std::shared_ptr<const CListRows> rows)
{
    if (Item* item = ListItem(Find(id))) {
        item->rows.clear();
        item->source = std::move(rows);
        Changed(item);
    }
}
