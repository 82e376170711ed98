#include "dialogs/DialogInput.h"

#include <cerrno>
#include <cstdlib>

#include "uikit/MessageBox.h"

int64_t TypedNumber(const QString& text, int maxChars)
{
    const std::string bytes = text.left(maxChars).toStdString();
    errno = 0;
    const long long value = std::strtoll(bytes.c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

void ShowMessage(const std::string& text, const std::string& caption)
{
    MessageBox(QString::fromStdString(text), QString::fromStdString(caption), MB_OK);
}
