#include "bench/support/UiBenchMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// The offscreen platform warns of every frame it shows; the rest gets through.
QtMessageHandler g_defaultHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        g_defaultHandler(type, context, message);
}

} // namespace

int RunUiBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    g_defaultHandler = qInstallMessageHandler(QuietHandler);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}
