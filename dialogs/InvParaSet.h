#pragma once
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "plant/Records.h"
#include "uikit/Dialog.h"

class CCorvantaDoc;

// The six grid-protection parameters of one inverter beside its model's
// limits. Setting checks them and sends each changed one, in a fixed order,
// through the window that opened the dialog, then waits until the
// inverter's own parameter word shows the new value.
class CInvParaSet : public CDialog {
public:
    // The parameter-write message to the owner (WM_USER+1): wParam the code
    // 0 to 7, lParam the new word. The owner queues the pair and answers 0.
    using ParamWriteOwner = std::function<long(uintptr_t wParam, intptr_t lParam)>;

    explicit CInvParaSet(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The copy of the inverter's ten words that the dialog edits.
    void SetParamWords(const uint16_t words[10]);
    // The inverter whose own words the waits watch, read under doc's lock.
    void SetDevice(CCorvantaDoc* doc, InvRecord* inv);
    void SetModelPara(const ModelPara& para) { m_ModelPara = para; }
    void SetTitle(const std::string& title) { m_szTitle = title; }
    void SetOwner(ParamWriteOwner owner) { m_owner = std::move(owner); }
    void SetLanguage(int language) { m_nLanguage = language; }

    // What the Set Parameters commands run on inv: the dialog with its words,
    // the limits of its model and the title, writes going to owner.
    static void Run(CCorvantaDoc& doc, InvRecord& inv, const std::string& title, QWidget* parent,
                    ParamWriteOwner owner);

    const uint16_t* GetParamWords() const { return m_ParaWords; }

    // One parameter line of the dialog; row is also the row of ModelPara.
    struct Row {
        unsigned label, edit, spin, min, max, def, description;
        int code;      // word index and parameter code
        int decimals;  // of the word's unit: 1 for 0.1 V, 2 for 0.01 Hz
    };
    static const Row kRows[6];
    // Codes in the order Setting sends them.
    static const int kSendOrder[6];

    // A parameter word waits this many steps of kWaitStep ms for the inverter.
    static constexpr int kWaitStep = 300;
    static constexpr int kWaitSteps = 100;

    // The message of a failed Maximum > Minimum check, by language.
    static std::string MinMaxFailureText(int language);

    void OnDeltaposVpvStart(int delta) { SpinRow(0, delta); }
    void OnDeltaposTStart(int delta) { SpinRow(1, delta); }
    void OnDeltaposVacMin(int delta) { SpinRow(2, delta); }
    void OnDeltaposVacMax(int delta) { SpinRow(3, delta); }
    void OnDeltaposFacMin(int delta) { SpinRow(4, delta); }
    void OnDeltaposFacMax(int delta) { SpinRow(5, delta); }
    void OnDefault();
    void OnSetting();

protected:
    bool OnInitDialog() override;
    const CommandMap* GetCommandMap() const override;

private:
    void SpinRow(int row, int delta);
    // The edit of a row read in the word's unit, not yet cut to 16 bits.
    int64_t ReadRow(int row) const;
    void ShowWord(int row, uint16_t word);
    uint16_t DeviceWord(int code) const;
    void OnButtonCancel() { EndDialog(IDOK); }

    uint16_t m_ParaWords[10] = {};
    CCorvantaDoc* m_pDoc = nullptr;
    InvRecord* m_pDevice = nullptr;
    ModelPara m_ModelPara = {};
    std::string m_szTitle;
    ParamWriteOwner m_owner;
    int m_nLanguage = 0;
};
