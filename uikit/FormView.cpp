#include "uikit/FormView.h"

#include "uikit/DialogHost.h"

CFormView::CFormView(DialogTemplate formTemplate) : m_template(std::move(formTemplate)) {}

bool CFormView::Create(QWidget* parent, const QRect& rect, unsigned id, CCreateContext* context)
{
    QFont font(m_template.fontName);
    font.setPointSize(m_template.pointSize);
    setFont(font);
    for (const DialogControl& c : m_template.controls) {
        QWidget* w = DialogHost::CreateControl(c, font, this);
        w->setEnabled(!(c.style & WS_DISABLED));
        w->setVisible(!(c.style & WS_HIDDEN));
    }
    return CView::Create(parent, rect, id, context);
}

QWidget* CFormView::GetDlgItem(unsigned id) const
{
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (GetDlgCtrlID(w) == id)
            return w;
    return nullptr;
}
