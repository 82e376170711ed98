#pragma once
#include <QProxyStyle>

// The look of a child frame whose close box is disabled: the close button of
// its title bar, and of the window controls it puts into the menu bar while
// maximised, is drawn greyed, and a press on it hits nothing.
class CNoCloseStyle : public QProxyStyle {
    Q_OBJECT
public:
    CNoCloseStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                     const QWidget* widget = nullptr) const override;

    // The close button of a title bar or of the maximised window controls; none for other controls.
    static SubControl CloseButtonOf(ComplexControl control);
};
