#pragma once
#include <QIcon>
#include <QSize>
#include <vector>

// Images of one size that a control draws by index.
class CImageList {
public:
    // cx x cy pixels; grow is how many slots are added at a time (a capacity hint).
    bool Create(int cx, int cy, int initial = 0, int grow = 4);
    // Index of the new image, or -1 before Create.
    int Add(const QIcon& icon);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    // The image at index, or a null icon.
    QIcon GetIcon(int index) const;
    QSize GetImageSize() const { return m_size; }

private:
    QSize m_size;
    int m_grow = 4;
    std::vector<QIcon> m_images;
};
