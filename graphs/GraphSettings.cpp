#include "graphs/GraphSettings.h"

#include "plant/DataItems.h"

GraphSettings g_GraphSettings{};
char g_szPendingBackup[256] = {};

GraphSettings DefaultGraphSettings(CTime now)
{
    constexpr int64_t kWeek = 7 * 24 * 3600;
    return GraphSettings{kItemPac, kItemVpv1, 0, now - kWeek, now};
}
