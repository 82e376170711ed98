#include "uikit/ImageList.h"

bool CImageList::Create(int cx, int cy, int initial, int grow)
{
    if (cx <= 0 || cy <= 0)
        return false;
    m_size = QSize(cx, cy);
    m_grow = grow > 0 ? grow : 1;
    m_images.clear();
    m_images.reserve(static_cast<size_t>(initial > 0 ? initial : m_grow));
    return true;
}

int CImageList::Add(const QIcon& icon)
{
    if (m_size.isEmpty())
        return -1;
    if (m_images.size() == m_images.capacity())
        m_images.reserve(m_images.size() + static_cast<size_t>(m_grow));
    m_images.push_back(icon);
    return GetImageCount() - 1;
}

QIcon CImageList::GetIcon(int index) const
{
    if (index < 0 || index >= GetImageCount())
        return {};
    return m_images[static_cast<size_t>(index)];
}
