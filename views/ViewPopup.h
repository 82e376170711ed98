#pragma once
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

#include "uikit/Menu.h"

class QMenu;
class QWidget;

// A popup of the live views: one submenu of the language's popup resource,
// its texts taken from the language file each time it opens. The top-level
// frame owns it, so the chosen command takes the frame's route to the active
// view.
class CViewPopup {
public:
    // Submenus of every popup resource.
    enum : int { kDevice = 0, kGroups = 1, kComm = 2 };

    CViewPopup(int language, int submenu);
    ~CViewPopup();
    CViewPopup(const CViewPopup&) = delete;
    CViewPopup& operator=(const CViewPopup&) = delete;

    // 184 for French, 183 for Spanish, 133 for every other language.
    static unsigned ResourceId(int language);

    CMenu& Menu() { return m_popup; }

    // Every item's text from its "IDS_RMENU_" key; a submenu is named after
    // the commands it holds, so the short French and Spanish popups read as
    // well as the full one.
    void Localize(const std::function<QString(const QString& key)>& lookup);
    // Localize from the current language file.
    void Localize();

    // Shows the popup at a point of view; the chosen id, 0 when dismissed.
    unsigned Track(QWidget* view, const QPoint& point);

private:
    std::unique_ptr<QMenu> m_root;
    CMenu m_popup;
};
