#pragma once

#include "common/Result.h"
#include "history/UpdateHistory.h"
#include "language/ULanguage.h"
#include "update/EchoTest.h"
#include "update/UpdateLock.h"
#include "update/UpdateParameters.h"
#include "update/UpdaterRun.h"

#include <QObject>
#include <QTimer>

#include <memory>

// One update of a converter from start to end: the firmware check, the echo test and the
// parameter file of an Ethernet update, the updater run in the program folder, the outcome and
// the line in the configuration's history. It reports every step by signals and shows nothing,
// so the update dialog and the command line tell the same story. The images were built before.

struct Update_Order
{
    Update_Mode Mode = Update_Mode::Serial;
    QString Conf_Path;
    QString Prog_Path;
    QString Master_Path;
    int Option = 0; // 0 firmware + configuration, 1 firmware, 2 configuration
    bool Read_Back = false;
    QString Serial_Port; // as the port list shows it or as typed (a name or a path)
    QString IP_Address;  // as typed
    int DevType = 0;
    // Build the images from ParGen_File once the locks are held (the tool and the several-converters
    // window); the update dialog's images were built by Step 3.
    bool Build_Images = false;
    QString ParGen_File;
};

// What ended a press before the updater was started.
enum class Update_Stop
{
    None,
    Refused,          // an updater of an earlier press still runs, another update holds the program folder,
                      // work holds the configuration or no lock can be made; Refusal() says which
    Images_Failed,    // the images could not be built; Refusal() says why
    Firmware_Missing, // the record's reason names the file
    Echo_Failed,      // the echo test failed; the record's Echo says how
    Parameter_File,   // Ethernet_Update.xml could not be written; Parameter_File_Error says why
};

enum class Update_Step
{
    Echo_Test,
    Updater,
};

class Update_Sequence : public QObject
{
    Q_OBJECT

public:
    Update_Sequence(Updater_Run& updater, Echo_Test& echo, QObject* parent = nullptr);

    // Everything after comes through signals, never from inside Start; Finished follows once.
    void Start(const Update_Order& order);
    // An echo test or an updater run is being waited for.
    bool Is_Running() const { return m_running; }
    // The press as it is recorded (complete once Finished has come).
    const Update_Record& Record() const { return m_record; }
    const Ping_Outcome& Echo_Outcome_Of_Last() const { return m_echo.Outcome(); }
    Update_Stop Stopped_By() const { return m_stop; }
    // The system's words on the parameter file that could not be written, for the moment only.
    const QString& Parameter_File_Error() const { return m_parameter_error; }
    // Why a press was refused or its images not built, in words (empty for the other stops).
    const QString& Refusal() const { return m_refusal; }
    // The kind() of the failed image build (Build_Failure).
    int Refusal_Kind() const { return m_refusal_kind; }

signals:
    // Once a second while a step waits: seconds so far of at most limit_seconds.
    void Step_Progress(Update_Step step, int seconds, int limit_seconds);
    // The device answered the echo test; the parameter file and the updater follow.
    void Echo_Test_Passed();
    // The press is over and recorded (unless refused: a refused press changes no file); history
    // says whether the line could be written.
    void Finished(const Update_Record& record, const Result& history);
    // An updater left running after the time limit has ended: its own record, which follows the
    // record of the press that started it.
    void Left_Running_Ended(const Update_Record& record, const Result& history);

private:
    void Begin();
    bool Take_Locks();
    void Release_Locks();
    void Refuse(const QString& holder);
    void Echo_Finished();
    void Run_Updater(const QString& program, const QStringList& arguments);
    void Updater_Ended();
    void Updater_Ended_Later();
    void Tick();
    void End(Recorded_Outcome outcome, Record_Reason reason = Record_Reason::None,
             const QMap<QString, QString>& values = {}, Update_Stop stop = Update_Stop::None, bool recorded = true);

    Updater_Run& m_updater;
    Echo_Test& m_echo;
    Update_Order m_order;
    Update_Record m_record;
    Update_Record m_left_running; // the press whose updater was left running
    QString m_left_running_conf;
    std::unique_ptr<Update_Lock> m_program_lock; // from the start of a press to the end of its updater
    std::unique_ptr<Work_Lock> m_work_lock;      // of the configuration, as long
    struct Held_Locks
    {
        std::unique_ptr<Update_Lock> program;
        std::unique_ptr<Work_Lock> work;
    };
    Held_Locks m_left_running_locks; // of the updater left running
    Work_Description m_about;        // what both locks tell the others
    QTimer m_ticker;
    Update_Step m_step = Update_Step::Updater;
    int m_seconds = 0;
    bool m_running = false;
    Update_Stop m_stop = Update_Stop::None;
    QString m_parameter_error;
    QString m_refusal;
    int m_refusal_kind = 0;
};

// What Ethernet_Update.xml holds for the order.
Ethernet_Update_Parameters Ethernet_Parameters_Of(const Update_Order& order);

// The firmware file that the order's mode and option need, or empty when it needs none.
QString Needed_Firmware_File(const Update_Order& order);
