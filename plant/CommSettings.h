#pragma once
// An edit of the communication settings as the user left it: the COM
// channel entries and the list of DLU links. The document applies it in one
// step (CCorvantaDoc::ApplyCommSettings).
#include "plant/PlantStore.h"
#include "plant/Records.h"

class CCommSettings {
public:
    ComChannel channels[kMaxComChannels] = {};
    // The entry got its port number and line settings in this edit.
    bool numbered[kMaxComChannels] = {};
    int channelCount = 0;
    TcpLink links[kMaxTcpLinks] = {};
    int linkCount = 0;

    // The workers that must end before the edit is written: a worker keeps
    // the channel or link it was started on.
    struct Stops {
        bool channels[kMaxComChannels] = {};  // the channel is switched off
        bool links = false;                   // a link that had a worker changes or goes
    };
    Stops StopsNeeded(const CPlantStore& store) const;

    // Writes the edited fields into the store; the fields the workers write
    // stay theirs. A channel with a new port number and a new link have no
    // worker afterwards, so the next start gives them one.
    void WriteInto(CPlantStore& store) const;
};
