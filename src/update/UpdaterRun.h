#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

// How long the configurator waits for an external updater before it leaves it running.
constexpr int Start_Program_Wait_Limit_Ms = 150000;

class QProcess;
class Work_Lock;

// Where the updater's own output goes. It never reaches the tool's standard output, which
// belongs to the tool's own results (its JSON, say).
enum class Updater_Output
{
    Forwarded, // the updater writes to our standard output and error (the configurator)
    To_Error,  // both to our standard error
    To_File,   // both into Output_File, read back when the updater has ended
};

// How one run of an external updater came out.
struct Updater_Outcome
{
    enum class Kind
    {
        Finished,      // the program ended within the limit; Exit_Code tells how
        Not_Started,   // the program could not be started; Error_Text gives the system's reason
        Still_Running, // still running when the limit passed; it is left running
    };
    Kind Result = Kind::Not_Started;
    int Exit_Code = 0;
    bool Crashed = false;
    QString Program;
    QString Error_Text;    // the system's words, for the moment only
    QString Process_Error; // the kind of failure as a machine word ("failed-to-start", ...)
};

// QProcess::ProcessError as a machine word, as the history keeps it.
QString Process_Error_Word(int error);

// Starts an external program (no shell involved) and reports its end through signals, waiting
// at most Wait_Limit_Ms. The event loop keeps running meanwhile. A program still running after
// the limit is left running and is never killed, not even when this object or the configurator
// ends; until it ends no further program is started.
class Updater_Run : public QObject
{
    Q_OBJECT

public:
    explicit Updater_Run(QObject* parent = nullptr);
    ~Updater_Run() override;

    int Wait_Limit_Ms = Start_Program_Wait_Limit_Ms;
    Updater_Output Output = Updater_Output::Forwarded;
    QString Output_File;

    // The locks that the next started program inherits, so they stay held for as long as it runs.
    void Hand_Down_Locks(const QList<Work_Lock*>& locks) { m_hand_down = locks; }

    // False, and nothing started, while a program of an earlier start still runs. Ended follows
    // once for every start that returned true, never from inside this call. The program runs in
    // working_folder (the current folder when empty).
    bool Start(const QString& program, const QStringList& arguments, bool hidden,
               const QString& working_folder = QString());
    // Started and neither ended nor past the limit.
    bool Is_Waiting() const { return m_waiting; }
    // A program of ours still runs, waited for or left running after the limit.
    bool Is_Running() const { return m_process != nullptr; }
    qint64 Elapsed_Ms() const;
    // The system's id of the program started last (0 when none runs).
    qint64 Process_Id() const;
    const Updater_Outcome& Outcome() const { return m_outcome; }

signals:
    void Ended();
    // A program left running after the limit has ended now.
    void Left_Running_Ended();

private:
    void Route_Output();
    void Process_Finished(int exit_code, bool crashed);
    void Process_Failed();
    void Limit_Passed();

    QProcess* m_process = nullptr;
    QTimer m_limit;
    QElapsedTimer m_clock;
    bool m_waiting = false;
    Updater_Outcome m_outcome;
    QList<Work_Lock*> m_hand_down;
};
