#include "uikit/CmdUI.h"

#include <QAction>
#include <QMenu>

#include "uikit/AfxRes.h"
#include "uikit/CmdTarget.h"

CCmdUI::CCmdUI(unsigned id, QAction* action)
    : m_nID(id),
      m_action(action),
      m_enabled(action ? action->isEnabled() : true),
      m_check(action && action->isChecked() ? 1 : 0)
{
}

void CCmdUI::Enable(bool on)
{
    m_enabled = on;
    m_enableChanged = true;
    if (m_action)
        m_action->setEnabled(on);
}

void CCmdUI::SetCheck(int check)
{
    m_check = check;
    if (m_action) {
        m_action->setCheckable(true);
        m_action->setChecked(check != 0);
    }
}

void CCmdUI::SetText(const QString& text)
{
    if (m_action)
        m_action->setText(text);
}

bool CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler)
{
    if (m_nID == 0 || (m_nID & 0xFFFF) == 0xFFFF)
        return true;
    m_enableChanged = false;
    const bool handled = target->OnUpdateCmdUI(*this);
    if (disableIfNoHandler && !m_enableChanged)
        Enable(target->HasCommandHandler(m_nID));
    return handled;
}

void CCmdUI::UpdateActions(CCmdTarget* target, const QList<QAction*>& actions)
{
    for (QAction* a : actions) {
        if (a->isSeparator() || a->menu())
            continue;
        const unsigned id = CommandIdOf(a);
        CCmdUI ui(id, a);
        ui.DoUpdate(target, id < kFirstSystemCommand);
    }
}

unsigned CommandIdOf(const QAction* action)
{
    return action ? action->data().toUInt() : 0;
}

void SetCommandId(QAction* action, unsigned id)
{
    action->setData(id);
}
