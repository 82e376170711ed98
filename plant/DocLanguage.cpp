#include "plant/DocLanguage.h"

#include "plant/PlantStore.h"

int EffectiveLanguage(const CPlantStore& doc)
{
    return EffectiveLanguage(doc.GetShared(doc.language));
}
