#include "uikit/Menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "uikit/CmdTarget.h"
#include "uikit/CmdUI.h"

namespace {

QAction* FindByCommand(const QList<QAction*>& actions, unsigned id, QWidget** holder, QWidget* owner)
{
    for (QAction* a : actions) {
        if (QMenu* sub = a->menu()) {
            if (QAction* found = FindByCommand(sub->actions(), id, holder, sub))
                return found;
        } else if (!a->isSeparator() && CommandIdOf(a) == id) {
            *holder = owner;
            return a;
        }
    }
    return nullptr;
}

} // namespace

CMenu::CMenu(QMenuBar* bar) : m_widget(bar) {}
CMenu::CMenu(QMenu* menu) : m_widget(menu) {}

QList<QAction*> CMenu::Actions() const
{
    return m_widget ? m_widget->actions() : QList<QAction*>();
}

void CMenu::LoadMenu(const std::vector<MenuTemplateItem>& items)
{
    for (const MenuTemplateItem& item : items) {
        if (!item.popup.empty())
            AppendPopup(item.text).LoadMenu(item.popup);
        else if (item.text.isEmpty() && item.id == 0)
            AppendMenu(MF_SEPARATOR);
        else
            AppendMenu(MF_STRING, item.id, item.text);
    }
}

QAction* CMenu::AppendMenu(unsigned flags, unsigned id, const QString& text)
{
    if (!m_widget)
        return nullptr;
    auto* action = new QAction(text, m_widget);
    if (flags & MF_SEPARATOR) {
        action->setSeparator(true);
    } else {
        SetCommandId(action, id);
        action->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
        if (flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
    m_widget->addAction(action);
    return action;
}

CMenu CMenu::AppendPopup(const QString& text)
{
    if (auto* bar = qobject_cast<QMenuBar*>(m_widget.data()))
        return CMenu(bar->addMenu(text));
    if (auto* menu = qobject_cast<QMenu*>(m_widget.data()))
        return CMenu(menu->addMenu(text));
    return CMenu();
}

int CMenu::GetMenuItemCount() const
{
    return int(Actions().size());
}

unsigned CMenu::GetMenuItemID(int pos) const
{
    QAction* a = FindItem(unsigned(pos), MF_BYPOSITION);
    if (!a || a->menu())
        return kMenuItemNotFound;
    return a->isSeparator() ? 0 : CommandIdOf(a);
}

CMenu CMenu::GetSubMenu(int pos) const
{
    QAction* a = FindItem(unsigned(pos), MF_BYPOSITION);
    return a && a->menu() ? CMenu(a->menu()) : CMenu();
}

QString CMenu::GetMenuString(unsigned item, unsigned flags) const
{
    QAction* a = FindItem(item, flags);
    return a ? a->text() : QString();
}

unsigned CMenu::GetMenuState(unsigned item, unsigned flags) const
{
    QAction* a = FindItem(item, flags);
    if (!a)
        return kMenuItemNotFound;
    return (a->isEnabled() ? MF_ENABLED : MF_GRAYED) | (a->isChecked() ? MF_CHECKED : MF_UNCHECKED);
}

bool CMenu::ModifyMenu(unsigned item, unsigned flags, const QString& text)
{
    QAction* a = FindItem(item, flags);
    if (!a)
        return false;
    a->setText(text);
    return true;
}

bool CMenu::RemoveMenu(unsigned item, unsigned flags)
{
    QWidget* holder = nullptr;
    QAction* a = Find(item, flags, &holder);
    if (!a)
        return false;
    holder->removeAction(a);
    // Later, since the removal may run inside a command of this very menu.
    a->deleteLater();
    return true;
}

unsigned CMenu::EnableMenuItem(unsigned item, unsigned flags)
{
    QAction* a = FindItem(item, flags);
    if (!a)
        return kMenuItemNotFound;
    const unsigned previous = a->isEnabled() ? MF_ENABLED : MF_GRAYED;
    a->setEnabled(!(flags & (MF_GRAYED | MF_DISABLED)));
    return previous;
}

unsigned CMenu::CheckMenuItem(unsigned item, unsigned flags)
{
    QAction* a = FindItem(item, flags);
    if (!a)
        return kMenuItemNotFound;
    const unsigned previous = a->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    a->setCheckable(true);
    a->setChecked(flags & MF_CHECKED);
    return previous;
}

QAction* CMenu::FindItem(unsigned item, unsigned flags) const
{
    QWidget* holder = nullptr;
    return Find(item, flags, &holder);
}

QAction* CMenu::Find(unsigned item, unsigned flags, QWidget** holder) const
{
    const QList<QAction*> actions = Actions();
    if (!(flags & MF_BYPOSITION))
        return FindByCommand(actions, item, holder, m_widget);
    *holder = m_widget;
    return item < unsigned(actions.size()) ? actions[int(item)] : nullptr;
}

void CMenu::UpdateItems(CCmdTarget* target) const
{
    const QList<QAction*> actions = Actions();
    CCmdUI::UpdateActions(target, actions);
    for (QAction* a : actions)
        if (QMenu* sub = a->menu())
            CMenu(sub).UpdateItems(target);
}

unsigned CMenu::TrackPopupMenu(const QPoint& screenPos, CCmdTarget* owner) const
{
    auto* menu = qobject_cast<QMenu*>(m_widget.data());
    if (!menu)
        return 0;
    if (owner)
        UpdateItems(owner);
    const unsigned id = CommandIdOf(menu->exec(screenPos));
    if (id && owner)
        owner->OnCmdMsg(id);
    return id;
}
