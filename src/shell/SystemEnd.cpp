/*
 * Turns the system's end requests into signals for the main window. An end signal asks for a close
 * and then quits, the session manager's commit request asks for a save, and aboutToQuit saves only
 * if the window is still shown. Save_Through wires these to the window.
 */
#include "shell/SystemEnd.h"

#include "common/EndSignals.h"
#include "shell/UTessalyFirmWare.h"

#include <QGuiApplication>
#include <QSessionManager>

System_End::System_End(QObject* parent)
    : QObject(parent)
{
    Watch_End_Signals(this, [this] {
        emit Close_Requested();
        QCoreApplication::quit();
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { emit Save_Requested(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &System_End::Quitting);
}

void System_End::Save_Through(TFTessalyFirmWare& window)
{
    connect(this, &System_End::Close_Requested, &window, &QWidget::close);
    connect(this, &System_End::Save_Requested, &window, &TFTessalyFirmWare::Save_Setting);
    connect(this, &System_End::Quitting, &window, [&window] {
        if (window.isVisible()) {
            window.Save_Setting();
        }
    });
}
