#pragma once
#include "uikit/FormView.h"

// The framework's form view: enabling or disabling it does the same to every
// control inside it, and one call gives them all a font.
class TVisualFormView : public CFormView {
    Q_OBJECT
public:
    explicit TVisualFormView(DialogTemplate formTemplate);

    // Null gives the controls the default font back.
    void SetFont(const QFont* font);

protected:
    void changeEvent(QEvent* event) override;
};
