// The program: the Qt application around the one application object.
#include <QApplication>

#include "shell/CorvantaApp.h"

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TARX"));
    int result = 1;
    if (theApp.InitInstance())
        result = QApplication::exec();
    // Ends the workers and closes the windows while Qt is still there.
    const int exitCode = theApp.ExitInstance();
    return result != 0 ? result : exitCode;
}
