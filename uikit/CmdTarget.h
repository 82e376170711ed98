#pragma once
#include <vector>

#include "uikit/CommandMap.h"

// Anything that can handle commands: views, frames, the application, dialogs.
// A command visits the targets of the receiver's route in order and runs in
// the first whose table has a handler for it.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the handler of (id, code) found first along the route; false when
    // nothing on the route handles it.
    bool OnCmdMsg(unsigned id, int code = CN_COMMAND, int arg = 0);
    // Runs the first update handler of ui's id along the route; false when none.
    bool OnUpdateCmdUI(CCmdUI& ui);
    // Whether some target on the route has a command handler for id.
    bool HasCommandHandler(unsigned id);

    // The targets a command sent to this one visits, in order. Frames put
    // their active view in front of themselves.
    virtual void GetRoute(std::vector<CCmdTarget*>& route);

protected:
    virtual const CommandMap* GetCommandMap() const { return nullptr; }

private:
    const CommandMap::Entry* FindOnRoute(unsigned id, int code, CCmdTarget** target);
};
