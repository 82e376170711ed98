#pragma once
#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class CCmdTarget;

// The state of one menu item or toolbar button while update handlers decide it.
class CCmdUI {
public:
    explicit CCmdUI(unsigned id, QAction* action = nullptr);

    void Enable(bool on = true);
    void SetCheck(int check = 1);
    void SetText(const QString& text);

    bool IsEnabled() const { return m_enabled; }
    int GetCheck() const { return m_check; }

    // Asks the target's route for an update handler. When none decides the
    // enabled state and disableIfNoHandler is set, the item is enabled exactly
    // when something on the route handles the command, so an id that nobody
    // handles is greyed.
    bool DoUpdate(CCmdTarget* target, bool disableIfNoHandler);

    // Updates every command action of the list (separators and submenus skipped).
    static void UpdateActions(CCmdTarget* target, const QList<QAction*>& actions);

    const unsigned m_nID;

private:
    QPointer<QAction> m_action;
    bool m_enabled;
    int m_check;
    bool m_enableChanged = false;
};

// Every menu and toolbar action carries its command id.
unsigned CommandIdOf(const QAction* action);
void SetCommandId(QAction* action, unsigned id);
