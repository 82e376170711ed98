#pragma once
#include <QLabel>
#include <QPointer>
#include <QString>

class QWidget;
class TTabWnd;

// One tab of a TTabWnd: its page window and the caption that shows its title
// over the strip. A disabled or hidden tab cannot be clicked or made current;
// a hidden one takes no room in the strip.
class TTabItem {
public:
    TTabItem(TTabWnd* parent, const QString& title, QWidget* window);
    virtual ~TTabItem();
    TTabItem(const TTabItem&) = delete;
    TTabItem& operator=(const TTabItem&) = delete;

    // The page, or null once it is gone.
    QWidget* GetWindow() const { return m_window; }
    QLabel* GetCaption() const { return m_caption; }
    QString GetTitle() const;
    void SetTitle(const QString& title);

    bool IsEnabled() const { return m_enabled; }
    bool IsVisible() const { return m_visible; }
    void Enable(bool enable);
    void Show(bool show);
    // The enable state the page gets each time its tab becomes current.
    bool IsWindowEnabled() const { return m_windowEnabled; }
    void EnableWindow(bool enable) { m_windowEnabled = enable; }

    // Extent in the strip, in client pixels, from the last layout of the strip.
    int Left() const { return m_left; }
    int Right() const { return m_right; }

private:
    friend class TTabWnd;

    QPointer<TTabWnd> m_parent;
    QPointer<QWidget> m_window;
    QPointer<QLabel> m_caption;
    bool m_windowEnabled = true;
    bool m_enabled = true;
    bool m_visible = true;
    int m_left = 0;
    int m_right = 0;
};
