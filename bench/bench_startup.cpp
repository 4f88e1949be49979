// The configurator's real start-up, as the program entry runs it: every window created in the
// program's order in a program folder with settings, a complete language file and the last
// configuration, the main window shown; the process ends after the main window's first paint.
#include "BenchFolder.h"
#include "FirstPaint.h"
#include "shell/Forms.h"
#include "shell/UComon.h"
#include "shell/UTessalyFirmWare.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("SW58302"));
    // A fresh folder per run stands in for the folder of the executable. startup.sh passes an
    // empty folder of its own and removes it after the run, so that removing it is not measured.
    const bench::Program_Folder folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    App().Prog_Path = folder.Path();

    Create_Forms();
    if (App().Conf_Path.isEmpty() || App().Language_Name != bench::Language_Name
        || !Text_Table()[0].startsWith(QStringLiteral("[it]"))) {
        std::fprintf(stderr, "start-up did not reopen the configuration or load the language\n");
        return 1;
    }
    int result = 0;
    {
        bench::Quit_After_First_Paint quit(FTessalyFirmWare);
        FTessalyFirmWare->show();
        result = QApplication::exec();
    }
    Destroy_Forms();
    return result;
}
