#include "update/UpdaterRun.h"

#include "common/WorkLock.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

Updater_Run::Updater_Run(QObject* parent)
    : QObject(parent)
{
    m_limit.setSingleShot(true);
    // A coarse timer may fire a little early; the limit is a promise to the updater.
    m_limit.setTimerType(Qt::PreciseTimer);
    connect(&m_limit, &QTimer::timeout, this, &Updater_Run::Limit_Passed);
}

Updater_Run::~Updater_Run()
{
    if (m_process != nullptr) {
        // Destroying a QProcess kills its program; an updater must never be cut off half-way, so
        // the object is let go and the program runs on.
        m_process->disconnect(this);
        m_process = nullptr;
    }
}

bool Updater_Run::Start(const QString& program, const QStringList& arguments, bool hidden,
                        const QString& working_folder)
{
    if (m_process != nullptr) {
        return false;
    }
    m_outcome = Updater_Outcome{};
    m_outcome.Program = program;
    m_process = new QProcess;
    m_process->setProgram(program);
    m_process->setArguments(arguments);
    if (!working_folder.isEmpty()) {
        m_process->setWorkingDirectory(working_folder);
    }
    Route_Output();
#ifdef Q_OS_WIN
    const bool to_error = Output == Updater_Output::To_Error;
    m_process->setCreateProcessArgumentsModifier([hidden, to_error](QProcess::CreateProcessArguments* args) {
        if (hidden) {
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = SW_HIDE;
        }
        if (to_error) {
            args->startupInfo->dwFlags |= STARTF_USESTDHANDLES;
            args->startupInfo->hStdOutput = GetStdHandle(STD_ERROR_HANDLE);
            args->startupInfo->hStdError = GetStdHandle(STD_ERROR_HANDLE);
        }
        // The locks handed down are inheritable handles.
        args->inheritHandles = true;
    });
#else
    Q_UNUSED(hidden);
#endif
    connect(m_process, &QProcess::finished, this, [this](int exit_code, QProcess::ExitStatus status) {
        Process_Finished(exit_code, status == QProcess::CrashExit);
    });
    // Queued: a start that fails at once must not report before Start has returned.
    connect(
        m_process, &QProcess::errorOccurred, this,
        [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                Process_Failed();
            }
        },
        Qt::QueuedConnection);
    m_waiting = true;
    m_clock.start();
    m_limit.start(Wait_Limit_Ms);
    // Inheritable only for the moment of the start: nothing else we start may hold them.
    for (Work_Lock* lock : m_hand_down) {
        lock->Hand_Down(true);
    }
    m_process->start();
    for (Work_Lock* lock : m_hand_down) {
        lock->Hand_Down(false);
    }
    m_hand_down.clear();
    return true;
}

qint64 Updater_Run::Process_Id() const
{
    return m_process != nullptr ? m_process->processId() : 0;
}

void Updater_Run::Route_Output()
{
    switch (Output) {
    case Updater_Output::Forwarded:
        m_process->setProcessChannelMode(QProcess::ForwardedChannels);
        break;
    case Updater_Output::To_Error:
        m_process->setProcessChannelMode(QProcess::ForwardedChannels);
#ifndef Q_OS_WIN
        // In the child, before the updater runs: its standard output becomes our standard error.
        // No pipe to us, so the updater writes on unharmed when we are gone.
        m_process->setChildProcessModifier([] { ::dup2(STDERR_FILENO, STDOUT_FILENO); });
#endif
        break;
    case Updater_Output::To_File:
        // A file rather than a pipe: an updater that outlives us must not die writing to a closed pipe.
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->setStandardOutputFile(Output_File, QIODevice::Truncate);
        break;
    }
}

qint64 Updater_Run::Elapsed_Ms() const
{
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

void Updater_Run::Process_Finished(int exit_code, bool crashed)
{
    QProcess* process = m_process;
    m_process = nullptr;
    if (process != nullptr) {
        process->deleteLater();
    }
    if (!m_waiting) {
        m_outcome.Exit_Code = exit_code;
        m_outcome.Crashed = crashed;
        emit Left_Running_Ended();
        return;
    }
    m_waiting = false;
    m_limit.stop();
    m_outcome.Result = Updater_Outcome::Kind::Finished;
    m_outcome.Exit_Code = exit_code;
    m_outcome.Crashed = crashed;
    emit Ended();
}

void Updater_Run::Process_Failed()
{
    if (m_process == nullptr || !m_waiting) {
        return;
    }
    m_outcome.Error_Text = m_process->errorString();
    m_outcome.Process_Error = Process_Error_Word(m_process->error());
    m_process->deleteLater();
    m_process = nullptr;
    m_waiting = false;
    m_limit.stop();
    m_outcome.Result = Updater_Outcome::Kind::Not_Started;
    emit Ended();
}

void Updater_Run::Limit_Passed()
{
    if (!m_waiting) {
        return;
    }
    // Even a precise timer fires up to a millisecond early on Windows; the rest is waited for.
    const qint64 left = Wait_Limit_Ms - m_clock.elapsed();
    if (left > 0) {
        m_limit.start(int(left));
        return;
    }
    m_waiting = false;
    m_outcome.Result = Updater_Outcome::Kind::Still_Running;
    emit Ended();
}

QString Process_Error_Word(int error)
{
    switch (static_cast<QProcess::ProcessError>(error)) {
    case QProcess::FailedToStart:
        return QStringLiteral("failed-to-start");
    case QProcess::Crashed:
        return QStringLiteral("crashed");
    case QProcess::Timedout:
        return QStringLiteral("timed-out");
    case QProcess::WriteError:
        return QStringLiteral("write-error");
    case QProcess::ReadError:
        return QStringLiteral("read-error");
    case QProcess::UnknownError:
        break;
    }
    return QStringLiteral("unknown-error");
}
