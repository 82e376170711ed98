#pragma once
#include <QImage>
#include <QSize>
#include <string>

class CDC;

// The picture behind a tile view, stretched to the view's client size. The
// file is read again only when its path changes or a reload is asked for; a
// new client size stretches the picture already read. A path that is empty
// or cannot be read leaves no picture, and the view its plain background.
class CBackgroundPicture {
public:
    // Brings the picture up to date for path and size before a paint.
    void Update(const std::string& path, const QSize& size);
    // Reads the file at the next Update even if its path is unchanged.
    void RequestReload() { m_reload = true; }

    bool IsLoaded() const { return !m_stretched.isNull(); }
    // The picture, or fill where there is none, over the rectangle (0, 0, size).
    void Draw(CDC& dc, const QSize& size, uint32_t fill) const;

private:
    std::string m_path;
    bool m_reload = true;
    QImage m_source;
    QImage m_stretched;
};
