#include "plant/store/ErrorLogTable.h"

#include <algorithm>
#include <cstdio>

#include "plant/store/HistoryTable.h"
#include "lang/LangText.h"
#include "plant/DataItems.h"
#include "plant/store/ErrorHistoryFile.h"

using platform::Format;

namespace {

// An event still open has the "never" end; anything before 2005 counts as open.
bool IsOpen(CTime end)
{
    static const CTime k2005(2005, 1, 1, 0, 0, 0);
    return end < k2005;
}

bool Sane(CTime t)
{
    static const CTime k1970(1970, 1, 2, 0, 0, 0);
    static const CTime k2100(2100, 1, 1, 0, 0, 0);
    return t >= k1970 && t < k2100;
}

std::string ShortTime(CTime t)
{
    return Format("%02d/%02d/%02d %02d:%02d:%02d", t.GetYear() % 100, t.GetMonth(), t.GetDay(), t.GetHour(),
                  t.GetMinute(), t.GetSecond());
}

std::string GermanTime(CTime t)
{
    return Format("%02d/%02d/%4d %02d:%02d:%02d", t.GetDay(), t.GetMonth(), t.GetYear(), t.GetHour(), t.GetMinute(),
                  t.GetSecond());
}

// A field followed by the separator, in double quotes when it must be.
void AppendField(std::string* out, std::string_view field, char separator)
{
    if (field.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos) {
        *out += field;
    } else {
        *out += '"';
        for (char c : field) {
            if (c == '"')
                *out += '"';
            *out += c;
        }
        *out += '"';
    }
    *out += separator;
}

// The next record of a CSV text: up to a line end outside double quotes,
// without that line end (and a CR before it). A double quote opens a quoted
// field only at the start of a field.
std::string_view NextRecord(std::string_view* bytes, char separator)
{
    bool fieldStart = true, quoted = false;
    size_t at = 0;
    for (; at < bytes->size(); ++at) {
        const char c = (*bytes)[at];
        if (quoted) {
            if (c == '"') {
                if (at + 1 < bytes->size() && (*bytes)[at + 1] == '"')
                    ++at;
                else
                    quoted = false;
            }
        } else if (c == '\n') {
            break;
        } else if (c == separator) {
            fieldStart = true;
            continue;
        } else if (c == '"' && fieldStart) {
            quoted = true;
        }
        fieldStart = false;
    }
    std::string_view record = bytes->substr(0, at);
    *bytes = at < bytes->size() ? bytes->substr(at + 1) : std::string_view();
    if (!record.empty() && record.back() == '\r')
        record.remove_suffix(1);
    return record;
}

// The first count fields of a record, each cut to maxField bytes; a field in
// double quotes loses them and its doubled quotes become one.
std::vector<std::string> SplitRecord(std::string_view record, char separator, size_t count, size_t maxField)
{
    std::vector<std::string> fields;
    size_t at = 0;
    while (fields.size() < count) {
        std::string field;
        if (at < record.size() && record[at] == '"') {
            for (++at; at < record.size(); ++at) {
                if (record[at] == '"') {
                    if (at + 1 < record.size() && record[at + 1] == '"')
                        ++at;
                    else
                        break;
                }
                field += record[at];
            }
            // Anything between the closing quote and the separator stays with the field.
            const size_t sep = record.find(separator, std::min(at + 1, record.size()));
            if (at + 1 < record.size())
                field += record.substr(at + 1, sep == std::string_view::npos ? std::string_view::npos : sep - at - 1);
            at = sep;
        } else {
            const size_t sep = record.find(separator, at);
            field = record.substr(at, sep == std::string_view::npos ? std::string_view::npos : sep - at);
            at = sep;
        }
        fields.emplace_back(platform::CutUtf8(field, maxField));
        if (at == std::string_view::npos)
            break;
        ++at;
    }
    return fields;
}

} // namespace

int CErrorLogTable::LowestBit(uint32_t bits)
{
    for (int b = 0; b < 32; ++b)
        if (bits & (1u << b))
            return b;
    return -1;
}

bool CErrorLogTable::IsWarning(const InvErrRecord& r)
{
    return r.value1 == 10 && r.value2 == 11 && r.value3 == 12;
}

std::string CErrorLogTable::GetErrorText(uint32_t errorBits, int language)
{
    return GetErrorBitText(errorBits, language) + " (" + GetInvErrorText(errorBits, language) + ")";
}

std::string CErrorLogTable::FormatErrorValue(int bit, const InvErrRecord& r)
{
    const int v1 = r.value1, v2 = r.value2, v3 = r.value3;
    switch (bit) {
    case 10: return Format("GFCI : %d.%03d A", v1 / 1000, v1 % 1000);
    case 13: return Format("Temp. : %d.%1d %s", v1 / 10, v1 % 10, GetCelsiusSign().c_str());
    case 15:
        if (v2)
            return Format("Vpv1/2/3 : %d.%1d/%d.%1d/%d.%1d V", v1 / 10, v1 % 10, v2 / 10, v2 % 10, v3 / 10, v3 % 10);
        return Format("Vpv : %d.%1d V", v1 / 10, v1 % 10);
    case 16: case 17:
        if (v2)
            return Format("Vac1/2/3 : %d.%1d/%d.%1d/%d.%1d V", v1 / 10, v1 % 10, v2 / 10, v2 % 10, v3 / 10, v3 % 10);
        return Format("Vac : %d.%1d V", v1 / 10, v1 % 10);
    case 29:
        if (v2)
            return Format("Fac1/2/3 : %d.%02d/%d.%02d/%d.%02d Hz", v1 / 100, v1 % 100, v2 / 100, v2 % 100, v3 / 100,
                          v3 % 100);
        return Format("Fac : %d.%02d Hz", v1 / 100, v1 % 100);
    default: return {};
    }
}

std::vector<InvErrRecord> CErrorLogTable::Records(std::string_view bytes)
{
    const bool v110 = bytes.size() >= 20 && bytes.substr(16, 4) == "1.10";
    const size_t first = v110 ? size_t(CErrorHistoryFile::kHeaderSize) : 0;
    std::vector<InvErrRecord> out;
    for (size_t at = first; at + CErrorHistoryFile::kRecordSize <= bytes.size(); at += CErrorHistoryFile::kRecordSize)
        out.push_back(CErrorHistoryFile::Decode(reinterpret_cast<const uint8_t*>(bytes.data() + at)));
    return out;
}

CErrorLogTable::Result CErrorLogTable::LoadErrorFile(std::string_view bytes, CTime from, CTime to, int language,
                                                     CTextTable* rows)
{
    if (bytes.substr(0, kMagic.size()) != kMagic)
        return Result::BadMagic;
    rows->Clear();
    for (const InvErrRecord& r : Records(bytes)) {
        const std::string_view serial = platform::FieldText(r.serial);
        const CTime start(r.start), end(r.end);
        if (serial.empty() || start < from || start > to)
            continue;
        Row row;
        row[0] = std::string(serial);
        row[1] = ShortTime(start);
        row[2] = IsOpen(end) || !Sane(end) ? "----/--/-- --:--:--" : ShortTime(end);
        const bool warning = IsWarning(r);
        row[3] = warning ? "----" : GetInvModeText(r.code, language);
        row[4] = warning ? GetInvStateText(r.code) : GetErrorText(r.errorBits, language);
        const int bit = LowestBit(r.errorBits);
        row[5] = bit < 0 ? std::string() : FormatErrorValue(bit, r);
        rows->AddRow(row);
    }
    return Result::Ok;
}

void CErrorLogTable::LoadCsv(std::string_view bytes, CTime from, CTime to, char separator, platform::Codepage legacy,
                             CTextTable* rows)
{
    rows->Clear();
    NextRecord(&bytes, separator);  // the heading line
    while (!bytes.empty()) {
        const std::string text = platform::DecodeText(NextRecord(&bytes, separator), legacy);
        const std::vector<std::string> fields = SplitRecord(text, separator, kColumns, kMaxField);
        if (fields.size() < 2)
            continue;
        // "%4d/%02d/%02d" on a two-digit year: the year counts from 2000.
        int year = 0, month = 0, day = 0;
        char tail = 0;
        if (std::sscanf(fields[1].c_str(), "%4d/%2d/%2d%c", &year, &month, &day, &tail) < 3)
            continue;
        if (year < 0 || year > 99 || month < 1 || month > 12 || day < 1 || day > 31)
            continue;
        const CTime date(year + 2000, month, day, 0, 0, 1);
        if (date < from || date > to)
            continue;
        std::string_view cells[kColumns];
        for (size_t c = 0; c < fields.size(); ++c)
            cells[c] = fields[c];
        rows->AddRow(cells, kColumns);
    }
}

std::string CErrorLogTable::ExportCsv(std::string_view bytes, CTime from, CTime to, int language, char separator)
{
    const bool german = language == kLangGerman;
    std::string out = CHistoryTable::FillSeparator(GetLangStr_ErrorLogCsvHeading(language), separator);
    for (const InvErrRecord& r : Records(bytes)) {
        const CTime start(r.start), end(r.end);
        if (start < from || start > to)
            continue;
        AppendField(&out, platform::FieldText(r.serial), separator);
        AppendField(&out, german ? GermanTime(start) : ShortTime(start), separator);
        if (IsOpen(end) || !Sane(end))
            AppendField(&out, german ? "--/--/---- --:--:--" : "----/--/-- --:--:--", separator);
        else
            AppendField(&out, german ? GermanTime(end) : ShortTime(end), separator);
        if (IsWarning(r)) {
            AppendField(&out, "----", separator);
            AppendField(&out, GetInvStateText(r.code) + " ", separator);
        } else {
            AppendField(&out, GetInvModeText(r.code, language), separator);
            AppendField(&out, GetErrorText(r.errorBits, language), separator);
        }
        const int bit = LowestBit(r.errorBits);
        AppendField(&out, bit < 0 ? std::string() : FormatErrorValue(bit, r), separator);
        out += "\r\n";
    }
    return out;
}
