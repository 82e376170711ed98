#include "dialogs/tools/FileChoice.h"

#include <QFileDialog>
#include <QFileInfo>

std::string CFileChoice::QtFilter(const std::string& filter)
{
    std::string out;
    size_t at = 0;
    while (at < filter.size()) {
        const size_t bar = filter.find('|', at);
        if (bar == std::string::npos || bar == at)
            break;
        const size_t end = filter.find('|', bar + 1);
        std::string label = filter.substr(at, bar - at);
        const std::string pattern = filter.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
        // Qt reads the patterns from the parentheses of the label.
        if (label.find('(') == std::string::npos)
            label += " (" + pattern + ")";
        if (!out.empty())
            out += ";;";
        out += label;
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return out;
}

std::optional<std::string> CFileChoice::Ask(QWidget* parent, const Request& request)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
    dialog.setNameFilter(QString::fromStdString(QtFilter(request.filter)));
    if (request.fileName.find('*') == std::string::npos)
        dialog.selectFile(QString::fromStdString(request.fileName));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : files.first().toStdString();
}
