#pragma once
#include <QImage>

#include "uikit/BackgroundPicture.h"
#include "uikit/DC.h"
#include "uikit/View.h"

class CCorvantaDoc;

// A live view of tiles over the background picture (the group view and the
// communication status): what its tiles show is copied under the document's
// lock, then drawn without it into an image that goes to the window in one
// copy. The view is drawn again at each tick of its refresh timer.
class CTileView : public CView {
    Q_OBJECT
public:
    explicit CTileView(int refreshPeriod);
    ~CTileView() override;

    CCorvantaDoc* GetDocument() const;

    void OnInitialUpdate() override;

    // The whole view for a client size.
    QImage Render(const QSize& size);

    enum : unsigned { kRefreshTimer = 1 };

protected:
    // With the document locked: copies what the tiles show. A null document
    // leaves nothing to show.
    virtual void Collect(CCorvantaDoc* doc, int language) = 0;
    // Without the lock, over the background: the edges, tiles and texts.
    virtual void DrawTiles(CDC& dc, const QSize& size) = 0;
    virtual void OnLButtonDown(const QPoint& point) {}
    virtual void OnRButtonDown(const QPoint& point) {}

    // One submenu of the language's popup resource (CViewPopup) at a point of the view.
    void TrackPopup(const QPoint& point, int submenu);

    void OnDraw(CDC& dc) override;
    void OnTimer(unsigned id) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CBackgroundPicture m_background;
    int m_refreshPeriod;
};
