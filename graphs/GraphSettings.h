#pragma once
#include <cstdint>

#include "platform/Time.h"

// What a history graph shows: two data-item codes, the period scale
// (0 day, 1 week, 2 month, 3 year) and the From and To dates.
struct GraphSettings {
    int32_t firstItem;
    int32_t secondItem;
    int32_t scale;
    CTime start;
    CTime end;
};

// A history graph's choice before the user changes it: Pac and Vpv1 by day,
// the seven days up to now.
GraphSettings DefaultGraphSettings(CTime now);

// The choice and the backup file name that DLU > Backup Data Graph hands to
// the next history graph window; all zero until then.
extern GraphSettings g_GraphSettings;
extern char g_szPendingBackup[256];
