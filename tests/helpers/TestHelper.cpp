// Test stand-in for an external program. It writes its arguments, one per line, to the file
// named by SW58302_HELPER_RECORD (when set), then sleeps SW58302_HELPER_SLEEP_MS milliseconds
// (0 when unset) and exits with SW58302_HELPER_EXIT (0 when unset).
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QThread>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QByteArray record = qgetenv("SW58302_HELPER_RECORD");
    if (!record.isEmpty()) {
        QFile file(QString::fromLocal8Bit(record));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            const QStringList arguments = QCoreApplication::arguments().mid(1);
            for (const QString& argument : arguments) {
                file.write(argument.toUtf8() + '\n');
            }
        }
    }
    const int sleep_ms = qEnvironmentVariableIntValue("SW58302_HELPER_SLEEP_MS");
    if (sleep_ms > 0) {
        QThread::msleep(static_cast<unsigned long>(sleep_ms));
    }
    return qEnvironmentVariableIntValue("SW58302_HELPER_EXIT");
}
