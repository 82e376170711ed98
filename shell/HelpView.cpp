#include "shell/HelpView.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Files.h"
#include "views/PlantDocument.h"

namespace {
const QString kFilePrefix = QStringLiteral("file://");
}

CHelpView::CHelpView() : m_browser(new QTextBrowser(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setOpenExternalLinks(true);
}

QString CHelpView::HelpAddress(int language, const QString& dir)
{
    const char* suffix = "ENG";  // English, German, Italian and anything unknown
    switch (language) {
    case kLangFrench: suffix = "FR"; break;
    case kLangSpanish: suffix = "SP"; break;
    case kLangChinese: suffix = "CHN"; break;
    }
    const QString name = QStringLiteral("TARX");
    return QStringLiteral("%1%2/%3 Help/%4 Help%5.htm").arg(kFilePrefix, dir, name, name, QLatin1String(suffix));
}

void CHelpView::OnInitialUpdate()
{
    const CCorvantaDoc* doc = CPlantDocument::PlantOf(this);
    const int language = doc ? EffectiveLanguage(*doc) : kLangEnglish;
    Navigate(HelpAddress(language, QString::fromStdString(platform::CurrentDirectory().string())));
}

void CHelpView::Navigate(const QString& address)
{
    m_address = address;
    const QString path = address.startsWith(kFilePrefix) ? address.mid(kFilePrefix.size()) : address;
    if (QFileInfo::exists(path)) {
        m_browser->setSource(QUrl::fromLocalFile(path));
    } else {
        m_browser->setPlainText(QStringLiteral("The help page %1 was not found.").arg(path));
    }
}
