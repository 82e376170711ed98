#include "shell/layout/VisualFormView.h"

#include <QEvent>

TVisualFormView::TVisualFormView(DialogTemplate formTemplate) : CFormView(std::move(formTemplate)) {}

void TVisualFormView::SetFont(const QFont* font)
{
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(font ? *font : QFont());
}

void TVisualFormView::changeEvent(QEvent* event)
{
    CFormView::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        for (QWidget* w : findChildren<QWidget*>())
            w->setEnabled(isEnabled());
}
