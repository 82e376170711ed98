#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "uikit/Dialog.h"

class CCorvantaDoc;

// Memory total, used and free of every DLU, one row each.
class CDLMemSts : public CDialog {
public:
    explicit CDLMemSts(QWidget* parent = nullptr);

    static DialogTemplate Template();

    struct Dlu {
        std::string serial;
        uint32_t memoryFree;
        uint32_t memoryUsed;
    };
    void SetDlus(std::vector<Dlu> dlus) { m_dlus = std::move(dlus); }
    void SetLanguage(int language) { m_nLanguage = language; }

    // The memory status command: asks every DLU for its memory figures,
    // waits up to kMaxWaits steps of 100 ms (a DLU that has not answered by
    // then has its request withdrawn and shows its last figures), then shows
    // the report.
    static int Run(CCorvantaDoc& doc, QWidget* parent);
    static constexpr int kMaxWaits = 301;

    // The five texts of a DLU's row and the headings, by language.
    static std::array<std::string, 5> Row(const Dlu& dlu);
    static std::array<std::string, 5> Headings(int language);
    // "%d.%02d MB" of a byte count.
    static std::string MegabyteText(uint64_t bytes);

protected:
    bool OnInitDialog() override;
    const CommandMap* GetCommandMap() const override;

private:
    void OnButtonOk() { OnOK(); }

    std::vector<Dlu> m_dlus;
    int m_nLanguage = 0;
};
