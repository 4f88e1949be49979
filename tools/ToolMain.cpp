#include "RunTool.h"
#include "TerminalDevice.h"
#include "platform/Terminal.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    // Commands that lay out documents need Qt Gui; they run on the offscreen platform, so the
    // tool never needs a display. Decided before the application object exists.
    std::unique_ptr<QCoreApplication> application;
    if (Tool_Needs_Gui(arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Everything printed passes the escaping of control characters (TerminalDevice.h).
    Terminal_Device out_device(stdout);
    Terminal_Device err_device(stderr);
    QTextStream out(&out_device);
    QTextStream err(&err_device);
    Tool_Streams streams{out, err, QCoreApplication::applicationDirPath(), Standard_Error_Is_Terminal()};
    return Run_Tool(QCoreApplication::arguments().mid(1), streams);
}
