// The program: the Qt application around the one application object.
#include <QApplication>

#include "shell/CorvantaApp.h"
#include "plant/store/TraceLog.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "shell/ExitGuard.h"
#include "shell/StopSignals.h"

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARX"));
    // A stop by the system closes as File > Exit does, without questions:
    // every event loop ends, open dialogs included, and the close below runs.
    // The trace log tells such a stop from a crash.
    CStopSignals stopSignals([](int signal) {
        CTraceLog::Append(platform::CurrentDirectory(), platform::Format("stopped by %s\n", CStopSignals::Name(signal)));
        QCoreApplication::exit(0);
    });
    // When the display goes away, Qt's X11 platform calls exit() from inside
    // the event loop; the plant is closed in order before anything else goes.
    CExitGuard::Arm([] { theApp.CloseForLostDisplay(); });
    int result = 1;
    if (theApp.InitInstance())
        result = QApplication::exec();
    // Ends the workers and closes the windows while Qt is still there.
    const int exitCode = theApp.ExitInstance();
    CExitGuard::Disarm();
    return result != 0 ? result : exitCode;
}
