#pragma once

// The class library's own ids, which the program's menus and windows share.
enum : unsigned {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,

    ID_APP_ABOUT = 0xE140,        // 57664
    ID_APP_EXIT = 0xE141,         // 57665
    ID_FILE_NEW = 0xE100,         // 57600
    ID_FILE_OPEN = 0xE101,        // 57601

    AFX_IDW_TOOLBAR = 0xE800,     // 59392, also View > ToolBar
    AFX_IDW_STATUS_BAR = 0xE801,  // 59393, also View > StatusBar
    ID_VIEW_TOOLBAR = AFX_IDW_TOOLBAR,
    ID_VIEW_STATUS_BAR = AFX_IDW_STATUS_BAR,

    AFX_IDW_PANE_FIRST = 0xE900,  // the frame's client pane; splitter panes count up from it
};

// Commands from this id on are the window system's own and never greyed for
// want of a handler.
constexpr unsigned kFirstSystemCommand = 0xF000;
