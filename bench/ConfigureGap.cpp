// How long the main window stops turning its event loop while Configure
// starts the workers of eight new DLU links, at the real pause between
// worker starts. A 1 ms timer runs from before the command until every link
// has logged in; its longest gap between two ticks is the longest time the
// window could not paint. Also: how long the command took after OK.
// Run under a display (QT_QPA_PLATFORM=xcb) to watch it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "bench/support/UiBenchMain.h"
#include "plant/CorvantaDoc.h"
#include "platform/Shared.h"
#include "res/ResourceIds.h"
#include "shell/CorvantaApp.h"
#include "shell/MainFrame.h"
#include "tests/sim/DluSim.h"
#include "tests/support/ModalDialog.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kLinks = 8;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void SetEdit(QWidget* modal, unsigned id, const QString& text)
{
    if (auto* edit = testing_support::Control<QLineEdit>(modal, id)) {
        edit->setText(text);
        emit edit->textEdited(text);
    }
}

void BM_ConfigureEightLinks(benchmark::State& state)
{
    const fs::path folder = NewBenchFolder();
    fs::current_path(folder);
    fs::copy(fs::path(TARX_SOURCE_DIR) / "res" / "Language", "Language", fs::copy_options::recursive);
    std::vector<std::unique_ptr<sim::DluSimulator>> dlus;
    for (int i = 0; i < kLinks; ++i) {
        sim::DluIdentity id;
        id.serial = "DL2024000" + std::to_string(i + 1);
        dlus.push_back(std::make_unique<sim::DluSimulator>(id, static_cast<uint8_t>(i + 1)));
    }
    double longestGap = 0, command = 0, loggedIn = 0;
    for (auto _ : state) {
        auto app = std::make_unique<CCorvantaApp>();
        if (!app->InitInstance()) {
            state.SkipWithError("no program");
            break;
        }
        CMainFrame* frame = app->GetMainFrameWnd();
        CCorvantaDoc* doc = frame->GetActivePlant();
        frame->resize(1024, 768);
        frame->show();
        QApplication::processEvents();

        Clock::time_point last = Clock::now(), ok{};
        Clock::duration gap{};
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            if (ok != Clock::time_point{})
                gap = std::max(gap, now - std::max(last, ok));
            last = now;
        });
        probe.start();
        testing_support::WhenModal([&](QWidget* modal) {
            for (int i = 0; i < kLinks; ++i) {
                SetEdit(modal, IDC_CS_IP1, "127");
                SetEdit(modal, IDC_CS_IP2, "0");
                SetEdit(modal, IDC_CS_IP3, "0");
                SetEdit(modal, IDC_CS_IP4, QString::number(i + 1));
                SetEdit(modal, IDC_CS_PORTNO, QString::number(dlus[i]->Port()));
                testing_support::ClickButton(modal, IDC_CS_ADD);
            }
            ok = Clock::now();
            testing_support::ClickButton(modal, IDC_CS_OK);
        });
        frame->OnCmdMsg(ID_COMM_CONFIGURE);
        const Clock::time_point returned = Clock::now();
        const auto allIn = [&] {
            auto lock = doc->Lock();
            for (int i = 0; i < kLinks; ++i)
                if (platform::LoadShared(doc->tcpLinks[i].state) != kDluLoggedIn)
                    return false;
            return doc->tcpLinkCount == kLinks;
        };
        const Clock::time_point limit = returned + std::chrono::seconds(60);
        while (!allIn() && Clock::now() < limit)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const Clock::time_point done = Clock::now();
        probe.stop();
        gap = std::max(gap, done - std::max(last, ok));  // the stretch since the last tick
        longestGap = Ms(gap);
        command = Ms(returned - ok);
        loggedIn = Ms(done - ok);
        state.SetIterationTime(Ms(done - ok) / 1000.0);
        app->ExitInstance();
        app.reset();
    }
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["command_after_ok_ms"] = command;
    state.counters["all_logged_in_ms"] = loggedIn;
    dlus.clear();
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);
}

BENCHMARK(BM_ConfigureEightLinks)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv);
}
