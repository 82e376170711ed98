#pragma once
#include <QFont>
#include <QImage>
#include <filesystem>
#include <functional>
#include <vector>

#include "graphs/GraphSettings.h"
#include "plant/Records.h"
#include "uikit/DC.h"
#include "uikit/View.h"

class CCorvantaDoc;
class QPushButton;

// What the history graph and the group graph share: the plot rectangle, the
// record buffer, the grid, the time axes and the mapping of times to x. A
// graph draws outside the paint cycle into its own image (or onto a printed
// page while printing); a paint only copies that image to the window.
class CHistGraphView : public CView {
    Q_OBJECT
public:
    CHistGraphView();
    ~CHistGraphView() override;

    CCorvantaDoc* GetPlant() const;
    int Language() const;
    std::filesystem::path Root() const;

    GraphSettings& Settings() { return m_Settings; }
    const std::vector<HistRecord>& Records() const { return m_Records; }
    int RecordCount() const { return m_nRecordCount; }
    void SetRecordCount(int count) { m_nRecordCount = count; }
    // The plot area in device units.
    void SetGraphRect(int left, int top, int right, int bottom);
    QRect GraphRect() const { return QRect(QPoint(m_nLeft, m_nTop), QPoint(m_nRight, m_nBottom)); }
    const QImage& Buffer() const { return m_Buffer; }

    // Value of a code in a record (with its three-phase part); 0 for a code
    // the record does not carry.
    static int32_t GetItemValue(const HistRecord& record, int code);
    // Weekday of a time, Sunday 0 .. Saturday 6.
    static int WeekDay(CTime t);
    // Where a printed text of width w that the layout puts at x starts: at
    // x, or further left so that it ends inside the page (logical units
    // times xScale), but not left of the page's margin.
    static int PrintedTextX(int x, int width, double xScale);

    struct WeekDayRun {
        CTime start;
        int32_t minutes = 0;
    };
    // Per weekday the time of its run's first sample and the minutes it spans.
    void BuildWeekDayTable(const std::vector<CTime>& times);
    // x offset of a time in a plot of width w by the settings' scale.
    int TimeToX(int w, CTime t) const;

    // Keys as the graphs read them: which Ctrl and Shift keys are held.
    struct KeyState {
        bool ctrl = false;
        bool leftCtrl = false;
        bool rightCtrl = false;
        bool shift = false;
    };
    virtual void OnKeyDown(int key, const KeyState& held) = 0;

    // A language change names the buttons and the frame anew and redraws.
    void OnUpdate(CView* sender, unsigned hint) override;

    // Prints on a page of the logical size through dc (printing state set
    // around drawPage, the screen rectangle kept).
    void PrintOnPage(CDC& dc, int left, int top, int right, int bottom, const std::function<void()>& drawPage);
    // Print dialog, then the page; the page function of a test replaces the printer.
    bool PrintWithDialog(int left, int top, int right, int bottom, const std::function<void()>& drawPage);

    static constexpr COLORREF kBackground = 0xD3D3D3;
    static constexpr COLORREF kPlot = 0xF5F5F5;
    static constexpr COLORREF kPlotPrinted = 0xBCBCBC;
    static constexpr COLORREF kFirstColour = 0x0000F0;
    static constexpr COLORREF kSecondColour = 0xFF0000;
    static constexpr COLORREF kFirstPrinted = 0x0000C8;
    enum : unsigned { kRefreshTimer = 1 };
    static constexpr int kRefreshPeriod = 15000;

protected:
    // Runs f on the page while printing, else on the image (made to the
    // window's size first), and asks for a repaint.
    void WithDC(const std::function<void(CDC&)>& f);
    // The fonts of a drawing: the view's own on the screen, made to the
    // page's scale while printing.
    QFont SmallFont() const;
    QFont LargeFont() const;
    QFont PrintFont(double height) const;
    // trunc(n * f_x) and trunc(n * f_y).
    int Fx(double n) const;
    int Fy(double n) const;

    // Plot background and grid; screen grid dots in gridColour.
    void DrawGridOn(CDC& dc, COLORREF gridColour);
    // Blanks the bands around the plot where the last drawing's texts stand.
    void EraseTexts(CDC& dc);
    // Five axis values at x, the top one maxDy above the plot.
    void DrawAxisValues(CDC& dc, int x, int maxDy, int code, int64_t max, int64_t min);
    // Time axis of the scale from first to last; the week axis starts at the
    // Sunday of weekFrom, the month and year captions name caption.
    void DrawXAxis(CDC& dc, CTime first, CTime last, CTime weekFrom, CTime caption);
    void TextAt(CDC& dc, int x, int y, const std::string& text, COLORREF colour);

    void OnDraw(CDC& dc) override;
    // Draws the whole view into the image; the views' paint.
    virtual void DrawAll() = 0;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Next redraw of the image comes from DrawAll.
    void Invalidate();
    // The Prev, Next and Print buttons, named in the view's language; they
    // leave the keyboard focus with the view.
    void AddButtons(const std::function<void()>& onPrev, const std::function<void()>& onNext,
                    const std::function<void()>& onPrint);
    // The buttons' places by the view's size and language.
    virtual void PlaceButtons() = 0;
    // The frame's caption where it speaks the view's language.
    virtual void UpdateCaption() {}

    QPushButton* m_pPrev = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pPrint = nullptr;

    GraphSettings m_Settings;
    std::vector<HistRecord> m_Records;
    int m_nRecordCount = 0;
    int m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
    bool m_bPrinting = false;
    CDC* m_pPrinterDC = nullptr;
    double m_xScale = 1.0, m_yScale = 1.0;
    // Time range of the day axis and of TimeToX on the day scale.
    CTime m_FirstTime;
    int64_t m_nDaySpan = 0;
    WeekDayRun m_WeekDays[7];
    QFont m_SmallFont;
    QFont m_LargeFont;
    QImage m_Buffer;
    bool m_bDirty = true;

private:
    // 00:00 of a local date given as tm fields, remembered for the next call.
    CTime CachedStart(int tmYear, int tmMon, int day) const;
    void NameButtons();

    mutable int64_t m_nStartKey = -1;
    mutable CTime m_StartOfKey;
    bool m_bLeftCtrl = false, m_bRightCtrl = false;
};
