#pragma once
#include "uikit/DialogTemplate.h"
#include "uikit/View.h"

// A view whose contents are the controls of a dialog template, placed as in
// a dialog.
class CFormView : public CView {
    Q_OBJECT
public:
    explicit CFormView(DialogTemplate formTemplate);

    bool Create(QWidget* parent, const QRect& rect, unsigned id, CCreateContext* context) override;
    // The first control with the id, or null.
    QWidget* GetDlgItem(unsigned id) const;

private:
    DialogTemplate m_template;
};
