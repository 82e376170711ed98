#include "uikit/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "uikit/AfxRes.h"

namespace {

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

int ShowBox(const MessageBoxCall& call)
{
    using B = QMessageBox;
    B::Icon icon = B::NoIcon;
    switch (call.type & 0xF0) {
    case MB_ICONERROR: icon = B::Critical; break;
    case MB_ICONQUESTION: icon = B::Question; break;
    case MB_ICONEXCLAMATION: icon = B::Warning; break;
    case MB_ICONINFORMATION: icon = B::Information; break;
    }
    B::StandardButtons buttons = B::Ok;
    B::StandardButton escape = B::Ok;
    switch (call.type & 0x0F) {
    case MB_OKCANCEL: buttons = B::Ok | B::Cancel; escape = B::Cancel; break;
    case MB_YESNOCANCEL: buttons = B::Yes | B::No | B::Cancel; escape = B::Cancel; break;
    case MB_YESNO: buttons = B::Yes | B::No; escape = B::No; break;
    }
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    B box(icon, call.caption, call.text, buttons, parent);
    box.setEscapeButton(escape);
    switch (box.exec()) {
    case B::Cancel: return IDCANCEL;
    case B::Yes: return IDYES;
    case B::No: return IDNO;
    case B::Ok: return IDOK;
    default: return escape == B::No ? IDNO : IDCANCEL;
    }
}

} // namespace

int MessageBox(const QString& text, const QString& caption, unsigned type)
{
    const MessageBoxCall call{text, caption, type};
    return Handler() ? Handler()(call) : ShowBox(call);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
