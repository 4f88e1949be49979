// The configurator's real start-up, as the program entry runs it: the main window (which creates
// its dialogs on their first use) in a program folder with settings, a complete language file and the last
// configuration, the main window shown; the process ends after the main window's first paint.
//
//   bench_startup                  prepares a temporary program folder, starts in it, removes it
//   bench_startup --prepare DIR    only prepares the empty folder DIR
//   bench_startup DIR              starts in the prepared folder DIR
//
// startup.sh prepares and removes the folder outside the measure, so that only the start-up is
// measured.
#include "BenchFolder.h"
#include "FirstPaint.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--prepare") == 0) {
        bench::Prepare_Program_Folder(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("SW58302"));
    // The folder stands in for the folder of the executable.
    std::unique_ptr<bench::Program_Folder> temporary;
    if (QApplication::arguments().size() > 1) {
        App().Prog_Path = QApplication::arguments().at(1);
    } else {
        temporary = std::make_unique<bench::Program_Folder>();
        App().Prog_Path = temporary->Path();
    }

    auto main_window = std::make_unique<TFTessalyFirmWare>();
    if (App().Conf_Path.isEmpty() || App().Language_Name != bench::Language_Name
        || !Text_Table()[0].startsWith(QStringLiteral("[it]"))) {
        std::fprintf(stderr, "start-up did not reopen the configuration or load the language\n");
        return 1;
    }
    int result = 0;
    {
        bench::Quit_After_First_Paint quit(main_window.get());
        main_window->show();
        result = QApplication::exec();
    }
    main_window.reset();
    return result;
}
