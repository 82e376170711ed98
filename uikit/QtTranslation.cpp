#include "uikit/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// Owned by the application object, so it goes with it.
QPointer<QTranslator> g_translator;

} // namespace

bool CQtTranslation::Use(const QString& locale)
{
    // Without the application object its translators are gone with it.
    if (!QCoreApplication::instance())
        return false;
    if (g_translator) {
        QCoreApplication::removeTranslator(g_translator);
        delete g_translator;
    }
    if (locale.isEmpty() || locale == QLatin1String("en"))
        return false;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    g_translator = translator;
    return true;
}
