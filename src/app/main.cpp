#include "common/ProductIdentity.h"
#include "shell/SystemEnd.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The name, not a display name: a display name would be appended to every window title.
    QApplication::setApplicationName(Product_Code);
    // The program folder is the executable's folder; nothing else asks where the program lives.
    App().Prog_Path = QApplication::applicationDirPath();

    System_End system_end;
    // The main window creates its dialogs on their first use.
    TFTessalyFirmWare main_window;
    system_end.Save_Through(main_window);
    main_window.show();
    return QApplication::exec();
}
