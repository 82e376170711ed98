#pragma once
#include <string>
#include <vector>

#include "plant/Records.h"
#include "uikit/Dialog.h"

// "RealTime graph selection": up to three inverters for the real-time graph
// and up to two channels (overview channel indexes) for each. Works on a copy
// of the three slots and writes them to the caller's slots on OK only; a slot
// freed by Remove stays free in its place.
class CGraphInvSet : public CDialog {
public:
    explicit CGraphInvSet(QWidget* parent = nullptr);

    static DialogTemplate Template();

    // The plant's serials, copied by the caller under the document's lock so
    // that the dialog never reads records while workers write them.
    void SetInverters(std::vector<std::string> serials);
    // Copies source into the working copy; OK writes the copy to target.
    void SetSlots(const GraphInverter (&source)[kGraphSlots], GraphInverter* target);
    void SetLanguage(int language) { m_nLanguage = language; }

    const GraphInverter& Slot(int n) const { return m_Slots[n]; }
    int CurrentSlot() const { return m_nCurrentSlot; }

    // First channel index 0..29 whose name in the dialog's language is name; -1 when none.
    int FindChannelByName(const QString& name) const;
    QString ChannelName(int index) const;

    // Channels a slot gets when its inverter is added: Pac and E-Today.
    static constexpr int kNewChannel1 = 4;
    static constexpr int kNewChannel2 = 7;
    static constexpr int kChannelCount = 30;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    const CommandMap* GetCommandMap() const override;

private:
    void FillAvailableInverters();
    void FillSelectedInverters();
    void FillAvailableChannels();
    void FillSelectedChannels();
    void SelectFirstChosen();
    int UsedSlotCount() const;
    bool HoldsSerial(const std::string& serial) const;

    void OnAddInverter();
    void OnRemoveInverter();
    void OnSelChangeSelected();
    void OnAddChannel();
    void OnRemoveChannel();
    void OnButtonCancel() { CDialog::OnCancel(); }

    GraphInverter m_Slots[kGraphSlots] = {};
    GraphInverter* m_pTarget = nullptr;
    std::vector<std::string> m_SortedInverters;
    int m_nCurrentSlot = -1;
    int m_nLanguage = 0;
};
