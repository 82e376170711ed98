#pragma once
#include <QString>

// Qt's own texts (message-box buttons, file dialogs) in the language the
// program shows: Qt's translation of a locale from the system's Qt
// translations folder. One translation is in use at a time.
class CQtTranslation {
public:
    // Uses Qt's translation for locale ("de", "zh_CN") in place of the one
    // before; "en", an empty locale or one without a file leaves Qt's English
    // texts. Returns whether a translation is in use.
    static bool Use(const QString& locale);
};
