#include "plant/store/HistoryTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "lang/LangText.h"
#include "platform/BinaryFile.h"
#include "platform/LittleEndian.h"
#include "plant/Records.h"
#include "plant/store/HistoryFile.h"
#include "plant/store/HistoryLock.h"
#include "plant/store/SensorFile.h"

using platform::Format;
using platform::GetLE;

namespace {

// Value codes of the CSV columns after the time, by record size; the four
// sensor values follow.
constexpr int kCodes84[] = {0, 65, 66, 67, 11, 8, 13, 74, 1, 2, 3, 4, 5, 6, 49, 50, 51, 65, 129, 193, 66, 130, 194};
constexpr int kCodes48[] = {0, 65, 66, 67, 11, 8, 13, 74, 1, 2, 3, 4, 5, 6, 49, 50, 51};
constexpr int kCodes44[] = {0, 65, 66, 67, 11, 8, 74, 1, 2, 3, 4, 5, 6, 49, 50, 51};
// Value codes of list columns 1 to 23 (24 to 27 are the sensor values).
constexpr int kListCodes[] = {0, 65, 66, 67, 11, 8, 13, 74, 1, 2, 3, 4, 5, 6, 49, 50, 51, 65, 129, 193, 66, 130, 194};

struct Record {
    HistRecord r;
    int size;
};

Record DecodeRecord(const uint8_t* in, int size)
{
    if (size != CHistoryTable::kOldRecordSize)
        return {CHistoryFile::Decode(in, size), size};
    // The oldest layout: no E-Today, no three-phase tail.
    HistRecord r{};
    r.time = CTime(GetLE<int64_t>(in));
    r.temperature = GetLE<int16_t>(in + 8);
    r.Iac = GetLE<uint16_t>(in + 12);
    r.Vac = GetLE<uint16_t>(in + 14);
    r.Fac = GetLE<uint16_t>(in + 16);
    r.Pac = GetLE<uint16_t>(in + 18);
    r.ETotal = GetLE<uint32_t>(in + 24);
    r.hTotal = GetLE<uint16_t>(in + 28);
    uint16_t* words[6] = {&r.Vpv1, &r.Vpv2, &r.Vpv3, &r.Ipv1, &r.Ipv2, &r.Ipv3};
    for (int i = 0; i < 6; ++i)
        *words[i] = GetLE<uint16_t>(in + 30 + 2 * i);
    return {r, size};
}

std::optional<int32_t> ValueOf(const Record& rec, int code)
{
    const HistRecord& r = rec.r;
    const bool threePhase = rec.size == CHistoryFile::kRecordSize3P;
    const uint16_t vpv[3] = {r.Vpv1, r.Vpv2, r.Vpv3};
    const uint16_t ipv[3] = {r.Ipv1, r.Ipv2, r.Ipv3};
    switch (code) {
    case 0: return r.temperature;
    case 65: return r.Iac;
    case 66: return r.Vac;
    case 67: return r.Fac;
    case 11: return r.Pac;
    case 8: return int32_t(r.ETotal);
    case 13:
        if (rec.size == CHistoryTable::kOldRecordSize)
            return std::nullopt;
        return int32_t(r.EToday);
    case 74: return int32_t(r.hTotal);
    case 1: case 2: case 3: return vpv[code - 1];
    case 4: case 5: case 6: return ipv[code - 4];
    case 49: case 50: case 51: return int32_t(int64_t(ipv[code - 49]) * vpv[code - 49] / 100);
    case 129: case 193:
        if (!threePhase)
            return std::nullopt;
        return r.IacL[code == 129 ? 1 : 2];
    case 130: case 194:
        if (!threePhase)
            return std::nullopt;
        return r.VacL[code == 130 ? 1 : 2];
    default: return std::nullopt;
    }
}

// Valid calendar date from the start of a line, "%4d/%02d/%02d" with each
// field made of digits only.
bool ParseDate(std::string_view text, int* year, int* month, int* day)
{
    int* fields[3] = {year, month, day};
    const int widths[3] = {4, 2, 2};
    size_t at = 0;
    for (int f = 0; f < 3; ++f) {
        if (f > 0) {
            if (at >= text.size() || text[at] != '/')
                return false;
            ++at;
        }
        int value = 0, digits = 0;
        while (at < text.size() && digits < widths[f] && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at] - '0');
            ++at;
            ++digits;
        }
        if (digits == 0)
            return false;
        *fields[f] = value;
    }
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (*month < 1 || *month > 12 || *day < 1 || *day > kDays[*month - 1])
        return false;
    const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
    return !(*month == 2 && *day == 29 && !leap);
}

const CTime& Sane1980()
{
    static const CTime t(1980, 1, 1, 0, 0, 0);
    return t;
}

const CTime& Sane2100()
{
    static const CTime t(2100, 1, 1, 0, 0, 0);
    return t;
}

std::string ListTime(CTime t)
{
    return Format("%02d/%02d/%02d %02d:%02d:%02d", t.GetYear() % 100, t.GetMonth(), t.GetDay(), t.GetHour(),
                  t.GetMinute(), t.GetSecond());
}

} // namespace

void CHistoryTable::AppendNumber(std::string* out, int64_t value, int width, bool zeroPad)
{
    char digits[24];
    int n = 0;
    uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    const int length = n + (value < 0);
    if (!zeroPad && width > length)
        out->append(size_t(width - length), ' ');
    if (value < 0)
        *out += '-';
    if (zeroPad && width > length)
        out->append(size_t(width - length), '0');
    while (n)
        *out += digits[--n];
}

void CHistoryTable::AppendFieldValue(std::string* out, int code, int32_t value)
{
    const int64_t v = value;  // no overflow in the arithmetic below
    // "%<whole>lld.%1lld" and the like, as the files have always had them.
    auto tenths = [out](int64_t whole, int wholeWidth, int64_t tenth) {
        AppendNumber(out, whole, wholeWidth);
        *out += '.';
        AppendNumber(out, tenth, 1);
    };
    switch (code) {
    case 32: case 33:
        if (value == -9999) {
            *out += "NA";
            return;
        }
        [[fallthrough]];
    case 0:
        if (v > -10 && v < 0) {
            *out += " -0.";
            AppendNumber(out, -v % 10, 1);
            return;
        }
        return tenths(v / 10, 3, v % 10 < 0 ? -(v % 10) : v % 10);
    case 1: case 2: case 3: case 4: case 5: case 6: case 64: case 65: case 66: case 129: case 130: case 193: case 194:
        return tenths(v / 10, 3, v % 10);
    case 8: case 72: case 136: case 200:
        return tenths(v / 10, 6, v % 10);
    case 10: case 11: case 49: case 50: case 51: case 68: case 69: case 74: case 132: case 196:
        return AppendNumber(out, v, 6);
    case 13:
        tenths(v / 100, 6, v / 10 % 10);
        return AppendNumber(out, v % 10, 1);
    case 34: case 35:
        if (value == -9999) {
            *out += "NA";
            return;
        }
        return AppendNumber(out, v, 6);
    case 67: case 131: case 195:
        AppendNumber(out, v / 100, 3);
        *out += '.';
        return AppendNumber(out, v % 100, 2, true);
    default: *out += "      ";
    }
}

std::string CHistoryTable::FormatFieldValue(int code, int32_t value)
{
    std::string out;
    AppendFieldValue(&out, code, value);
    return out;
}

int CHistoryTable::RecordSizeOf(std::string_view bytes)
{
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic)
        return 0;
    const std::string_view version = bytes.size() >= 20 ? bytes.substr(16, 4) : std::string_view();
    const int size = CHistoryFile::RecordSizeOf(version);
    return size ? size : kOldRecordSize;
}

CHistoryTable::Result CHistoryTable::LoadHistory(std::string bytes, CTime from, CTime to, Listing* listing,
                                                 const Progress& progress)
{
    listing->records.clear();
    listing->bytes.clear();
    const int size = RecordSizeOf(bytes);
    listing->recordSize = size;
    if (!size)
        return Result::BadHeader;
    const int64_t first = FirstRecordOffset(size);
    const int64_t count = std::max<int64_t>(0, (int64_t(bytes.size()) - first) / size);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (count > 0) {
        // The oldest layout counts its header as a record, whose time is no time.
        const CTime t(GetLE<int64_t>(data + first));
        if (t < Sane1980() || t >= Sane2100())
            return Result::BadYear;
    }
    for (int64_t i = 0; i < count; ++i) {
        const CTime t(GetLE<int64_t>(data + first + i * size));
        if (t < from || t > to)
            continue;
        listing->records.push_back(uint32_t(i));
        if (progress && listing->records.size() % 10 == 0)
            progress(int(listing->records.size()));
    }
    listing->records.shrink_to_fit();
    listing->bytes = std::move(bytes);
    return Result::Ok;
}

std::string CHistoryTable::Listing::Cell(std::size_t row, int column) const
{
    if (row >= records.size() || column < 0 || column >= kColumns)
        return {};
    const auto* at = reinterpret_cast<const uint8_t*>(bytes.data()) + FirstRecordOffset(recordSize) +
                     int64_t(records[row]) * recordSize;
    const Record rec = DecodeRecord(at, recordSize);
    if (column == 0)
        return ListTime(rec.r.time);
    const std::optional<int32_t> v = column <= 23 ? ValueOf(rec, kListCodes[column - 1]) : std::nullopt;
    return v ? FormatFieldValue(kListCodes[column - 1], *v) : "NA";
}

CHistoryTable::Result CHistoryTable::LoadHistory(std::string_view bytes, CTime from, CTime to, std::vector<Row>* rows)
{
    Listing listing;
    const Result result = LoadHistory(std::string(bytes), from, to, &listing);
    rows->clear();
    for (std::size_t r = 0; r < listing.RowCount(); ++r) {
        Row row;
        for (int c = 0; c < kColumns; ++c)
            row[size_t(c)] = listing.Cell(r, c);
        rows->push_back(std::move(row));
    }
    return result;
}

bool CHistoryTable::ParseCsvLine(std::string_view line, CTime from, CTime to, char separator, Row* row)
{
    if (line.size() > kMaxCsvLine)
        return false;
    // More fields than the list has columns: not a line this export wrote.
    if (std::count(line.begin(), line.end(), separator) >= kColumns)
        return false;
    int year = 0, month = 0, day = 0;
    if (!ParseDate(line, &year, &month, &day))
        return false;
    const CTime date(year, month, day, 0, 0, 1);
    if (date < from || date > to)
        return false;
    const size_t end = line.find(separator);
    const std::string_view first = line.substr(0, end);
    (*row)[0] = std::string(first.size() > 2 ? first.substr(2) : std::string_view());
    std::string_view rest = end == std::string_view::npos ? std::string_view() : line.substr(end + 1);
    for (int c = 1; c < kColumns; ++c) {
        if (rest.empty() || rest[0] == separator) {
            for (; c < kColumns; ++c)
                (*row)[size_t(c)] = "NA";
            break;
        }
        const size_t next = rest.find(separator);
        (*row)[size_t(c)] = std::string(rest.substr(0, next));
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
    }
    return true;
}

CHistoryTable::Result CHistoryTable::LoadCsv(std::string_view bytes, CTime from, CTime to, char separator,
                                             platform::Codepage legacy, std::vector<Row>* rows)
{
    CTextTable table(kColumns);
    const Result result = LoadCsv(bytes, from, to, separator, legacy, &table);
    rows->clear();
    for (std::size_t r = 0; r < table.RowCount(); ++r) {
        Row row;
        for (int c = 0; c < kColumns; ++c)
            row[size_t(c)] = std::string(table.Cell(r, c));
        rows->push_back(std::move(row));
    }
    return result;
}

CHistoryTable::Result CHistoryTable::LoadCsv(std::string_view bytes, CTime from, CTime to, char separator,
                                             platform::Codepage legacy, CTextTable* rows, const Progress& progress)
{
    rows->Clear();
    auto nextLine = [&bytes](std::string_view* line) {
        if (bytes.empty())
            return false;
        const size_t end = bytes.find('\n');
        *line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (!line->empty() && line->back() == '\r')
            line->remove_suffix(1);
        return true;
    };
    std::string_view line;
    if (!nextLine(&line) || line.substr(0, 9) != "     Time")
        return Result::BadFormat;
    Row row;
    while (nextLine(&line)) {
        if (line.size() > kMaxCsvLine)
            continue;
        const std::string text = platform::DecodeText(line, legacy);
        if (!ParseCsvLine(text, from, to, separator, &row))
            continue;
        rows->AddRow(row);
        if (progress && rows->RowCount() % 10 == 0)
            progress(int(rows->RowCount()));
    }
    return Result::Ok;
}

std::string CHistoryTable::CsvTime(CTime t, bool german)
{
    std::string out;
    AppendCsvTime(&out, t, german);
    return out;
}

void CHistoryTable::AppendCsvTime(std::string* out, CTime t, bool german)
{
    const std::tm tm = t.GetLocalTm();
    const int64_t year = int64_t(tm.tm_year) + 1900;
    auto two = [out](int64_t v) { AppendNumber(out, v, 2, true); };
    if (german) {
        two(tm.tm_mday);
        *out += '/';
        two(tm.tm_mon + 1);
        *out += '/';
        AppendNumber(out, year, 4);
    } else {
        AppendNumber(out, year, 4);
        *out += '/';
        two(tm.tm_mon + 1);
        *out += '/';
        two(tm.tm_mday);
    }
    *out += ' ';
    two(tm.tm_hour);
    *out += ':';
    two(tm.tm_min);
    *out += ':';
    two(tm.tm_sec);
}

CHistoryTable::Result CHistoryTable::Export(std::string_view bytes, std::string_view sensor, CTime from, CTime to,
                                            bool raw, bool german, char separator, std::string* out, int* count)
{
    out->clear();
    return Export(bytes, sensor, from, to, raw, german, separator,
                  [out](std::string_view piece) {
                      out->append(piece);
                      return true;
                  },
                  count);
}

CHistoryTable::Result CHistoryTable::Export(std::string_view bytes, std::string_view sensor, CTime from, CTime to,
                                            bool raw, bool german, char separator, const Sink& sink, int* count,
                                            const Progress& progress, std::size_t chunk)
{
    *count = 0;
    const int size = RecordSizeOf(bytes);
    if (!size)
        return Result::BadHeader;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const int64_t first = FirstRecordOffset(size);
    const int64_t records = std::max<int64_t>(0, (int64_t(bytes.size()) - first) / size);

    // The sensor file is read forward once: its first record only sets the mark.
    const auto* sdata = reinterpret_cast<const uint8_t*>(sensor.data());
    const bool hasSensor = sensor.size() >= size_t(CSensorFile::kHeaderSize);
    int64_t spos = CSensorFile::kHeaderSize;
    CTime mark(2010, 1, 1, 0, 0, 0);
    auto readSensor = [&](SensorSample* s) {
        if (!hasSensor || spos + CSensorFile::kRecordSize > int64_t(sensor.size()))
            return false;
        *s = CSensorFile::Decode(sdata + spos);
        spos += CSensorFile::kRecordSize;
        mark = s->time;
        return true;
    };
    SensorSample s{};
    readSensor(&s);

    // The lines gather in one piece that goes out whole when it is full.
    std::string piece;
    piece.reserve(std::min<std::size_t>(chunk, std::size_t(records) * (raw ? size : 256)) + 1024);
    auto spill = [&](bool last) {
        if (piece.empty() || (!last && piece.size() < chunk))
            return true;
        const bool ok = sink(piece);
        piece.clear();
        return ok;
    };
    if (!raw) {
        // The title lines are kept with the language tables, one per record size.
        const int layout = size == CHistoryFile::kRecordSize3P ? 0 : size == CHistoryFile::kRecordSize ? 1 : 2;
        piece += FillSeparator(GetHistoryCsvTitle(layout), separator);
        piece += "\r\n";
    }
    const int* codes = size == CHistoryFile::kRecordSize3P ? kCodes84 : size == CHistoryFile::kRecordSize ? kCodes48 : kCodes44;
    const size_t codeCount = size == CHistoryFile::kRecordSize3P ? std::size(kCodes84)
                             : size == CHistoryFile::kRecordSize ? std::size(kCodes48) : std::size(kCodes44);
    for (int64_t i = 0; i < records; ++i) {
        const uint8_t* at = data + first + i * size;
        const Record rec = DecodeRecord(at, size);
        const CTime t = rec.r.time;
        if (t < from || t > to)
            continue;
        if (raw) {
            piece.append(reinterpret_cast<const char*>(at), size_t(size));
        } else {
            bool paired = false;
            if (hasSensor && !(mark > t)) {
                while (readSensor(&s)) {
                    if (s.time >= t) {
                        paired = true;
                        break;
                    }
                }
            }
            AppendCsvTime(&piece, t, german);
            piece += separator;
            for (size_t c = 0; c < codeCount; ++c) {
                AppendFieldValue(&piece, codes[c], ValueOf(rec, codes[c]).value_or(0));
                piece += separator;
            }
            if (paired) {
                AppendFieldValue(&piece, 32, s.temperature1);
                piece += separator;
                AppendFieldValue(&piece, 33, s.temperature2);
                piece += separator;
                AppendFieldValue(&piece, 34, s.irradiance1);
                piece += separator;
                AppendFieldValue(&piece, 35, s.irradiance2);
            } else {
                for (int n = 0; n < 3; ++n) {
                    piece += "NA";
                    piece += separator;
                }
                piece += "NA";
            }
            piece += "\r\n";
        }
        ++*count;
        if (progress && *count % 10 == 0)
            progress(*count);
        if (!spill(false))
            return Result::WriteFailed;
    }
    return spill(true) ? Result::Ok : Result::WriteFailed;
}

std::filesystem::path CHistoryTable::LockRoot(const std::filesystem::path& file)
{
    std::error_code ec;
    const std::filesystem::path abs = std::filesystem::absolute(file, ec).lexically_normal();
    for (std::filesystem::path p = abs.parent_path(); !p.empty() && p != p.parent_path(); p = p.parent_path())
        if (p.filename() == "HistLog")
            return p.parent_path();
    return abs.parent_path();
}

bool CHistoryTable::ReadLocked(const std::filesystem::path& file, std::string* bytes)
{
    CHistoryLock lock(LockRoot(file));
    return ReadFile(file, bytes);
}

bool CHistoryTable::ReadFile(const std::filesystem::path& file, std::string* bytes)
{
    // Read whole into one buffer of the file's size: a year of records is large.
    platform::BinaryFile in(file, platform::BinaryFile::kRead);
    if (!in.IsOpen())
        return false;
    *bytes = in.ReadFrom(0);
    return true;
}

CTime CHistoryTable::DayAt(int64_t seconds, int hour, int minute, int second)
{
    const CTime t(seconds);
    return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), hour, minute, second);
}

std::string CHistoryTable::FillSeparator(std::string_view pattern, char separator)
{
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'c') {
            out += separator;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

bool CHistoryTable::ContainsNoCase(std::string_view text, std::string_view upperPart)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return upper.find(upperPart) != std::string::npos;
}
