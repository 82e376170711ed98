#pragma once
#include <QString>
#include <functional>

// Button and icon flags, with the window system's values.
enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
};

struct MessageBoxCall {
    QString text;
    QString caption;
    unsigned type;
};
// Answers a message box with IDOK, IDCANCEL, IDYES or IDNO.
using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;

// Shows a modal message box over the active window and returns the button
// chosen; the close box counts as Cancel, or No where there is no Cancel.
int MessageBox(const QString& text, const QString& caption = QString(), unsigned type = MB_OK);

// Replaces what answers MessageBox (tests answer it themselves); an empty
// handler brings back the real box. Returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
