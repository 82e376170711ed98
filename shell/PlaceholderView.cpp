#include "shell/PlaceholderView.h"

#include <QPalette>

CPlaceholderView::CPlaceholderView()
{
    // The plain background of the live views, 0xD3D3D3.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xD3, 0xD3, 0xD3));
    setPalette(pal);
    setAutoFillBackground(true);
}
