#pragma once
#include "lang/EffectiveLanguage.h"

class CPlantStore;

// The language the user interface shows for the document's stored language.
int EffectiveLanguage(const CPlantStore& doc);
