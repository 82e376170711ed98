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

} // namespace

const std::vector<MenuTemplateItem>& MenuResource(unsigned id)
{
    static const std::vector<M> main = MainMenu();
    static const std::vector<M> none;
    return id == IDR_TARXTYPE ? main : none;
}
