#pragma once
#include <vector>

#include "plant/Records.h"
#include "platform/Text.h"

// A group record with its name, members and channels, as the settings store it.
inline InvGroup MakeInvGroup(const char* name, const std::vector<const char*>& members, const std::vector<int>& channels)
{
    InvGroup g{};
    platform::CopyField(g.name, name);
    for (const char* m : members)
        platform::CopyField(g.members[g.memberCount++], m);
    for (int c : channels)
        g.channels[g.channelCount++] = c;
    return g;
}
