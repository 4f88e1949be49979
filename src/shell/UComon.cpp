#include "shell/UComon.h"

#include "common/DecimalNumber.h"
#include "common/PlainText.h"

#include <QCollator>
#include <QEventLoop>
#include <QProcess>
#include <QSerialPortInfo>
#include <QTimer>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

TApplication_State& App()
{
    static TApplication_State state;
    return state;
}

void Reset_App_State()
{
    App() = TApplication_State{};
}

namespace {

bool Is_Octet(const QString& part)
{
    const int value = Parse_Decimal_Or(part, 1000);
    return value >= 0 && value <= 255;
}

// Programs still running after their wait ended. Kept here so that they are neither killed
// nor lost: each removes itself when it ends. The list is never destroyed, so a program that
// outlives the configurator is not killed by its exit.
QList<QProcess*>& Programs_Left_Running()
{
    static auto* programs = new QList<QProcess*>;
    return *programs;
}

} // namespace

bool Split_IP_Address(const QString& text, QString& first, QString& second, QString& third, QString& fourth)
{
    QString rest = Trim_Control(text);
    QString* leading[] = {&first, &second, &third};
    for (QString* part : leading) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0) {
            return false;
        }
        *part = Trim_Control(rest.left(dot));
        rest = Trim_Control(rest.mid(dot + 1));
    }
    fourth = rest;
    return Is_Octet(first) && Is_Octet(second) && Is_Octet(third) && Is_Octet(fourth);
}

QStringList Get_COM_Ports()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QString name = info.portName();
#ifdef Q_OS_WIN
        if (!name.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive)) {
            continue;
        }
        name = name.mid(3);
#endif
        if (!ports.contains(name)) {
            ports.append(name);
        }
    }
    QCollator collator;
    collator.setNumericMode(true);
    std::sort(ports.begin(), ports.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return ports;
}

QString Serial_Device_Path(const QString& port)
{
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\COM") + port;
#else
    return QStringLiteral("/dev/") + port;
#endif
}

Program_Run Run_Program_And_Wait(const QString& program, const QStringList& arguments, bool hidden, int wait_limit_ms)
{
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
#ifdef Q_OS_WIN
    if (hidden) {
        process->setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
            args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            args->startupInfo->wShowWindow = SW_HIDE;
        });
    }
#else
    Q_UNUSED(hidden);
#endif

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);

    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return Program_Run::Not_Started;
    }
    limit.start(wait_limit_ms);
    if (process->state() != QProcess::NotRunning) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    if (process->state() == QProcess::NotRunning) {
        delete process;
        return Program_Run::Finished;
    }
    QObject::disconnect(process, nullptr, &loop, nullptr);
    Programs_Left_Running().append(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        Programs_Left_Running().removeAll(process);
        process->deleteLater();
    });
    return Program_Run::Timed_Out;
}
