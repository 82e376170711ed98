#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <vector>

class CCmdTarget;
class CCmdUI;

// Codes that travel with a command id. Menu and toolbar commands carry
// CN_COMMAND; update requests CN_UPDATE_COMMAND_UI; controls their
// notification codes, which the window system defines per control kind.
enum : int {
    CN_COMMAND = 0,
    CN_UPDATE_COMMAND_UI = -1,
    BN_CLICKED = 0,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    CBN_SELCHANGE = 1,
    CBN_EDITCHANGE = 5,
    EN_CHANGE = 0x300,
    UDN_DELTAPOS = -722,
    DTN_DATETIMECHANGE = -759,
};

// One class's table of command and notification handlers, linked to its base
// class's table. A class lists its handlers in one place, in the manner of a
// message map:
//
//   const CommandMap* CMainFrame::GetCommandMap() const
//   {
//       static const CommandMap map(CMDIFrameWnd::GetCommandMap(), {
//           ON_COMMAND(32802, &CMainFrame::OnFileExport),
//           ON_UPDATE_COMMAND_UI(32780, &CMainFrame::OnUpdateStartRecord),
//       });
//       return &map;
//   }
//
// The entries are made by the functions at the end of this file, named as
// the message-map entries they stand for. Button clicks are ON_COMMAND
// entries (BN_CLICKED is 0); other control notifications ON_NOTIFY.
class CommandMap {
public:
    // arg carries a notification's value (the position change of an up-down control).
    using Handler = std::function<void(CCmdTarget&, CCmdUI*, int arg)>;
    struct Entry {
        unsigned id;
        int code;
        Handler handler;
    };

    CommandMap(const CommandMap* base, std::initializer_list<Entry> entries)
        : m_base(base), m_entries(entries)
    {
        // Every button and menu item asks for its handler several times a
        // second; a table of a hundred entries is not walked for each.
        m_index.reserve(m_entries.size());
        for (const Entry& e : m_entries)
            m_index.emplace(Key(e.id, e.code), &e);  // the first entry of a pair wins
    }
    CommandMap(const CommandMap&) = delete;
    CommandMap& operator=(const CommandMap&) = delete;

    // The handler for (id, code): this class's first, then its bases'.
    const Entry* Find(unsigned id, int code) const
    {
        const uint64_t key = Key(id, code);
        for (const CommandMap* map = this; map; map = map->m_base)
            if (auto it = map->m_index.find(key); it != map->m_index.end())
                return it->second;
        return nullptr;
    }

private:
    static uint64_t Key(unsigned id, int code)
    {
        return uint64_t{id} << 32 | static_cast<uint32_t>(code);
    }

    const CommandMap* m_base;
    std::vector<Entry> m_entries;
    std::unordered_map<uint64_t, const Entry*> m_index;
};

template <class T>
CommandMap::Entry ON_COMMAND(unsigned id, void (T::*fn)())
{
    return {id, CN_COMMAND, [fn](CCmdTarget& t, CCmdUI*, int) { (static_cast<T&>(t).*fn)(); }};
}

template <class T>
CommandMap::Entry ON_UPDATE_COMMAND_UI(unsigned id, void (T::*fn)(CCmdUI*))
{
    return {id, CN_UPDATE_COMMAND_UI,
            [fn](CCmdTarget& t, CCmdUI* ui, int) { (static_cast<T&>(t).*fn)(ui); }};
}

template <class T>
CommandMap::Entry ON_NOTIFY(int code, unsigned id, void (T::*fn)())
{
    return {id, code, [fn](CCmdTarget& t, CCmdUI*, int) { (static_cast<T&>(t).*fn)(); }};
}

// For notifications that carry a value, such as UDN_DELTAPOS.
template <class T>
CommandMap::Entry ON_NOTIFY(int code, unsigned id, void (T::*fn)(int))
{
    return {id, code, [fn](CCmdTarget& t, CCmdUI*, int arg) { (static_cast<T&>(t).*fn)(arg); }};
}
