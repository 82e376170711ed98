#pragma once
#include <QString>

// The rows of a report-style list kept by their owner in whatever form is
// compact for it; the list asks only for the cells it shows.
class CListRows {
public:
    virtual ~CListRows() = default;
    virtual int RowCount() const = 0;
    virtual QString CellText(int row, int column) const = 0;
};
