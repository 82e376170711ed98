#include "uikit/NoCloseStyle.h"

#include <QPainter>
#include <QStyleOptionComplex>

CNoCloseStyle::CNoCloseStyle() = default;

QStyle::SubControl CNoCloseStyle::CloseButtonOf(ComplexControl control)
{
    switch (control) {
    case CC_TitleBar: return SC_TitleBarCloseButton;
    case CC_MdiControls: return SC_MdiCloseButton;
    default: return SC_None;
    }
}

void CNoCloseStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const SubControl close = CloseButtonOf(control);
    if (close == SC_None || !(option->subControls & close)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // As usual, then the close button once more with the colours of a
    // disabled control; the buttons keep their places, which depend on
    // which of them there are. Hit tests never find it, so it is never
    // hovered or pressed.
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    QStyleOptionTitleBar bar;
    QStyleOptionComplex plain;
    QStyleOptionComplex* greyed = &plain;
    if (const auto* titleBar = qstyleoption_cast<const QStyleOptionTitleBar*>(option)) {
        bar = *titleBar;
        greyed = &bar;
    } else {
        plain = *option;
    }
    greyed->activeSubControls = SC_None;
    greyed->state &= ~(State_Enabled | State_MouseOver | State_Sunken);
    greyed->palette.setCurrentColorGroup(QPalette::Disabled);
    painter->save();
    painter->setClipRect(subControlRect(control, option, close, widget));
    QProxyStyle::drawComplexControl(control, greyed, painter, widget);
    painter->restore();
}

QStyle::SubControl CNoCloseStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                        const QPoint& point, const QWidget* widget) const
{
    const SubControl hit = QProxyStyle::hitTestComplexControl(control, option, point, widget);
    return hit != SC_None && hit == CloseButtonOf(control) ? SC_None : hit;
}
