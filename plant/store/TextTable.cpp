#include "plant/store/TextTable.h"


void CTextTable::AddRow(const std::string_view* cells, int count)
{
    m_rowStart.push_back(m_text.size());
    for (int c = 0; c < m_columns; ++c) {
        const std::string_view cell = c < count ? cells[c].substr(0, kMaxCell) : std::string_view();
        m_text += char(cell.size() & 0xFF);
        m_text += char(cell.size() >> 8);
        m_text += cell;
    }
}

std::string_view CTextTable::Cell(std::size_t row, int column) const
{
    if (row >= m_rowStart.size() || column < 0 || column >= m_columns)
        return {};
    std::size_t at = m_rowStart[row];
    for (int c = 0;; ++c) {
        const std::size_t length = uint8_t(m_text[at]) | std::size_t(uint8_t(m_text[at + 1])) << 8;
        if (c == column)
            return std::string_view(m_text).substr(at + 2, length);
        at += 2 + length;
    }
}

void CTextTable::Clear()
{
    m_text.clear();
    m_rowStart.clear();
}
