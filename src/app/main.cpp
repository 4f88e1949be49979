#include "shell/Forms.h"
#include "shell/SystemEnd.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The name, not a display name: a display name would be appended to every window title.
    QApplication::setApplicationName(QStringLiteral("SW58302"));
    // The program folder is the executable's folder; nothing else asks where the program lives.
    App().Prog_Path = QApplication::applicationDirPath();

    Save_Settings_When_System_Ends();
    Create_Forms();
    FTessalyFirmWare->show();
    const int result = QApplication::exec();
    Destroy_Forms();
    return result;
}
