#pragma once
// The HTML page of the e-mail reports: one table per inverter with today's
// maxima, the energy counters, the operating mode and the pending error, in
// the user-interface language.
#include <cstdint>
#include <string>
#include <vector>

#include "plant/Records.h"
#include "platform/Time.h"

class CPlantStore;

class CInverterReport {
public:
    enum Kind : int32_t { kRoutine = 0, kWarning = 1, kFault = 2 };

    // What the page shows of one inverter, copied out of the document so
    // that the page is formatted without its lock.
    struct Entry {
        std::string name;            // alias, or the serial when it has none
        uint8_t linkState = kLinkOffline;
        bool threePhase = false;
        uint32_t ETotal = 0;         // newest sample
        uint32_t hTotal = 0;
        uint16_t mode = kModeWait;
        uint32_t pendingErrorWord = 0;
        HistRecord peak{};           // today's maxima; all zero for a three-phase inverter
    };

    // A kind other than warning or fault is built as a routine report.
    CInverterReport(int32_t kind, int language);

    // The inverters the kind lists, in record order, each marked as
    // reported. Takes the store's lock only to copy and mark; the daily
    // peaks are read from the history files after it is released.
    static std::vector<Entry> Collect(CPlantStore& doc, int32_t kind);

    // The whole page, its heading stamped with the local time of now. It
    // grows with the entries: nothing is cut.
    std::string Page(CTime now, const std::vector<Entry>& entries) const;

private:
    void AppendTable(std::string& page, const Entry& entry) const;
    // One row: label cell, value cell (whole, as given) and description cell.
    void AppendRow(std::string& page, int label, const std::string& valueCell, int description) const;
    std::string Text(int text) const;

    Kind m_kind;
    int m_language;
};

// Three raw values joined by "/", each in tenths (scale 10) or whole (scale
// 0); a value of 0 reads "NA". Any other scale gives an empty text.
std::string FormatTripleValue(int32_t a, int32_t b, int32_t c, int32_t scale);
