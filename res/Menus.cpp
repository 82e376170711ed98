#include "res/Menus.h"

#include <QWidget>

#include "res/ResourceIds.h"
#include "uikit/AfxRes.h"

namespace {

using M = MenuTemplateItem;
const M kSeparator;

// Menu 129. The positions of the Tools, Inverter and DLU submenus are the
// ones the translation addresses.
std::vector<M> MainMenu()
{
    return {
        M("File", {M("Export/Import", ID_FILE_EXPORT), M("Error History", ID_ERROR_HISTORY), kSeparator,
                   M("Exit", ID_APP_EXIT)}),
        M("Tools",
          {M("Record", {M("Set Record", ID_RECORD_SETTING), M("Start Record", ID_START_RECORD),
                        M("Stop Record", ID_STOP_RECORD)}),
           M("Languages", {M("Chinese", ID_LANGUAGE_CHINESE), M("German", ID_LANGUAGE_GERMAN),
                           M("English", ID_LANGUAGE_ENGLISH), M("French", ID_MENU_FRENCH),
                           M("Italian", ID_MENU_ITALIAN), M("Spanish", ID_MENU_SPANISH)}),
           M("Background", {M("Select", ID_BACKGROUND_SELECT), M("Resume", ID_BACKGROUND_RESUME)}),
           M("Communication", {M("Status View", ID_STATUS_VIEW), M("Configure", ID_COMM_CONFIGURE)}),
           M("Report", ID_REPORT_SETTING), M("Test Mail", ID_TEST_MAIL), M("Test SMS", ID_TEST_SMS)}),
        M("Inverter",
          {M("Communicate Operation",
             {M("Disconnect Device", ID_DISCONNECT_DEVICE), M("Reconnect All Devices", ID_RECONNECT_ALL),
              M("Re-register All Devices", ID_REREGISTER_ALL)}),
           M("Select Channels", ID_SELECT_CHANNELS),
           M("Groups", {M("Divide", ID_GROUP_DIVIDE), M("Graphs View", ID_GROUPS_VIEW)}),
           M("Set Parameters", ID_SET_PARAMETERS),
           M("Show Data Graphs", {M("RealTime Graph", ID_REALTIME_GRAPH), M("History Graph", ID_HISTORY_GRAPH)}),
           M("Rename Inverter", {M("Alias Name", ID_RENAME_ALIAS), M("Serial No.", ID_RENAME_SERIAL)}),
           M("Reset E-Total/h-Total", ID_RESET_ETOTAL), M("Set PowerFactor", ID_SET_POWERFACTOR),
           M("Power Limit", ID_SET_POWERLIMIT)}),
        M("DLU",
          {M("Modem connect", ID_MODEM_CONNECT), M("Backup Data", ID_DLU_BACKUP), M("Restore Data", ID_DLU_RESTORE),
           M("Clear Data", ID_DLU_CLEAR_DATA), M("Backup Data Graph", ID_BACKUP_DATA_GRAPH),
           M("Set", {M("Time", ID_DLU_SET_TIME), M("Sample Interval Time", ID_DLU_SAMPLE_INTERVAL),
                     M("Net Setting", ID_DLU_NET_SETTING)}),
           M("Rename", {M("Alias Name", ID_DLU_RENAME_ALIAS), M("Serial No.", ID_DLU_RENAME_SERIAL)}),
           M("Memory Status", ID_DLU_MEMORY_STATUS), kSeparator, M("About DLU", ID_ABOUT_DLU)}),
        M("PVOutput", {M("Set", ID_PVOUTPUT_SET)}),
        M("View", {M("ToolBar", ID_VIEW_TOOLBAR), M("StatusBar", ID_VIEW_STATUS_BAR)}),
        M("Help", {M("Contents", ID_HELP_CONTENTS), kSeparator, M("About", ID_APP_ABOUT)}),
    };
}

// The popups of the group view and of the communication status view, the
// second and third submenus of every popup resource.
M GroupPopup(const char* text, const char* divide, const char* graph)
{
    return M(text, {M(divide, ID_GROUP_SETTING), M(graph, ID_GROUP_GRAPH)});
}

M CommPopup(const char* text, const char* configure)
{
    return M(text, {M(configure, ID_COMM_VIEW_CONFIGURE)});
}

// Menu 133: the device popup of the tree and the overview, then the group
// view's and the communication status view's.
std::vector<M> PopupMenu()
{
    return {
        M("Inverter Pop menu",
          {M("Record", {M("Set Record Time", ID_RMENU_RECORD_TIME), M("Start Record", ID_RMENU_START_RECORD),
                        M("Stop Record", ID_RMENU_STOP_RECORD)}),
           kSeparator,
           M("Inverter", {M("Select Channels", ID_RMENU_SELECT_CHANNELS), M("Set Parameters", ID_RMENU_SET_PARAMETERS),
                          kSeparator, M("Disconnect", ID_RMENU_DISCONNECT), M("Reconnect", ID_RMENU_RECONNECT),
                          M("Re-register", ID_RMENU_REREGISTER), kSeparator,
                          M("Reset E-Total/h-Total", ID_RMENU_RESET_ETOTAL),
                          M("Set Power Factor", ID_RMENU_POWERFACTOR), M("Power limit", ID_RMENU_POWERLIMIT)}),
           M("History Data Graph", ID_RMENU_HISTORY_GRAPH), kSeparator, M("Alias Name", ID_RMENU_ALIAS),
           M("Serial No.", ID_RMENU_SERIAL)}),
        GroupPopup("Inverter Groups View Pop Menu", "Divide Groups", "Show Groups Data Graph"),
        CommPopup("Communication View Pop Menu", "Communication Configure"),
    };
}

// Menus 183 and 184: the device popup without the power items, its record
// commands in the second submenu. They also carry the communication popup,
// so that view has its popup in every language.
std::vector<M> ShortPopupMenu(bool french)
{
    using S = const char*;
    const auto pick = [french](S fr, S es) { return french ? fr : es; };
    return {
        M(pick("Menu onduleur", "Menú inversor"),
          {M(pick("Choisir les canaux", "Seleccionar canales"), ID_RMENU_SELECT_CHANNELS),
           M(pick("Régler les paramètres", "Ajustar parámetros"), ID_RMENU_SET_PARAMETERS),
           M(pick("Graphique de l'historique", "Gráfico histórico"), ID_RMENU_HISTORY_GRAPH),
           M(pick("Onduleur", "Inversor"),
             {M(pick("Déconnecter", "Desconectar"), ID_RMENU_DISCONNECT),
              M(pick("Reconnecter", "Reconectar"), ID_RMENU_RECONNECT),
              M(pick("Réenregistrer", "Registrar de nuevo"), ID_RMENU_REREGISTER)}),
           M(pick("Enregistrement", "Registro"),
             {M(pick("Régler la période d'enregistrement", "Ajustar tiempo de registro"), ID_RMENU_RECORD_TIME),
              M(pick("Démarrer l'enregistrement", "Iniciar registro"), ID_RMENU_START_RECORD),
              M(pick("Arrêter l'enregistrement", "Detener registro"), ID_RMENU_STOP_RECORD),
              M(pick("Remettre à zéro E-Total/h-Total", "Reiniciar E-Total/h-Total"), ID_RMENU_RESET_ETOTAL)}),
           M(pick("Alias", "Alias"), ID_RMENU_ALIAS), M(pick("N° de série", "Nº de serie"), ID_RMENU_SERIAL)}),
        GroupPopup(pick("Menu groupes", "Menú grupos"), pick("Répartir les groupes", "Dividir grupos"),
                   pick("Afficher le graphique des groupes", "Mostrar gráfico de grupos")),
        CommPopup(pick("Menu communication", "Menú comunicación"),
                  pick("Configurer la communication", "Configurar comunicación")),
    };
}

} // namespace

const std::vector<MenuTemplateItem>& MenuResource(unsigned id)
{
    static const std::vector<M> main = MainMenu();
    static const std::vector<M> popup = PopupMenu();
    static const std::vector<M> spanish = ShortPopupMenu(false);
    static const std::vector<M> french = ShortPopupMenu(true);
    static const std::vector<M> none;
    switch (id) {
    case IDR_TARXTYPE:
        return main;
    case IDR_POPUP:
        return popup;
    case IDR_POPUP_SPANISH:
        return spanish;
    case IDR_POPUP_FRENCH:
        return french;
    default:
        return none;
    }
}
