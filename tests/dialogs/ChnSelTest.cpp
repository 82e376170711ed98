// The channel selection dialog driven without a window: what the lists show,
// when the arrows work, and what OK writes into the records.
#include "dialogs/ChnSel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "tests/support/ModalDialog.h"

namespace {

class ChnSelTest : public ::testing::Test {
protected:
    // Three inverters: 0 and 2 of model A, 1 of model B; each shows Vac, Pac, E-Total.
    ChnSelTest()
    {
        for (int i = 0; i < 3; ++i) {
            records[i] = {};
            platform::CopyField(records[i].model, i == 1 ? "B" : "A");
            const uint8_t channels[5] = {2, 4, 6, 255, 255};
            std::copy(std::begin(channels), std::end(channels), records[i].overviewChannels);
            records[i].overviewChannelCount = 3;
        }
    }

    void Open(int language = kLangEnglish)
    {
        dlg.SetInverter(&records[0]);
        dlg.SetInverters(records, 3);
        dlg.SetLanguage(language);
        dlg.InitDialog();
    }

    std::string Chosen() const
    {
        std::string out;
        for (int k = 0; k < dlg.GetCount(IDC_CH_SELECTED); ++k)
            out += (k ? "," : "") + dlg.GetLBText(IDC_CH_SELECTED, k).toStdString();
        return out;
    }

    static std::string Stored(const InvRecord& inv)
    {
        std::string out = std::to_string(inv.overviewChannelCount) + ":";
        for (int k = 0; k < 5; ++k)
            out += (k ? "," : "") + std::to_string(inv.overviewChannels[k]);
        return out;
    }

    void Add(int channel)
    {
        dlg.Select(IDC_CH_AVAILABLE, channel);
        dlg.Click(IDC_CH_ADD);
    }
    void Remove(int row)
    {
        dlg.Select(IDC_CH_SELECTED, row);
        dlg.Click(IDC_CH_REMOVE);
    }

    InvRecord records[3];
    CChnSel dlg;
};

TEST_F(ChnSelTest, ListsShowEveryChannelAndTheChosenOnes)
{
    Open();
    ASSERT_EQ(dlg.GetCount(IDC_CH_AVAILABLE), 30);
    EXPECT_EQ(dlg.GetLBText(IDC_CH_AVAILABLE, 0).toStdString(), "Temp-inv");
    EXPECT_EQ(dlg.GetLBText(IDC_CH_AVAILABLE, 29).toStdString(), "RAD2");
    EXPECT_EQ(Chosen(), "Vac,Pac,E-Total");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CH_THIS_DEVICE), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_CH_SAME_MODEL), 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CH_SAME_MODEL).toStdString(), "All devices of same model");
}

TEST_F(ChnSelTest, ArrowsFollowTheCount)
{
    Open();
    Add(0);
    Add(29);
    EXPECT_EQ(Chosen(), "Temp-inv,Vac,Pac,E-Total,RAD2");
    // Five chosen: a sixth is impossible.
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_CH_ADD));
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_CH_REMOVE));
    Add(9);
    EXPECT_EQ(Chosen(), "Temp-inv,Vac,Pac,E-Total,RAD2");
    for (int k = 0; k < 5; ++k)
        Remove(0);
    EXPECT_EQ(Chosen(), "");
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_CH_ADD));
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_CH_REMOVE));
    // The highlight goes once a channel has moved.
    Add(3);
    EXPECT_EQ(dlg.GetCurSel(IDC_CH_AVAILABLE), -1);
}

TEST_F(ChnSelTest, DefaultIsVacPacETotalModeVpv1)
{
    Open();
    Add(0);
    dlg.Click(IDC_CH_DEFAULT);
    EXPECT_EQ(Chosen(), "Vac,Pac,E-Total,Mode,Vpv1");
    dlg.Click(IDC_CH_OK);
    EXPECT_EQ(Stored(records[0]), "5:2,4,6,9,11");
}

// A smaller selection clears the entries beyond its count, so the next
// opening shows exactly what was chosen.
TEST_F(ChnSelTest, OkClearsTheEntriesBeyondTheCount)
{
    Open();
    Remove(1);  // Pac
    dlg.Click(IDC_CH_OK);
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(Stored(records[0]), "2:2,6,255,255,255");
    EXPECT_EQ(Stored(records[2]), "3:2,4,6,255,255");

    CChnSel again;
    again.SetInverter(&records[0]);
    again.SetInverters(records, 3);
    again.InitDialog();
    EXPECT_EQ(again.GetCount(IDC_CH_SELECTED), 2);
}

TEST_F(ChnSelTest, SameModelCopiesToThatModelOnly)
{
    records[2].overviewChannelCount = 1;
    Open();
    Add(10);
    dlg.Click(IDC_CH_SAME_MODEL);
    dlg.PressEnter();
    EXPECT_EQ(Stored(records[0]), "4:2,4,6,10,255");
    EXPECT_EQ(Stored(records[2]), "4:2,4,6,10,255");
    EXPECT_EQ(Stored(records[1]), "3:2,4,6,255,255");
}

TEST_F(ChnSelTest, CancelWritesNothing)
{
    Open();
    Add(0);
    dlg.Click(IDC_CH_CANCEL);
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    EXPECT_EQ(Stored(records[0]), "3:2,4,6,255,255");
}

TEST_F(ChnSelTest, ChineseNamesAndCaption)
{
    Open(kLangChinese);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CH_SAME_MODEL).toStdString(), "同一型号所有设置");
    EXPECT_EQ(Chosen().empty(), false);
    EXPECT_EQ(dlg.GetLBText(IDC_CH_AVAILABLE, 2).toStdString(), GetDataNameText(2, kLangChinese));
}

TEST(ChnSel, WithoutAnInverterTheChosenListStaysEmpty)
{
    CChnSel dlg;
    dlg.InitDialog();
    EXPECT_EQ(dlg.GetCount(IDC_CH_AVAILABLE), 30);
    EXPECT_EQ(dlg.GetCount(IDC_CH_SELECTED), 0);
    dlg.Click(IDC_CH_OK);
    EXPECT_EQ(dlg.GetResult(), IDOK);
}

// The run from the document on its current inverter: OK writes the records
// and saves every device's channels; without a current inverter nothing opens.
TEST(ChnSel, RunWritesTheRecordsAndSavesThem)
{
    auto owner = std::make_unique<CCorvantaDoc>();
    CCorvantaDoc& doc = *owner;
    EXPECT_EQ(CChnSel::Run(doc, nullptr), IDCANCEL);

    doc.inverterCount = 1;
    InvRecord& inv = doc.inverters[0];
    CCorvantaDoc::PrepareNewDevice(inv);
    platform::CopyField(inv.model, "A");
    platform::CopyField(inv.serial, "S1");
    doc.currentInverter = &inv;
    testing_support::WhenModal([](QWidget* modal) {
        testing_support::ClickButton(modal, IDC_CH_DEFAULT);
        testing_support::ClickButton(modal, IDC_CH_OK);
    });
    EXPECT_EQ(CChnSel::Run(doc, nullptr), IDOK);
    EXPECT_EQ(inv.overviewChannelCount, 5);
    EXPECT_EQ(doc.Profile().GetString("A-S1", "OverView Total", "?"), "5");
    EXPECT_EQ(doc.Profile().GetString("A-S1", "Overview Channel 5", "?"), "11");
}

} // namespace
