// The DLU dialogs: their checks and texts without a DLU, and end to end
// against the DLU simulator through the document's TCP worker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <memory>
#include <thread>

#include "dialogs/ComSet.h"
#include "dialogs/DLMemSts.h"
#include "dialogs/DLUDataSet.h"
#include "dialogs/DLUNetSet.h"
#include "dialogs/DlgAboutDLU.h"
#include "dialogs/DlgGetProgressCtrl.h"
#include "plant/CorvantaDoc.h"
#include "plant/WorkerRuntime.h"
#include "platform/Text.h"
#include "res/ResourceIds.h"
#include "tests/sim/DemoPlant.h"
#include "tests/sim/DluSim.h"
#include "tests/support/FastTiming.h"
#include "tests/support/MessageBoxScript.h"
#include "uikit/Waiter.h"
#include "tests/support/WaitFor.h"

using testing_support::MessageBoxScript;

namespace {

const std::string kOk = "Set DLU Information  OK,Please restart your DLU to take effect these data ";
const std::string kFail = "Set DLU Information  fail";

uint32_t Get32(const std::vector<uint8_t>& d, size_t at)
{
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | uint32_t(d[at + 3]) << 24;
}

std::string Texts(const MessageBoxScript& boxes)
{
    std::string out;
    for (const MessageBoxCall& c : boxes.calls)
        out += (out.empty() ? "" : "|") + c.text.toStdString();
    return out;
}

TEST(DluTexts, FirmwareAndMemoryFigures)
{
    EXPECT_EQ(CDlgAboutDLU::FirmwareText(1234), "1.2.34");
    EXPECT_EQ(CDlgAboutDLU::FirmwareText(12345), "1.2.34");
    EXPECT_EQ(CDlgAboutDLU::FirmwareText(123), "1.2.3");
    const auto row = CDLMemSts::Row({"D1", 3145728, 1048576});
    EXPECT_EQ(row[1], "4.00 MB");
    EXPECT_EQ(row[2], "1.00 MB");
    EXPECT_EQ(row[3], "3.00 MB");
    EXPECT_EQ(row[4], "75.00%");
    EXPECT_EQ(CDLMemSts::Row({"D2", 30000, 30000})[4], "-----");
    // Two full counters add up past 32 bits.
    EXPECT_EQ(CDLMemSts::Row({"D3", 0xFFFFFFFF, 0xFFFFFFFF})[1], "8191.99 MB");
    EXPECT_EQ(CDLMemSts::Headings(kLangChinese)[1], "内存大小");
}

// The report as cells: a row per DLU in order, headings by language.
TEST(DluMemoryReport, OneRowOfCellsPerDluUnderTheLanguagesHeadings)
{
    CDLMemSts dlg;
    dlg.SetLanguage(kLangChinese);
    dlg.SetDlus({{"DL1", 3145728, 1048576}, {"DL2", 30000, 1000}});
    dlg.InitDialog();
    EXPECT_EQ(dlg.GetWindowText(), "DLU内存报告");
    EXPECT_EQ(dlg.GetColumnCount(IDC_MS_LIST), 5);
    ASSERT_EQ(dlg.GetItemCount(IDC_MS_LIST), 2);
    const char* const expected[2][5] = {{"DL1", "4.00 MB", "1.00 MB", "3.00 MB", "75.00%"},
                                        {"DL2", "0.02 MB", "0.00 MB", "0.02 MB", "-----"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(dlg.GetItemText(IDC_MS_LIST, r, c), QString::fromUtf8(expected[r][c])) << r << "," << c;
}

// The sampling checks in their order: the edits typed, the message and its caption.
TEST(DluDataSet, ChecksEachValueWithItsMessage)
{
    struct Case {
        int values[6];  // request, daily, weekly, monthly, yearly, port
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {{9, 180, 21, 1, 18, 8080}, "Request time interval must between 10-30 seconds!", "DLU"},
        {{30, 9, 21, 1, 18, 8080}, "Daily sampling time must > 10 seconds", ""},
        {{30, 86400, 21, 1, 18, 8080}, "Please enter the appropriate 'Daily' data", "TARX"},
        {{30, 10, 10080, 1, 18, 8080}, "Please enter the appropriate 'Weekly' data", "TARX"},
        {{30, 10, 21, 0, 18, 8080}, "Please enter the appropriate 'Monthly' data", "TARX"},
        {{30, 10, 21, 1, 8760, 8080}, "Please enter the appropriate 'Yearly' data", "TARX"},
        {{30, 10, 21, 1, 18, 1024}, "Port number must be between 1024-65535", ""},
        {{30, 10, 21, 1, 18, 1025}, nullptr, nullptr},
    };
    const unsigned edits[6] = {IDC_DS_REQUEST, IDC_DS_DAILY, IDC_DS_WEEKLY, IDC_DS_MONTHLY, IDC_DS_YEARLY, IDC_DS_PORT};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "passes");
        CDLUDataSet dlg;
        dlg.InitDialog();
        for (int n = 0; n < 6; ++n)
            dlg.TypeText(edits[n], QString::number(c.values[n]));
        MessageBoxScript boxes;
        dlg.Click(IDC_DS_SETTING);
        if (c.message) {
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.calls[0].text.toStdString(), c.message);
            EXPECT_EQ(boxes.calls[0].caption.toStdString(), c.caption);
        } else {
            EXPECT_TRUE(boxes.calls.empty());
            EXPECT_EQ(dlg.GetSampling().tcpPort, 1025u);
        }
    }
}

TEST(DluDataSet, ArrowsStopAtTenAndThirty)
{
    CDLUDataSet dlg;
    dlg.InitDialog();
    dlg.TypeText(IDC_DS_REQUEST, "3");
    dlg.Spin(IDC_DS_REQUEST_SPIN, -1);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_DS_REQUEST), "10");
    dlg.Spin(IDC_DS_REQUEST_SPIN, +1);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_DS_REQUEST), "10");
    dlg.TypeText(IDC_DS_REQUEST, "30");
    dlg.Spin(IDC_DS_REQUEST_SPIN, -1);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_DS_REQUEST), "30");
}

TEST(DluNetSet, ChecksMacPortAddressMaskAndGatewayWithTheirMessages)
{
    struct Case {
        const char* mac1;
        const char* ip;
        const char* mask;
        const char* gateway;
        const char* port;
        const char* message;
    };
    const Case cases[] = {
        {"1", "192.168.1.5", "255.255.255.0", "192.168.1.1", "8080", "MAC Address is error!"},
        {"1G", "192.168.1.5", "255.255.255.0", "192.168.1.1", "8080", "MAC Address must be Hex Number"},
        {"11", "192.168.1.5", "255.255.255.0", "192.168.1.1", "1024", "Port number must be between 1024-65535"},
        {"11", "10.0.0.5", "255.255.255.0", "192.168.1.1", "8080",
         "IP Address must be class c network,the ip range: 192.0.0.1 ~ 223.255.255.254"},
        {"11", "192.168..5", "255.255.255.0", "192.168.1.1", "8080",
         "IP Address must be class c network,the ip range: 192.0.0.1 ~ 223.255.255.254"},
        {"11", "192.168.1.255", "255.255.255.0", "192.168.1.1", "8080",
         "192.168.1.255 is error,the ip range: 192.0.0.1 ~ 223.255.255.254"},
        {"11", "192.168.1.5", "255.255.0.255", "192.168.1.1", "8080", "Sub NetMask is error!"},
        {"11", "192.168.1.5", "0.0.0.0", "10.1.1.1", "8080",
         "the GateWay 10.1.1.1 is set error,the ip range: 192.0.0.1 ~ 223.255.255.254"},
        {"11", "192.168.1.5", "255.255.255.255", "192.168.1.1", "8080", nullptr},
    };
    DluNetSettings start{};
    std::memcpy(start.mac, "00AABBCCDDEE", 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "passes");
        CDLUNetSet dlg;
        dlg.SetNetwork(start);
        dlg.InitDialog();
        EXPECT_EQ(dlg.GetDlgItemText(IDC_DN_MAC0), "00");
        dlg.TypeText(IDC_DN_MAC1, c.mac1);
        dlg.TypeText(IDC_DN_IP, c.ip);
        dlg.TypeText(IDC_DN_MASK, c.mask);
        dlg.TypeText(IDC_DN_GATEWAY, c.gateway);
        dlg.TypeText(IDC_DN_PORT, c.port);
        MessageBoxScript boxes;
        dlg.Click(IDC_DN_SETTING);
        if (c.message) {
            ASSERT_EQ(boxes.calls.size(), 1u);
            EXPECT_EQ(boxes.calls[0].text.toStdString(), c.message);
            EXPECT_EQ(boxes.calls[0].caption, "");
        } else {
            EXPECT_TRUE(boxes.calls.empty());
            EXPECT_EQ(std::string(dlg.GetNetwork().mac, 12), "0011BBCCDDEE");
            EXPECT_EQ(dlg.GetNetwork().ip & 0xFF, 192u);
        }
    }
    // A stored MAC that is no hexadecimal pair cannot pass: its first pair is not editable.
    CDLUNetSet dlg;
    dlg.InitDialog();
    for (unsigned id : {IDC_DN_MAC1, IDC_DN_MAC2, IDC_DN_MAC3, IDC_DN_MAC4, IDC_DN_MAC5})
        dlg.TypeText(id, "11");
    MessageBoxScript boxes;
    dlg.Click(IDC_DN_SETTING);
    EXPECT_EQ(Texts(boxes), "MAC Address must be Hex Number");
}

// A document polling one simulated DLU over loopback TCP, that DLU current.
std::unique_ptr<CCorvantaDoc> DocOnDlu(uint16_t port)
{
    auto doc = std::make_unique<CCorvantaDoc>();
    testing_support::NoPauses(doc->timing);
    doc->tcpLinks[0] = {};
    doc->tcpLinks[0].ip = 0x0100007F;  // 127.0.0.1
    doc->tcpLinks[0].port = port;
    doc->tcpLinkCount = 1;
    doc->Runtime().StartTcpWorkers();
    testing_support::WaitFor([&] { return doc->GetShared(doc->dluCount) != 0; });
    auto lock = doc->Lock();
    EXPECT_EQ(doc->dluCount, 1);
    doc->currentDlu = &doc->dlus[0];
    return doc;
}

// The dialogs keep their bounded waits; each step also lets the worker
// settle what it took on, so a loaded machine cannot outrun the test.
class SettlingWaits {
public:
    explicit SettlingWaits(const CCorvantaDoc& doc)
    {
        const DluRecord& dlu = doc.dlus[0];
        m_previous = Waiter::SetSleepFunction([&doc, &dlu](int ms) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            testing_support::WaitFor([&] {
                return doc.GetShared(dlu.setTimeRequest) != kRequestPending &&
                       doc.GetShared(dlu.samplingRequest) != kRequestPending &&
                       doc.GetShared(dlu.networkRequest) != kRequestPending;
            });
        });
    }
    ~SettlingWaits() { Waiter::SetSleepFunction(m_previous); }

private:
    Waiter::SleepFunction m_previous;
};

class DluEndToEnd : public ::testing::Test {
protected:
    DluEndToEnd() : doc(DocOnDlu(sim.Port())) {}
    ~DluEndToEnd() override { doc->OnCloseDocument(); }

    sim::DluSimulator sim;
    std::unique_ptr<CCorvantaDoc> doc;
};

TEST_F(DluEndToEnd, SetTimeSamplingAndNetworkReachTheDlu)
{
    SettlingWaits settling(*doc);
    MessageBoxScript boxes;
    EXPECT_TRUE(CCDlgGetProgressCtrl::SetDluTime(*doc, nullptr));
    EXPECT_EQ(sim.Count(0x51), 1);

    CDLUDataSet data;
    data.SetDocument(doc.get());
    data.InitDialog();
    data.Click(IDC_DS_DEFAULT);
    data.Click(IDC_DS_SETTING);
    const std::vector<uint8_t> sent = sim.LastData(0x53);
    ASSERT_EQ(sent.size(), 24u);
    const uint32_t expected[6] = {30, 180, 21, 1, 18, 8080};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(Get32(sent, 4 * n), expected[n]);
    EXPECT_EQ(doc->GetShared(doc->dlus[0].samplingRequest), 0u);

    CDLUNetSet net;
    net.SetDocument(doc.get());
    net.SetNetwork(doc->dlus[0].network);
    net.InitDialog();
    net.TypeText(IDC_DN_IP, "192.168.7.9");
    net.Click(IDC_DN_SETTING);
    const std::vector<uint8_t> block = sim.LastData(0x55);
    ASSERT_EQ(block.size(), 32u);
    EXPECT_EQ(Get32(block, 0), 0x0907A8C0u);
    EXPECT_EQ(std::string(block.begin() + 20, block.end()), "0011223344AB");
    EXPECT_EQ(Texts(boxes), kOk + "|" + kOk);
}

// The demo's DLU reports settings that its dialogs take back unchanged.
TEST(DemoDlu, UnchangedSamplingAndNetworkSettingsAreAccepted)
{
    sim::Plant demo = sim::DemoPlant();
    auto doc = DocOnDlu(demo.dlus[0]->Port());
    SettlingWaits settling(*doc);
    MessageBoxScript boxes;
    const DluRecord& dlu = doc->dlus[0];

    CDLUDataSet data;
    data.SetDocument(doc.get());
    data.SetSampling(dlu.sampling);
    data.InitDialog();
    data.Click(IDC_DS_SETTING);
    CDLUNetSet net;
    net.SetDocument(doc.get());
    net.SetNetwork(dlu.network);
    net.InitDialog();
    net.Click(IDC_DN_SETTING);
    EXPECT_EQ(Texts(boxes), kOk + "|" + kOk);
    const std::vector<uint8_t> sent = demo.dlus[0]->LastData(0x53);
    ASSERT_EQ(sent.size(), 24u);
    EXPECT_EQ(Get32(sent, 20), dlu.sampling.tcpPort);
    EXPECT_EQ(demo.dlus[0]->LastData(0x55).size(), 32u);
    doc->OnCloseDocument();
}

TEST_F(DluEndToEnd, MemoryReportShowsWhatTheDluAnswered)
{
    QStringList headings;
    std::vector<QStringList> rows;
    int columnsWidth = 0, viewWidth = 0;
    // The waits for the DLU run timers too, so look until the report is up.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll.stop();
            if (auto* list = modal->findChild<QTreeView*>()) {
                const QAbstractItemModel* m = list->model();
                for (int c = 0; c < m->columnCount(); ++c) {
                    headings << m->headerData(c, Qt::Horizontal).toString();
                    columnsWidth += list->header()->sectionSize(c);
                }
                for (int r = 0; r < m->rowCount(); ++r) {
                    rows.emplace_back();
                    for (int c = 0; c < m->columnCount(); ++c)
                        rows.back() << m->index(r, c).data().toString();
                }
                viewWidth = list->viewport()->width();
            }
            modal->close();
        }
    });
    poll.start(10);
    CDLMemSts::Run(*doc, nullptr);
    EXPECT_EQ(sim.Count(0x41), 1);
    EXPECT_EQ(headings, (QStringList{"DLU", "Total", "Used", "Free", "Free (%)"}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "DL20240001");
    EXPECT_TRUE(rows[0].contains("1.00 MB")) << rows[0].join('|').toStdString();
    // The five columns fill the list without a horizontal scroll bar.
    EXPECT_GT(columnsWidth, viewWidth * 9 / 10);
    EXPECT_LE(columnsWidth, viewWidth);
}

// With its worker gone the DLU never answers: each wait runs out, says so
// and withdraws its request.
TEST_F(DluEndToEnd, ADluThatDoesNotAnswerGetsTheFailureAfterTheBoundedWait)
{
    doc->Runtime().StopTcpWorkers();
    int sleeps = 0;
    auto previous = Waiter::SetSleepFunction([&](int) { ++sleeps; });
    MessageBoxScript boxes;
    CDLUDataSet data;
    data.SetDocument(doc.get());
    data.InitDialog();
    data.Click(IDC_DS_DEFAULT);
    data.Click(IDC_DS_SETTING);
    EXPECT_EQ(sleeps, CDLUDataSet::kMaxWaits);
    EXPECT_EQ(doc->GetShared(doc->dlus[0].samplingRequest), 0u);
    EXPECT_FALSE(CCDlgGetProgressCtrl::SetDluTime(*doc, nullptr));
    EXPECT_EQ(doc->GetShared(doc->dlus[0].setTimeRequest), 0u);
    EXPECT_EQ(Texts(boxes), kFail + "|Connection time over, please check your network!");
    EXPECT_EQ(boxes.calls[1].caption, "Tips");
    Waiter::SetSleepFunction(previous);
}

} // namespace

namespace {

// Moving the DLU link to another port: the old worker ends before the list
// changes and the new list gets its own worker; the old DLU hears no more.
TEST_F(DluEndToEnd, ChangingTheLinkEndsItsWorkerBeforeTheListChanges)
{
    sim::DluSimulator other;
    CComSet dlg;
    dlg.SetDocument(doc.get());
    dlg.InitDialog();
    dlg.Select(IDC_CS_ADDRESS_LIST, 0);
    dlg.Click(IDC_CS_REMOVE);
    for (auto [id, text] : {std::pair{IDC_CS_IP1, "127"}, {IDC_CS_IP2, "0"}, {IDC_CS_IP3, "0"}, {IDC_CS_IP4, "1"}})
        dlg.TypeText(id, text);
    dlg.TypeText(IDC_CS_PORTNO, QString::number(other.Port()));
    dlg.Click(IDC_CS_ADD);
    dlg.Click(IDC_CS_OK);
    ASSERT_EQ(dlg.GetResult(), int(IDOK));
    doc->ApplyCommSettings(dlg.Edit());  // what Configure does on OK
    // The old worker closed its connection; the simulator has taken all it sent.
    EXPECT_TRUE(testing_support::WaitFor([&] { return sim.Ended() == sim.Connections(); }));
    const size_t heardBefore = sim.Requests().size();
    {
        auto lock = doc->Lock();
        EXPECT_EQ(doc->tcpLinks[0].port, other.Port());
    }
    EXPECT_TRUE(testing_support::WaitFor([&] { return other.Count(0x01) >= 1; }));
    // The new link's worker goes on past its login; the old address hears none of it.
    EXPECT_TRUE(testing_support::WaitFor([&] { return doc->GetShared(doc->tcpLinks[0].state) == kDluLoggedIn; },
                                         std::chrono::seconds(120)));
    EXPECT_EQ(sim.Requests().size(), heardBefore);
}

} // namespace
