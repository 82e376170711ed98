// What the toolbar's idle update costs: every button of the main window asks
// the command route (view, child frame, main frame, application) for its
// update and command handlers, a few times a second for the program's life.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <QToolBar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BenchFolder.h"
#include "shell/CorvantaApp.h"
#include "shell/MainFrame.h"
#include "bench/support/CacheEvict.h"
#include "bench/support/UiBenchMain.h"

namespace {

namespace fs = std::filesystem;

// The program started in a folder of its own with the shipped language files
// and no link configured, so no worker touches a port.
struct Program {
    fs::path folder;
    std::unique_ptr<CCorvantaApp> app;
    CMainFrame* frame = nullptr;

    Program()
    {
        folder = NewBenchFolder();
        fs::current_path(folder);
        fs::copy(fs::path(TARX_SOURCE_DIR) / "res" / "Language", "Language", fs::copy_options::recursive);
        app = std::make_unique<CCorvantaApp>();
        if (app->InitInstance())
            frame = app->GetMainFrameWnd();
    }
    ~Program()
    {
        if (app)
            app->ExitInstance();
        app.reset();
        fs::current_path(folder.parent_path());
        fs::remove_all(folder);
    }
};

std::unique_ptr<Program> g_program;

void BM_ToolbarUpdate(benchmark::State& state)
{
    if (!g_program)
        g_program = std::make_unique<Program>();
    CMainFrame* frame = g_program->frame;
    if (!frame || !frame->ToolBar()) {
        state.SkipWithError("the program did not start");
        return;
    }
    const QList<QAction*> buttons = frame->ToolBar()->actions();
    Ticks(state, [&] { frame->UpdateCommandUI(buttons); });
}
BENCHMARK(BM_ToolbarUpdate)->Arg(1)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolbarUpdate)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunUiBenchmarks(argc, argv, [] { g_program.reset(); });
}
