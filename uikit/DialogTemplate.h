#pragma once
#include <QString>
#include <vector>

// The kinds of controls a dialog template places.
enum class ControlKind {
    Static,
    Edit,
    PushButton,
    DefPushButton,
    CheckBox,     // automatic
    RadioButton,  // automatic; consecutive radio buttons form a group, WS_GROUP starts a new one
    GroupBox,
    ListBox,
    ComboBox,     // drop-down with an edit field
    DropList,     // drop-down list without one
    Spin,         // up-down arrows without a buddy; reports UDN_DELTAPOS
    Progress,
    DateTimePicker,  // its text a display format (a numeric date when empty), changeable at run time; reports DTN_DATETIMECHANGE
    ListView,        // report-style list: titled columns, rows of texts
    IpAddress,    // four octet fields; its text is "a.b.c.d", an empty field leaves its place empty
    Picture,      // a picture drawn into a sunken box, where the dialog places it
};

// Style bits, with the window system's values.
enum : unsigned {
    ES_MULTILINE = 0x0004,
    ES_PASSWORD = 0x0020,
    ES_READONLY = 0x0800,
    ES_NUMBER = 0x2000,
    SS_CENTER = 0x0001,
    SS_RIGHT = 0x0002,
    LVS_SHOWSELALWAYS = 0x0008,
    WS_GROUP = 0x00020000,
    WS_DISABLED = 0x08000000,
    WS_HIDDEN = 0x80000000,  // created without WS_VISIBLE
};

// One control of a template; position and size in dialog units.
struct DialogControl {
    unsigned id;
    ControlKind kind;
    QString text;
    int x, y, cx, cy;
    unsigned style = 0;
};

// A dialog resource: caption, client size in dialog units, font, and the
// controls in creation order (which is also the tab order).
struct DialogTemplate {
    unsigned idd = 0;
    QString caption;
    int cx = 0, cy = 0;
    QString fontName = QStringLiteral("MS Shell Dlg");
    int pointSize = 8;
    std::vector<DialogControl> controls;
};
