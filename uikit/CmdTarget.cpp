#include "uikit/CmdTarget.h"

#include "uikit/CmdUI.h"

void CCmdTarget::GetRoute(std::vector<CCmdTarget*>& route)
{
    route.push_back(this);
}

const CommandMap::Entry* CCmdTarget::FindOnRoute(unsigned id, int code, CCmdTarget** target)
{
    // Asked for every button several times a second: the route's storage is kept.
    thread_local std::vector<CCmdTarget*> route;
    route.clear();
    GetRoute(route);
    for (CCmdTarget* t : route) {
        const CommandMap* map = t->GetCommandMap();
        if (const CommandMap::Entry* e = map ? map->Find(id, code) : nullptr) {
            *target = t;
            return e;
        }
    }
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(unsigned id, int code, int arg)
{
    CCmdTarget* target = nullptr;
    const CommandMap::Entry* e = FindOnRoute(id, code, &target);
    if (!e)
        return false;
    e->handler(*target, nullptr, arg);
    return true;
}

bool CCmdTarget::OnUpdateCmdUI(CCmdUI& ui)
{
    CCmdTarget* target = nullptr;
    const CommandMap::Entry* e = FindOnRoute(ui.m_nID, CN_UPDATE_COMMAND_UI, &target);
    if (!e)
        return false;
    e->handler(*target, &ui, 0);
    return true;
}

bool CCmdTarget::HasCommandHandler(unsigned id)
{
    CCmdTarget* target = nullptr;
    return FindOnRoute(id, CN_COMMAND, &target) != nullptr;
}
