// The program in a folder of its own against both simulators: the tree lists
// the DLU and every inverter with its link, while the workers record history
// and write the trace log.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Text.h"
#include "shell/ComplexFrameA.h"
#include "shell/layout/VisualFramework.h"
#include "shell/layout/VisualObject.h"
#include "tests/shell/AppFixture.h"
#include "tests/sim/DluSim.h"
#include "tests/sim/InverterBus.h"
#include "tests/support/TempDir.h"
#include "tests/support/TreeDump.h"
#include "views/InvTreeView.h"
#include "tests/support/WaitFor.h"

namespace {

using EndToEnd = shell_tests::App;

TEST_F(EndToEnd, TheTreeListsEveryDeviceWhileTheWorkersRecordAndLog)
{
    sim::InverterBus bus({{"SN-A1001", "SIM3K6"}, {"SN-T2001", "SIM10K", true}});
    bus.ExportAs(1);
    sim::DluSimulator dlu;
    dlu.AddInverter("PV-5000", "DL-INV-01", false);
    dlu.AddInverter("PV-12K3", "DL-INV-03", true);
    testing_support::WriteFile("Melrix.ini", platform::Format("[Com1]\nport no=1\nEnable=1\n"
                                                              "[TCPIP1]\nAddress=127.0.0.1\nPort=%u\n",
                                                              dlu.Port()));
    Start();
    auto* view = qobject_cast<CInvTreeView*>(g_Framework.FindObject(CComplexFrameA::kTreePaneId)->GetWnd());
    ASSERT_NE(view, nullptr);

    const std::vector<std::string> expected = {
        "Root #0",
        " DL20240001 #3",
        "  PV-12K3-DL-INV-03 #1",
        "  PV-5000-DL-INV-01 #1",
        " SIM10K-SN-T2001 #1",
        " SIM3K6-SN-A1001 #1",
    };
    const char* const serials[] = {"DL-INV-01", "DL-INV-03", "SN-A1001", "SN-T2001"};
    auto recorded = [&] {
        for (const char* serial : serials)
            if (!std::filesystem::exists(std::string("HistLog/Daily/") + serial + ".dat"))
                return false;
        return true;
    };
    testing_support::WaitFor([&] { return testing_support::DumpTree(view->GetTreeCtrl()) == expected && recorded(); },
                             [] {
                                 QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
                             },
                             std::chrono::seconds(90));
    EXPECT_EQ(testing_support::DumpTree(view->GetTreeCtrl()), expected);
    EXPECT_TRUE(recorded());
    const std::string log = testing_support::ReadFile("corvanta.log");
    EXPECT_NE(log.find("login : DLU-4000-DL20240001 invtl = 2"), std::string::npos) << log;
    EXPECT_NE(log.find("-SN-T2001 invtl=2"), std::string::npos) << log;
}

} // namespace
