#include "shell/SystemEnd.h"

#include "common/EndSignals.h"
#include "shell/Forms.h"
#include "shell/UTessalyFirmWare.h"

#include <QGuiApplication>
#include <QSessionManager>

void Save_Settings_When_System_Ends()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    Watch_End_Signals(qApp, [] {
        if (FTessalyFirmWare != nullptr) {
            FTessalyFirmWare->close();
        }
        // Also ends the event loops of dialogs that are open at the time.
        QCoreApplication::quit();
    });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) {
        if (FTessalyFirmWare != nullptr) {
            FTessalyFirmWare->Save_Setting();
        }
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
        if (FTessalyFirmWare != nullptr && FTessalyFirmWare->isVisible()) {
            FTessalyFirmWare->Save_Setting();
        }
    });
}
