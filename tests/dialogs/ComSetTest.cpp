// The communication settings driven without a window: the address list and
// its checks, the channel fields, and what OK's edit writes into the document.
#include "dialogs/ComSet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "lang/LangText.h"
#include "plant/CorvantaDoc.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "tests/support/MessageBoxScript.h"

using testing_support::MessageBoxScript;

namespace {

uint32_t Ip(int a, int b, int c, int d)
{
    return uint32_t(a) | uint32_t(b) << 8 | uint32_t(c) << 16 | uint32_t(d) << 24;
}

class ComSet : public ::testing::Test {
protected:
    ComSet()
    {
        doc = std::make_unique<CCorvantaDoc>();
        doc->language = kLangEnglish;
        doc->comChannels[0] = {};
        doc->comChannels[0].portNo = 3;
        doc->comChannels[0].direct = 1;
        doc->comChannels[0].enabled = 0;
        platform::CopyField(doc->comChannels[0].dialNo, "555");
        doc->comChannels[1] = {};
        doc->comChannels[1].portNo = 4;
        doc->comChannels[1].direct = 0;
        platform::CopyField(doc->comChannels[1].dialNo, "0123456");
        doc->comChannels[1].online = 1;
        doc->tcpLinks[0] = {};
        doc->tcpLinks[0].ip = Ip(192, 168, 1, 50);
        doc->tcpLinks[0].port = 8080;
        doc->tcpLinks[0].workerRunning = 1;
        doc->tcpLinkCount = 1;
        dlg.SetDocument(doc.get());
        dlg.InitDialog();
    }
    QStringList Lines() const
    {
        QStringList out;
        for (int k = 0; k < dlg.GetCount(IDC_CS_ADDRESS_LIST); ++k)
            out << dlg.GetLBText(IDC_CS_ADDRESS_LIST, k);
        return out;
    }

    std::unique_ptr<CCorvantaDoc> doc;
    CComSet dlg;
};

TEST_F(ComSet, OpeningShowsChannelZeroUnderCom1WithTheFixedLineSettingsAndItsDevice)
{
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_PORT), "COM1");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_BAUD), "Auto");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_DATABITS), "8");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_PARITY), "None");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_STOPBITS), "1");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_STATUS), "Offline");
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_CS_DIRECT));  // channel 0 is off
    ::unsetenv("TARX_COM3");
    dlg.Select(IDC_CS_PORT, 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_DEVICE), "/dev/ttyS2");
    ::setenv("TARX_COM4", "/dev/ttyUSB7", 1);
    dlg.Select(IDC_CS_PORT, 1);
    ::unsetenv("TARX_COM4");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_DEVICE), "/dev/ttyUSB7");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_STATUS), "Online");
    EXPECT_EQ(Lines(), QStringList{"192.168.1.50:8080"});
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_IP1), "192");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_PORTNO), "8080");
}

// Each row: the four octets and port typed, then Add; the lines after it and
// the message shown, if any.
struct AddCase {
    const char* octets[4];
    const char* port;
    QStringList lines;
    const char* message;
};

TEST_F(ComSet, AddChecksEachOctetAndThePortAndRefusesARepeatedAddress)
{
    const char* const kListed = "192.168.1.50:8080 is already in the list. An address can be listed only once: "
                                "remove that line first to use another port.";
    const char* const kPortRange = "The port number must be between 1 and 65535!";
    const QStringList start{"192.168.1.50:8080"};
    const AddCase cases[] = {
        {{"10", "20", "30", "40"}, "502", {"192.168.1.50:8080", "10.20.30.40:502"}, nullptr},
        {{"192", "168", "1", "50"}, "9000", start, kListed},
        {{"192", "168", "1", "50"}, "8080", start, kListed},
        {{"256", "1", "1", "1"}, "1", start, "IP value must between 0-255!"},
        {{"1", "1", "1", "-1"}, "1", start, "IP value must between 0-255!"},
        {{"abc", "1", "2", "3"}, "65535", {"192.168.1.50:8080", "0.1.2.3:65535"}, nullptr},
        {{"10", "1", "2", "3"}, "1", {"192.168.1.50:8080", "10.1.2.3:1"}, nullptr},
        // A port outside 1 to 65535 was stored as its low 16 bits, without a word.
        {{"10", "1", "2", "3"}, "65536", start, kPortRange},
        {{"10", "1", "2", "3"}, "70000", start, kPortRange},
        {{"10", "1", "2", "3"}, "-1", start, kPortRange},
        {{"10", "1", "2", "3"}, "0", start, kPortRange},
        {{"10", "1", "2", "3"}, "", start, kPortRange},
        {{"10", "1", "2", "3"}, "abc", start, kPortRange},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.octets[0]);
        dlg.InitDialog();
        MessageBoxScript boxes;
        const unsigned edits[4] = {IDC_CS_IP1, IDC_CS_IP2, IDC_CS_IP3, IDC_CS_IP4};
        for (int n = 0; n < 4; ++n)
            dlg.TypeText(edits[n], c.octets[n]);
        dlg.TypeText(IDC_CS_PORTNO, c.port);
        dlg.Click(IDC_CS_ADD);
        EXPECT_EQ(Lines(), c.lines);
        ASSERT_EQ(boxes.calls.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(boxes.calls[0].text.toStdString(), c.message);
            EXPECT_EQ(boxes.calls[0].caption, "");
        }
        // A fresh opening works on fresh copies.
        dlg.SetDocument(doc.get());
    }
    dlg.InitDialog();
    dlg.TypeText(IDC_CS_IP1, "10");
    dlg.TypeText(IDC_CS_PORTNO, "1");
    dlg.Click(IDC_CS_ADD);
    EXPECT_EQ(dlg.GetLink(1).ip, Ip(10, 168, 1, 50));  // the first octet goes in the low byte
}

TEST_F(ComSet, RemoveWithoutSelectionAsksForOneAndRemovingTheLastLineDisablesRemove)
{
    MessageBoxScript boxes;
    dlg.Select(IDC_CS_ADDRESS_LIST, 0);
    dlg.Click(IDC_CS_REMOVE);
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_FALSE(dlg.IsDlgItemEnabled(IDC_CS_REMOVE));
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_IP1), "192");  // the edits keep their text
    EXPECT_TRUE(boxes.calls.empty());

    dlg.SetDocument(doc.get());
    dlg.InitDialog();
    dlg.SetCurSel(IDC_CS_ADDRESS_LIST, -1);
    dlg.Click(IDC_CS_REMOVE);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Please select IP first!");
    EXPECT_EQ(Lines().size(), 1);
}

// Showing a channel must not empty its dial number; the old dialog lost the
// dial number of every direct channel it showed.
TEST_F(ComSet, ShowingChannelsKeepsTheirDialNumbers)
{
    dlg.Select(IDC_CS_PORT, 1);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_DIAL), "0123456");
    dlg.Select(IDC_CS_PORT, 0);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_CS_DIAL), "");
    dlg.Click(IDC_CS_OK);
    ASSERT_EQ(dlg.GetResult(), int(IDOK));
    dlg.Edit().WriteInto(*doc);  // what the document's apply writes
    EXPECT_EQ(platform::FieldText(doc->comChannels[0].dialNo), "555");
    EXPECT_EQ(platform::FieldText(doc->comChannels[1].dialNo), "0123456");
}

TEST_F(ComSet, OkWritesTheEditedFieldsAndLeavesTheWorkersFieldsAlone)
{
    dlg.Click(IDC_CS_ENABLE);  // channel 0 on
    EXPECT_TRUE(dlg.IsDlgItemEnabled(IDC_CS_DIRECT));
    dlg.TypeText(IDC_CS_IP1, "10");
    dlg.TypeText(IDC_CS_PORTNO, "8081");
    dlg.Click(IDC_CS_ADD);
    // Meanwhile a worker changes what is its own.
    doc->comChannels[1].online = 0;
    doc->comChannels[0].linkStatus = kComPolled;
    doc->tcpLinks[0].state = kDluLoggedIn;
    doc->tcpLinks[1].workerRunning = 1;  // stale
    dlg.Click(IDC_CS_OK);
    ASSERT_EQ(dlg.GetResult(), int(IDOK));
    dlg.Edit().WriteInto(*doc);  // what the document's apply writes
    EXPECT_EQ(doc->comChannels[0].enabled, 1u);
    EXPECT_EQ(doc->comChannels[1].online, 0u);
    EXPECT_EQ(doc->comChannels[0].linkStatus, kComPolled);
    ASSERT_EQ(doc->tcpLinkCount, 2);
    // The address that was there keeps its worker; the new one has none yet.
    EXPECT_EQ(doc->tcpLinks[0].workerRunning, 1u);
    EXPECT_EQ(doc->tcpLinks[0].state, kDluLoggedIn);
    EXPECT_EQ(doc->tcpLinks[1].ip, Ip(10, 168, 1, 50));
    EXPECT_EQ(doc->tcpLinks[1].port, 8081);
    EXPECT_EQ(doc->tcpLinks[1].workerRunning, 0u);
}

// An entry without a port number would be saved nowhere: enabling it gives it
// the number of the COM it is shown as, or the lowest free one when another
// entry has that number (entries 0 and 1 hold ports 3 and 4).
TEST_F(ComSet, EnablingAnEntryWithoutAPortGivesItOne)
{
    const struct {
        std::vector<int> ticks;  // entries ticked in turn; a repeat unticks
        int entry;
        uint32_t portNo;
        uint32_t enabled;
    } cases[] = {
        {{5}, 5, 6, 1},
        {{2}, 2, 1, 1},          // port 3 is entry 0's
        {{2, 3}, 3, 2, 1},       // 4 is entry 1's, 1 went to entry 2
        {{5, 5}, 5, 0, 0},       // ticked and unticked: no number, no section
        {{0}, 0, 3, 1},          // an entry with a number keeps it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        auto fresh = std::make_unique<CCorvantaDoc>();
        for (int i = 0; i < 2; ++i)
            fresh->comChannels[i] = doc->comChannels[i];
        fresh->comChannels[1].enabled = 1;
        CComSet d;
        d.SetDocument(fresh.get());
        d.InitDialog();
        for (int entry : c.ticks) {
            d.Select(IDC_CS_PORT, entry);
            d.Click(IDC_CS_ENABLE);
        }
        if (c.portNo == 6) {
            // Shown at once with its device and the direct line it saves.
            EXPECT_EQ(d.GetDlgItemText(IDC_CS_DEVICE), "/dev/ttyS5");
            EXPECT_TRUE(d.IsDlgButtonChecked(IDC_CS_DIRECT));
        }
        fresh->comChannels[c.entry].workerRunning = 1;  // stale
        d.Click(IDC_CS_OK);
        ASSERT_EQ(d.GetResult(), int(IDOK));
        d.Edit().WriteInto(*fresh);
        const ComChannel& ch = fresh->comChannels[c.entry];
        EXPECT_EQ(ch.portNo, c.portNo);
        EXPECT_EQ(ch.enabled, c.enabled);
        if (c.portNo != 0 && c.entry != 0) {
            EXPECT_EQ(ch.baudRate, kDefaultBaudRate);
            EXPECT_EQ(ch.dataBits, kDefaultDataBits);
            EXPECT_EQ(ch.direct, 1u);
            EXPECT_EQ(ch.workerRunning, 0u);  // a new port has no worker yet
        }
    }
}

TEST_F(ComSet, CancelLeavesTheDocumentAlone)
{
    dlg.Click(IDC_CS_ENABLE);
    dlg.Click(IDC_CS_REMOVE);
    dlg.Click(IDC_CS_CANCEL);
    EXPECT_EQ(dlg.GetResult(), int(IDCANCEL));
    EXPECT_EQ(doc->comChannels[0].enabled, 0u);
    EXPECT_EQ(doc->tcpLinkCount, 1);
}

// The refusals speak the user's language.
TEST_F(ComSet, PortAndAddressRefusalsInTheUsersLanguage)
{
    doc->language = kLangGerman;
    dlg.SetDocument(doc.get());
    dlg.InitDialog();
    MessageBoxScript boxes;
    dlg.TypeText(IDC_CS_PORTNO, "70000");
    dlg.Click(IDC_CS_ADD);  // the edits show the listed address
    dlg.TypeText(IDC_CS_IP4, "51");
    dlg.Click(IDC_CS_ADD);
    ASSERT_EQ(boxes.calls.size(), 2u);
    EXPECT_EQ(boxes.calls[0].text.toStdString(), GetLangStr_AddressListed(kLangGerman).replace(0, 2, "192.168.1.50:8080"));
    EXPECT_EQ(boxes.calls[1].text.toStdString(), "Die Portnummer muss zwischen 1 und 65535 liegen!");
    EXPECT_EQ(Lines(), QStringList{"192.168.1.50:8080"});
}

TEST(ComSetTexts, StatusAndMessagesByLanguage)
{
    EXPECT_EQ(CComSet::StatusText(true, kLangChinese), "在线");
    EXPECT_EQ(CComSet::StatusText(false, kLangFrench), "Non connect?");
    EXPECT_EQ(CComSet::OctetMessage(kLangItalian), "IP value must between 0-255!");
    EXPECT_EQ(CComSet::SelectionMessage(kLangGerman), "Zuerst IP auswählen!");
    EXPECT_EQ(CComSet::SelectionMessage(9), "Please select IP first!");
}

} // namespace
