#pragma once
#include <QString>

#include "uikit/View.h"

class QTextBrowser;

// The help window's view: the local help page of the language that is
// current when the window opens.
class CHelpView : public CView {
    Q_OBJECT
public:
    CHelpView();

    // Builds the page's address from the current directory and the
    // document's language and shows the page.
    void OnInitialUpdate() override;

    // "file://<dir>/TARX Help/TARX Help<suffix>.htm"; dir without a trailing '/'.
    static QString HelpAddress(int language, const QString& dir);
    // The address last navigated to.
    const QString& GetLocationURL() const { return m_address; }
    QTextBrowser* Browser() const { return m_browser; }

    void Navigate(const QString& address);

private:
    QTextBrowser* m_browser;
    QString m_address;
};
