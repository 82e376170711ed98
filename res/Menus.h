#pragma once
#include <vector>

#include "uikit/Menu.h"

// The items of a menu resource; empty for an id that has none.
const std::vector<MenuTemplateItem>& MenuResource(unsigned id);
