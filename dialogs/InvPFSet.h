#pragma once
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// Chooses how an inverter controls its reactive power: off, a fixed power
// factor, a fixed reactive power, or a power-factor curve over two or four
// P/Pn points. The choice is held in the dialog and written to the
// inverter's record only by Setting, which then waits, bounded, for the
// worker that serves the inverter.
class CInvPFSet : public CDialog {
public:
    explicit CInvPFSet(QWidget* parent = nullptr);

    static DialogTemplate Template();

    void SetTitle(const std::string& title) { m_szTitle = title; }
    void SetLanguage(int language) { m_nLanguage = language; }
    void SetInverter(CCorvantaDoc* doc, InvRecord* inv);

    static void Run(CCorvantaDoc& doc, InvRecord& inv, const std::string& title, QWidget* parent);

    // Empty text, a character other than digits and '.', or a second '.' fail.
    static bool CheckNumberText(std::string_view text);
    // The value of item index of the power-factor list, in hundredths.
    static int ListHundredths(int index);
    // A double whose product with factor truncates to exactly scaled, as the
    // frame encoder reads it.
    static double ExactValue(int64_t scaled, int factor);

    // Mode bits by mode choice 0 to 4.
    static constexpr uint32_t kModeBits[5] = {0, 1, 2, 4, 8};
    static constexpr int kListSize = 42;
    static constexpr int kWaitStep = 100;
    static constexpr int kWaitSteps = 100;
    // After this many steps a worker that gave up (status 3) ends the wait.
    static constexpr int kGiveUpSteps = 30;
    static constexpr uint32_t kWorkerGaveUp = 3;

    int GetModeChoice() const { return m_nModeChoice; }

    void OnDeactivated() { ChooseMode(0); }
    void OnSetPowerFactor();
    void OnSetReactivePower() { ChooseMode(2); }
    void OnSetPPnOverLine() { ChooseMode(3); }
    void OnSetPPnControlled() { ChooseMode(4); }
    void OnSelEndOkPowerFactor();
    void OnSetting();

protected:
    bool OnInitDialog() override;
    void OnOK() override { OnSetting(); }
    const CommandMap* GetCommandMap() const override;

private:
    void ChooseMode(int choice);
    void UpdateControls();
    // The checks of the chosen mode into values; false after its message.
    bool ReadValues(double values[8]);
    bool ReadPercent(unsigned id, int lowest, const std::string& message, int64_t& out) const;
    void OnButtonCancel() { OnCancel(); }

    std::string m_szTitle;
    int m_nLanguage = 0;
    CCorvantaDoc* m_pDoc = nullptr;
    InvRecord* m_pInverter = nullptr;
    int m_nModeChoice = 0;
    double m_PowerFactor = 1.0;  // of the list, for mode choice 1
    bool m_bThreePhase = false;
};
