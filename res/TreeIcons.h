#pragma once
#include <QIcon>

#include "res/ResourceIds.h"

// The device tree icon of a resource id (IDI_TREE_ROOT and the device icons),
// 16 x 16; a null icon for another id.
QIcon TreeIcon(unsigned resourceId);
