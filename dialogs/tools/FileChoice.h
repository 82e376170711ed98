#pragma once
#include <functional>
#include <optional>
#include <string>

class QWidget;

// The open and save file dialogs of the data tools. A filter is written as
// the window system writes it: "Text (*.txt)|*.txt|All (*.*)|*.*||".
class CFileChoice {
public:
    struct Request {
        bool save = false;
        std::string defaultExt;   // without the dot
        std::string fileName;     // initial name
        std::string filter;
    };
    // The chosen path (possibly empty), or nothing when the user cancels.
    using Chooser = std::function<std::optional<std::string>(const Request&)>;

    static std::optional<std::string> Ask(QWidget* parent, const Request& request);
    // The filter in Qt's notation: "Text (*.txt);;All (*.*)".
    static std::string QtFilter(const std::string& filter);
};
