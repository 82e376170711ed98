#include "views/TileView.h"

#include <QMouseEvent>
#include <QPainter>
#include <string>

#include "plant/CorvantaDoc.h"
#include "plant/DocLanguage.h"
#include "views/PlantDocument.h"
#include "uikit/TileDrawing.h"
#include "views/ViewPopup.h"

CTileView::CTileView(int refreshPeriod)
    : m_refreshPeriod(refreshPeriod)
{
    // The paint covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CTileView::~CTileView() = default;

CCorvantaDoc* CTileView::GetDocument() const
{
    return CPlantDocument::PlantOf(this);
}

void CTileView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    SetTimer(kRefreshTimer, m_refreshPeriod);
}

void CTileView::OnTimer(unsigned)
{
    update();
}

QImage CTileView::Render(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    if (size.isEmpty())
        return image;
    QPainter painter(&image);
    CDC dc(painter);
    std::string background;
    if (CCorvantaDoc* doc = GetDocument()) {
        auto lock = doc->Lock();
        background = doc->overviewBackground;
        Collect(doc, EffectiveLanguage(*doc));
    } else {
        Collect(nullptr, 0);
    }
    // The picture is read without the lock.
    m_background.Update(background, size);
    m_background.Draw(dc, size, tile::kPlainBackground);
    DrawTiles(dc, size);
    return image;
}

void CTileView::OnDraw(CDC& dc)
{
    dc.Painter().drawImage(0, 0, Render(size()));
}

void CTileView::mousePressEvent(QMouseEvent* event)
{
    CView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(event->position().toPoint());
}

void CTileView::TrackPopup(const QPoint& point, int submenu)
{
    const CCorvantaDoc* doc = GetDocument();
    CViewPopup popup(doc ? EffectiveLanguage(*doc) : kLangEnglish, submenu);
    popup.Localize();
    popup.Track(this, point);
}
