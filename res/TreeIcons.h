#pragma once
#include <QIcon>

// Icons of the device tree, 16 x 16.
enum : unsigned {
    IDI_INVERTER_ONLINE = 151,
    IDI_TREE_ROOT = 153,
    IDI_DEVICE_OFFLINE = 157,  // an inverter not online, a DLU without its link
    IDI_DLU_ONLINE = 164,
};

// The icon of a resource id above; a null icon for another id.
QIcon TreeIcon(unsigned resourceId);
