#include "uikit/BackgroundPicture.h"

#include <QPainter>

#include "uikit/DC.h"

void CBackgroundPicture::Update(const std::string& path, const QSize& size)
{
    if (m_reload || path != m_path) {
        m_path = path;
        m_reload = false;
        m_source = QImage();
        m_stretched = QImage();
        if (!path.empty())
            m_source.load(QString::fromStdString(path));
    }
    if (m_source.isNull() || size.isEmpty()) {
        m_stretched = QImage();
        return;
    }
    // Opaque like the views' canvases: no blending with what was drawn before,
    // and the fastest copy at each paint.
    if (m_stretched.size() != size)
        m_stretched = m_source.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                          .convertToFormat(QImage::Format_RGB32);
}

void CBackgroundPicture::Draw(CDC& dc, const QSize& size, uint32_t fill) const
{
    if (IsLoaded())
        dc.Painter().drawImage(0, 0, m_stretched);
    else
        dc.FillSolidRect(0, 0, size.width(), size.height(), fill);
}
