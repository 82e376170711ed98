#pragma once
#include "lang/EffectiveLanguage.h"

class CCorvantaDoc;

// The language the user interface shows for the document's stored language.
int EffectiveLanguage(const CCorvantaDoc& doc);
