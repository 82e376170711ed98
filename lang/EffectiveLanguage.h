#pragma once

// The language the user interface shows for a stored language index: a value
// outside 0 to 5 (only a hand-edited Melrix.ini holds one) reads as English.
inline int EffectiveLanguage(int language)
{
    return language >= 0 && language <= 5 ? language : 0;
}
