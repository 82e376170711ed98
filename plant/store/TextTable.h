#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Rows of texts kept in one buffer: a list of a million rows costs its
// texts and a few bytes a cell, not an object per cell.
class CTextTable {
public:
    // Longest cell kept; a longer one is cut.
    static constexpr std::size_t kMaxCell = 0xFFFF;

    explicit CTextTable(int columns) : m_columns(columns) {}

    int Columns() const { return m_columns; }
    std::size_t RowCount() const { return m_rowStart.size(); }
    // Appends a row of count cells; missing cells are empty, extra ones dropped.
    void AddRow(const std::string_view* cells, int count);
    template <std::size_t N>
    void AddRow(const std::array<std::string, N>& row)
    {
        std::array<std::string_view, N> cells;
        for (std::size_t c = 0; c < N; ++c)
            cells[c] = row[c];
        AddRow(cells.data(), int(N));
    }
    std::string_view Cell(std::size_t row, int column) const;
    void Clear();

private:
    int m_columns;
    std::string m_text;                 // each cell: its length in two bytes, then its bytes
    std::vector<std::size_t> m_rowStart;
};
