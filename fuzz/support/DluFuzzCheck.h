#pragma once
// A broken invariant ends the fuzz run as a crash, with the input kept.
inline void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}
