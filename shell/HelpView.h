#pragma once
#include <QString>

#include "uikit/View.h"

class QTextBrowser;

// The help window's view: the local help page of the language in effect,
// with the window's title in that language.
class CHelpView : public CView {
    Q_OBJECT
public:
    CHelpView();

    // Builds the page's address from the current directory and the
    // document's language, shows the page and titles the frame.
    void OnInitialUpdate() override;
    // A language change shows that language's page and title.
    void OnUpdate(CView* sender, unsigned hint) override;

    // The window's title: "TARX Help" in the language.
    static QString Title(int language);

    // "file://<dir>/TARX Help/TARX Help<suffix>.htm"; dir without a trailing '/'.
    static QString HelpAddress(int language, const QString& dir);
    // The address last navigated to.
    const QString& GetLocationURL() const { return m_address; }
    QTextBrowser* Browser() const { return m_browser; }

    void Navigate(const QString& address);

private:
    int Language() const;
    void ShowLanguage();

    QTextBrowser* m_browser;
    QString m_address;
};
