#pragma once
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class CCmdTarget;

// Flags of the menu operations, with the window system's values.
enum : unsigned {
    MF_BYCOMMAND = 0x0000,
    MF_BYPOSITION = 0x0400,
    MF_ENABLED = 0x0000,
    MF_GRAYED = 0x0001,
    MF_DISABLED = 0x0002,
    MF_UNCHECKED = 0x0000,
    MF_CHECKED = 0x0008,
    MF_STRING = 0x0000,
    MF_SEPARATOR = 0x0800,
};
constexpr unsigned kMenuItemNotFound = 0xFFFFFFFF;

// One item of a menu resource: a command (id), a popup (items) or a separator
// (no text, no id, no items).
struct MenuTemplateItem {
    MenuTemplateItem() = default;
    MenuTemplateItem(QString itemText, unsigned itemId) : text(std::move(itemText)), id(itemId) {}
    MenuTemplateItem(QString itemText, std::vector<MenuTemplateItem> items)
        : text(std::move(itemText)), popup(std::move(items))
    {
    }

    QString text;
    unsigned id = 0;
    std::vector<MenuTemplateItem> popup;
};

// A menu bar or a popup menu, addressed as menus are in the window system:
// an item by its command id (searching the submenus too) or by its position
// (separators count). Each command item is a QAction carrying its id.
class CMenu {
public:
    CMenu() = default;
    explicit CMenu(QMenuBar* bar);
    explicit CMenu(QMenu* menu);

    bool IsNull() const { return !m_widget; }
    QWidget* Widget() const { return m_widget; }
    QList<QAction*> Actions() const;

    // Appends the items of a menu resource.
    void LoadMenu(const std::vector<MenuTemplateItem>& items);
    QAction* AppendMenu(unsigned flags, unsigned id = 0, const QString& text = {});
    CMenu AppendPopup(const QString& text);

    int GetMenuItemCount() const;
    // 0 for a separator, kMenuItemNotFound for a popup or a position past the end.
    unsigned GetMenuItemID(int pos) const;
    CMenu GetSubMenu(int pos) const;
    QString GetMenuString(unsigned item, unsigned flags) const;
    // MF_GRAYED and MF_CHECKED bits, or kMenuItemNotFound.
    unsigned GetMenuState(unsigned item, unsigned flags) const;

    // Sets an item's text; the item keeps its id and its submenu.
    bool ModifyMenu(unsigned item, unsigned flags, const QString& text);
    // Takes an item out of the menu (a popup's submenu goes with it).
    bool RemoveMenu(unsigned item, unsigned flags);
    // These return the previous state (MF_ENABLED/MF_GRAYED, MF_UNCHECKED/MF_CHECKED)
    // or kMenuItemNotFound.
    unsigned EnableMenuItem(unsigned item, unsigned flags);
    unsigned CheckMenuItem(unsigned item, unsigned flags);

    QAction* FindItem(unsigned item, unsigned flags) const;

    // Enables, greys and checks every command item, submenus included,
    // through the route of target.
    void UpdateItems(CCmdTarget* target) const;
    // Shows the menu at a screen position after updating it through owner's
    // route, and sends the chosen command along that route. Returns the
    // chosen id, 0 when the menu was dismissed.
    unsigned TrackPopupMenu(const QPoint& screenPos, CCmdTarget* owner) const;

private:
    // The item and the menu widget that holds it.
    QAction* Find(unsigned item, unsigned flags, QWidget** holder) const;

    QPointer<QWidget> m_widget;
};
