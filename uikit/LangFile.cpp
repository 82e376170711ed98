#include "uikit/LangFile.h"

#include <QWidget>

#include "platform/IniFile.h"
#include "uikit/Dialog.h"

std::string g_strLangFile;
platform::Codepage g_langFileCodepage = platform::Codepage::Windows1252;

namespace {

// The value of key in [String], cut to the length a text may have; def when
// the key is missing. The file is opened on every read, so a change of the
// current file shows at the next one.
QString ReadString(const QString& key, const QString& def)
{
    if (g_strLangFile.empty())
        return def;
    platform::IniFile file(g_strLangFile, g_langFileCodepage);
    const std::string k = key.toStdString();
    if (!file.HasKey("String", k))
        return def;
    const std::string value = file.GetString("String", k);
    return QString::fromStdString(std::string(platform::CutUtf8(value, kMaxLangText)));
}

} // namespace

QString LoadLangString(const QString& key)
{
    QString text = ReadString(key, QStringLiteral("Not found"));
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return text;
}

void TranslateDialog(CDialog* dlg, int idd)
{
    if (!dlg)
        return;
    dlg->TranslateTexts(unsigned(idd), [](const QString& key) { return ReadString(key, QString()); });
}
