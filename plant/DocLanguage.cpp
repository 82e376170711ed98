#include "plant/DocLanguage.h"

#include "plant/CorvantaDoc.h"

int EffectiveLanguage(const CCorvantaDoc& doc)
{
    return EffectiveLanguage(doc.GetShared(doc.language));
}
