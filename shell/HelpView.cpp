#include "shell/HelpView.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "uikit/FrameWnd.h"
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

QString CHelpView::Title(int language)
{
    return QString::fromStdString(platform::Format(GetLangStr_HelpTitle(language).c_str(), "TARX"));
}

int CHelpView::Language() const
{
    const CCorvantaDoc* doc = CPlantDocument::PlantOf(this);
    return doc ? EffectiveLanguage(*doc) : kLangEnglish;
}

void CHelpView::ShowLanguage()
{
    const int language = Language();
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetWindowText(Title(language));
    const QString address = HelpAddress(language, QString::fromStdString(platform::CurrentDirectory().string()));
    // Languages that share a page keep the place the reader is at.
    if (address != m_address)
        Navigate(address);
}

void CHelpView::OnInitialUpdate()
{
    ShowLanguage();
}

void CHelpView::OnUpdate(CView* sender, unsigned hint)
{
    if (hint == CPlantDocument::kLanguageHint)
        ShowLanguage();
    else
        CView::OnUpdate(sender, hint);
}

void CHelpView::Navigate(const QString& address)
{
    m_address = address;
    const QString path = address.startsWith(kFilePrefix) ? address.mid(kFilePrefix.size()) : address;
    if (QFileInfo::exists(path)) {
        m_browser->setSource(QUrl::fromLocalFile(path));
    } else {
        m_browser->setPlainText(QString::fromStdString(
            platform::Format(GetLangStr_HelpPageMissing(Language()).c_str(), path.toStdString().c_str())));
    }
}
