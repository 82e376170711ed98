#pragma once
#include <memory>
#include <utility>

#include "uikit/ListRows.h"

// A table that gives its cells as UTF-8 text (RowCount(), Cell(row, column)),
// shown in a report list without copying it.
template <class Table>
class CTableRows : public CListRows {
public:
    explicit CTableRows(std::shared_ptr<const Table> table) : m_table(std::move(table)) {}

    int RowCount() const override { return int(m_table->RowCount()); }
    QString CellText(int row, int column) const override
    {
        const auto text = m_table->Cell(std::size_t(row), column);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

private:
    std::shared_ptr<const Table> m_table;
};
