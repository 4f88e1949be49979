#pragma once

#include <QObject>

class TFTessalyFirmWare;

// When the system ends the program, the settings are kept as on an ordinary close. Created once,
// right after the application object, so that a signal during start-up is not lost either: it is
// acted on as soon as the event loop runs, by whatever the program has connected by then.
class System_End : public QObject
{
    Q_OBJECT

public:
    explicit System_End(QObject* parent = nullptr);

    // The main window closes and saves as the signals below ask.
    void Save_Through(TFTessalyFirmWare& window);

signals:
    // A termination signal came: the main window closes (its close saves); the program then quits,
    // which also ends the event loops of dialogs open at the time.
    void Close_Requested();
    // The session manager asks to commit data at log-out: save now.
    void Save_Requested();
    // The program is about to quit; a quit that left the main window open (a close it refused)
    // saves on the way out.
    void Quitting();
};
