#include "shell/layout/TabItem.h"

#include <QLabel>

#include "shell/layout/TabWnd.h"

TTabItem::TTabItem(TTabWnd* parent, const QString& title, QWidget* window)
    : m_parent(parent), m_window(window), m_caption(new QLabel(title, parent))
{
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_caption->setGeometry(0, 0, 0, 0);
    // Clicks on the caption are the strip's, as with a static text.
    m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    CWnd::SetDlgCtrlID(m_caption, 0xFFFF);
    m_caption->show();
}

TTabItem::~TTabItem()
{
    delete m_caption.data();
}

QString TTabItem::GetTitle() const
{
    return m_caption ? m_caption->text() : QString();
}

void TTabItem::SetTitle(const QString& title)
{
    if (m_caption)
        m_caption->setText(title);
}

void TTabItem::Enable(bool enable)
{
    m_enabled = enable;
    if (m_caption)
        m_caption->setEnabled(enable);
    if (m_parent)
        m_parent->InvalidateTabs();
}

void TTabItem::Show(bool show)
{
    m_visible = show;
    if (m_caption)
        m_caption->setVisible(show);
    if (m_parent)
        m_parent->InvalidateTabs();
}
