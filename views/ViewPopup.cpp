#include "views/ViewPopup.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "plant/Records.h"
#include "res/Menus.h"
#include "res/ResourceIds.h"
#include "uikit/LangFile.h"
#include "uikit/FrameWnd.h"

namespace {

struct KeyOfCommand {
    unsigned id;
    const char* key;
};

constexpr KeyOfCommand kCommandKeys[] = {
    {ID_RMENU_RECORD_TIME, "IDS_RMENU_RECORD_TIME"},
    {ID_RMENU_START_RECORD, "IDS_RMENU_RECORD_START"},
    {ID_RMENU_STOP_RECORD, "IDS_RMENU_RECORD_STOP"},
    {ID_RMENU_SELECT_CHANNELS, "IDS_RMENU_INVERTER_CHNSEL"},
    {ID_RMENU_SET_PARAMETERS, "IDS_RMENU_INVERTER_PARASET"},
    {ID_RMENU_DISCONNECT, "IDS_RMENU_INVERTER_DISCONN"},
    {ID_RMENU_RECONNECT, "IDS_RMENU_INVERTER_RECONN"},
    {ID_RMENU_REREGISTER, "IDS_RMENU_INVERTER_REREGER"},
    {ID_RMENU_RESET_ETOTAL, "IDS_RMENU_INVERTER_RESETEH"},
    {ID_RMENU_POWERFACTOR, "IDS_MENU_INVERTER_PF"},
    {ID_RMENU_POWERLIMIT, "IDS_MENU_INVERTER_PL"},
    {ID_RMENU_HISTORY_GRAPH, "IDS_RMENU_HIST"},
    {ID_RMENU_ALIAS, "IDS_RMENU_AN"},
    {ID_RMENU_SERIAL, "IDS_RMENU_SN"},
    {ID_GROUP_SETTING, "IDS_RMENU_DG"},
    {ID_GROUP_GRAPH, "IDS_RMENU_SGDG"},
    {ID_COMM_VIEW_CONFIGURE, "IDS_RMENU_CC"},
};

// A submenu takes the name of the commands it holds.
constexpr KeyOfCommand kSubmenuKeys[] = {
    {ID_RMENU_RECORD_TIME, "IDS_RMENU_RECORD"},
    {ID_RMENU_DISCONNECT, "IDS_RMENU_INVERTER"},
};

} // namespace

CViewPopup::CViewPopup(int language, int submenu)
    : m_root(std::make_unique<QMenu>())
{
    CMenu root(m_root.get());
    root.LoadMenu(MenuResource(ResourceId(language)));
    m_popup = root.GetSubMenu(submenu);
}

CViewPopup::~CViewPopup() = default;

unsigned CViewPopup::ResourceId(int language)
{
    if (language == kLangFrench)
        return IDR_POPUP_FRENCH;
    if (language == kLangSpanish)
        return IDR_POPUP_SPANISH;
    return IDR_POPUP;
}

void CViewPopup::Localize(const std::function<QString(const QString& key)>& lookup)
{
    if (m_popup.IsNull())
        return;
    for (const KeyOfCommand& k : kCommandKeys)
        if (m_popup.FindItem(k.id, MF_BYCOMMAND))
            m_popup.ModifyMenu(k.id, MF_BYCOMMAND | MF_STRING, lookup(QString::fromLatin1(k.key)));
    for (int pos = 0; pos < m_popup.GetMenuItemCount(); ++pos) {
        const CMenu sub = m_popup.GetSubMenu(pos);
        if (sub.IsNull())
            continue;
        for (const KeyOfCommand& k : kSubmenuKeys)
            if (sub.FindItem(k.id, MF_BYCOMMAND))
                m_popup.ModifyMenu(unsigned(pos), MF_BYPOSITION | MF_STRING, lookup(QString::fromLatin1(k.key)));
    }
}

void CViewPopup::Localize()
{
    Localize([](const QString& key) { return LoadLangString(key); });
}

unsigned CViewPopup::Track(QWidget* view, const QPoint& point)
{
    CFrameWnd* owner = CFrameWnd::FromWidget(view->window());
    CCmdTarget* target = owner ? static_cast<CCmdTarget*>(owner) : dynamic_cast<CCmdTarget*>(view);
    return m_popup.TrackPopupMenu(view->mapToGlobal(point), target);
}
