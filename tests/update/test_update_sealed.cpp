// One update is sealed from its first file to its updater's end, across processes: a second
// update from the same program folder is refused before it writes anything, the lock stays with
// the updater when the tool that started it is killed, the configuration cannot change under its
// own update, and the updater's output never spoils the tool's standard output.
#include "UpdateProgramFolder.h"

#include "history/UpdateHistory.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include <memory>

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The updaters log their starts, record what they read and mark when they run.
QProcessEnvironment Tool_Environment(const Program_Folder& folder, const QList<QPair<QString, QString>>& environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SW58302_HELPER_LOG"), folder.Path(QStringLiteral("starts.log")));
    env.insert(QStringLiteral("SW58302_HELPER_RECORD"), folder.Path(QStringLiteral("arguments.txt")));
    env.insert(QStringLiteral("SW58302_HELPER_SPAN"), folder.Path(QStringLiteral("span.log")));
    for (const auto& [name, value] : environment) {
        env.insert(name, value);
    }
    return env;
}

// The tool started as a process of its own that runs on while the test goes on.
class Tool_Process
{
public:
    Tool_Process(const Program_Folder& folder, const QStringList& arguments,
                 const QList<QPair<QString, QString>>& environment)
    {
        m_process.setProcessEnvironment(Tool_Environment(folder, environment));
        m_process.setWorkingDirectory(QDir::tempPath());
        m_process.start(folder.Path(QStringLiteral("sw58302-tool") + Program_Folder::Exe()), arguments);
    }
    ~Tool_Process()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // SIGKILL on Unix: no handler, no clean-up of any kind.
    void Kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    int Wait_For_End() { return m_process.waitForFinished(60000) ? m_process.exitCode() : -1; }
    qint64 Pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// The tool run to its end. Its updaters record what they read under another name, so the
// records of a first update still running stay as they were.
Update_Run Run_Tool(const Program_Folder& folder, const QStringList& arguments,
                    const QList<QPair<QString, QString>>& environment = {})
{
    QProcess process;
    QProcessEnvironment env = Tool_Environment(folder, environment);
    env.insert(QStringLiteral("SW58302_HELPER_RECORD"), folder.Path(QStringLiteral("second.txt")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QDir::tempPath());
    process.start(folder.Path(QStringLiteral("sw58302-tool") + Program_Folder::Exe()), arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The three images as they lie in the configuration's bin folder.
QByteArray Images_Of(const QString& conf)
{
    QByteArray all;
    for (const char* name : {"bin/bank.bin", "bin/bankK1.bin", "bin/bankK2.bin"}) {
        all += Read(QDir(conf).filePath(QLatin1String(name)));
    }
    return all;
}

// No updater ever started while another ran: "started" and "ended" take turns.
bool Never_Overlapped(const QByteArray& span)
{
    int running = 0;
    for (const QByteArray& line : span.split('\n')) {
        running += line == "started" ? 1 : line == "ended" ? -1 : 0;
        if (running > 1) {
            return false;
        }
    }
    return true;
}

} // namespace

class Test_Update_Sealed : public QObject
{
    Q_OBJECT

private slots:
    void a_second_update_is_refused_before_it_writes_anything();
    void the_lock_stays_with_the_updater_when_its_tool_is_killed();
    void a_tool_killed_at_any_moment_never_lets_two_updaters_overlap();
    void json_stays_json_whatever_the_updater_prints();
};

void Test_Update_Sealed::a_second_update_is_refused_before_it_writes_anything()
{
    Program_Folder folder;
    const QString alpha = folder.Configuration(QStringLiteral("Alpha"), 1, {"5"});
    const QString beta = folder.Configuration(QStringLiteral("Beta"), 2, {"7"});
    Tool_Process first(folder, {"update", alpha, "--ethernet"}, {{"SW58302_HELPER_SLEEP_MS", "4000"}});
    // The echo test comes first; a machine that cannot send one never starts the updater.
    if (!QTest::qWaitFor([&] { return folder.Starts() == 1; }, 20000)) {
        const int exit_code = first.Wait_For_End();
        QSKIP(qPrintable(
            QStringLiteral("the first update did not start its updater (exit %1); no echo here?").arg(exit_code)));
    }
    const QByteArray parameters = Read(folder.Path(QStringLiteral("Ethernet_Update.xml")));
    QVERIFY(parameters.contains(QDir::toNativeSeparators(alpha).toUtf8()));

    const Update_Run second = Run_Tool(folder, {"update", beta, "--ethernet"});
    QCOMPARE(second.exit_code, 1);
    QVERIFY2(second.out.contains(QStringLiteral("An update from this program folder is already running (update "
                                                "Alpha, Ethernet 127.0.0.1, ")),
             qPrintable(second.out));
    // Refused before anything was written: the parameter file, Beta's images and history.
    QCOMPARE(Read(folder.Path(QStringLiteral("Ethernet_Update.xml"))), parameters);
    QVERIFY(!QFile::exists(QDir(beta).filePath(QStringLiteral("bin/bank.bin"))));
    QVERIFY(!QFile::exists(Update_History_Path(beta)));

    QCOMPARE(first.Wait_For_End(), 0);
    QCOMPARE(folder.Starts(), 1);
    // The updater read Alpha's parameters from its start to its end.
    QCOMPARE(Read(folder.Path(QStringLiteral("arguments.txt.start.xml"))), parameters);
    QCOMPARE(Read(folder.Path(QStringLiteral("arguments.txt.end.xml"))), parameters);
    // The history keeps the images the updater read.
    const Update_History history = Read_Update_History(alpha);
    QCOMPARE(history.Records.size(), 1);
    QCOMPARE(history.Records[0].Images[1].Sha256,
             QCryptographicHash::hash(Read(QDir(alpha).filePath(QStringLiteral("bin/bankK1.bin"))),
                                      QCryptographicHash::Sha256)
                 .toHex());
}

void Test_Update_Sealed::the_lock_stays_with_the_updater_when_its_tool_is_killed()
{
    Program_Folder folder;
    const QString alpha = folder.Configuration(QStringLiteral("Alpha"), 0, {"5"});
    const QString beta = folder.Configuration(QStringLiteral("Beta"), 0, {"7"});
    Tool_Process first(folder, {"update", alpha, "--serial", "ttyS7"}, {{"SW58302_HELPER_SLEEP_MS", "8000"}});
    QVERIFY(QTest::qWaitFor([&] { return folder.Starts() == 1; }, 20000));
    const QByteArray pargen = Read(QDir(alpha).filePath(QStringLiteral("ParGen.xml")));
    const QByteArray images = Images_Of(alpha);
    QVERIFY(QFile::exists(QDir(alpha).filePath(QStringLiteral("bin/bankK2.bin"))));
    const qint64 killed = first.Pid();
    first.Kill();

    // Its updater still runs: no second one starts beside it.
    const Update_Run second = Run_Tool(folder, {"update", beta, "--serial", "ttyS8"});
    QCOMPARE(second.exit_code, 1);
    QVERIFY2(second.out.contains(QStringLiteral("(update Alpha, Serial ttyS7, ")), qPrintable(second.out));
    // It names the updater that holds the folder now, not the tool that is gone.
    QVERIFY2(second.out.contains(QStringLiteral(", PID ")), qPrintable(second.out));
    QVERIFY2(!second.out.contains(QStringLiteral("PID %1)").arg(killed)), qPrintable(second.out));
    QCOMPARE(folder.Starts(), 1);

    // The configuration cannot change under its own update, nor move away from its record.
    const QString in_use = QStringLiteral("This configuration is in use: update Alpha, Serial ttyS7, ");
    const struct
    {
        QStringList arguments;
        int exit_code;
    } refused[] = {
        {{"set", alpha, "Port_0_Baud=19200"}, 1},
        {{"build-images", alpha}, 1},
        {{"rename", folder.Path(QString()), "Alpha", "Gamma"}, 1},
        {{"delete", folder.Path(QString()), "Alpha"}, 1},
    };
    for (const auto& [arguments, exit_code] : refused) {
        const Update_Run run = Run_Tool(folder, arguments);
        QCOMPARE(run.exit_code, exit_code);
        QVERIFY2(run.err.contains(in_use), qPrintable(arguments.first() + QStringLiteral(": ") + run.err));
    }
    QCOMPARE(Read(QDir(alpha).filePath(QStringLiteral("ParGen.xml"))), pargen);
    QCOMPARE(Images_Of(alpha), images);

    // Once the updater has ended, the next update runs; nothing changed under the first.
    QVERIFY(
        QTest::qWaitFor([&] { return QFile::exists(folder.Path(QStringLiteral("arguments.txt.end.bank"))); }, 30000));
    QCOMPARE(Read(folder.Path(QStringLiteral("arguments.txt.end.bank"))),
             Read(folder.Path(QStringLiteral("arguments.txt.start.bank"))));
    QCOMPARE(Run_Tool(folder, {"update", beta, "--serial", "ttyS8", "--quiet"}).exit_code, 0);
    QCOMPARE(folder.Starts(), 2);
    QVERIFY(Never_Overlapped(Read(folder.Path(QStringLiteral("span.log")))));
}

void Test_Update_Sealed::a_tool_killed_at_any_moment_never_lets_two_updaters_overlap()
{
#ifdef Q_OS_WIN
    QSKIP("kill -9 at a random moment is a Unix test");
#endif
    Program_Folder folder;
    const QString alpha = folder.Configuration(QStringLiteral("Alpha"), 0, {"5"});
    const QString beta = folder.Configuration(QStringLiteral("Beta"), 0, {"7"});
    int second_ran = 0;
    for (int round = 0; round < 12; ++round) {
        Tool_Process first(folder, {"update", alpha, "--serial", "ttyS7", "--quiet"},
                           {{"SW58302_HELPER_SLEEP_MS", "400"}});
        QTest::qSleep(static_cast<int>(QRandomGenerator::global()->bounded(250)));
        first.Kill();
        // Straight after the kill, while the first updater may still run.
        const Update_Run second =
            Run_Tool(folder, {"update", beta, "--serial", "ttyS8", "--quiet"}, {{"SW58302_HELPER_SLEEP_MS", "50"}});
        QVERIFY2(second.exit_code == 0 || second.out.contains(QStringLiteral("already running (update Alpha")),
                 qPrintable(second.out + second.err));
        second_ran += second.exit_code == 0;
        // Let the first updater end before the next round.
        QTest::qWait(450);
    }
    QVERIFY2(Never_Overlapped(Read(folder.Path(QStringLiteral("span.log")))),
             Read(folder.Path(QStringLiteral("span.log"))).constData());
    QVERIFY(second_ran > 0);
}

void Test_Update_Sealed::json_stays_json_whatever_the_updater_prints()
{
    Program_Folder folder;
    const QString alpha = folder.Configuration(QStringLiteral("Alpha"), 0, {"5"});
    const QList<QPair<QString, QString>> megabyte = {{"SW58302_HELPER_PRINT", "1048576"}};

    const Update_Run json = Run_Tool(folder, {"update", alpha, "--serial", "ttyS7", "--json"}, megabyte);
    QCOMPARE(json.exit_code, 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonObject item = document.object()[QStringLiteral("configurations")].toArray()[0].toObject();
    QCOMPARE(item[QStringLiteral("outcome")].toString(), QStringLiteral("finished"));
    // Its end, bounded: where an updater says how it went.
    const QString output = item[QStringLiteral("updater_output")].toString();
    QVERIFY(output.size() <= 64 * 1024);
    QVERIFY2(output.trimmed().endsWith(QStringLiteral("updater: a line on standard error")),
             qPrintable(output.right(80)));
    QVERIFY(item[QStringLiteral("updater_output_truncated")].toBool());

    // Without --json the updater speaks on standard error; standard output is the tool's table.
    const Update_Run plain =
        Run_Tool(folder, {"update", alpha, "--serial", "ttyS7", "--quiet"}, {{"SW58302_HELPER_PRINT", "200"}});
    QCOMPARE(plain.exit_code, 0);
    QCOMPARE(plain.out.split(u'\n', Qt::SkipEmptyParts).size(), 2);
    QVERIFY2(plain.err.contains(QStringLiteral("\"quoted\"")) && plain.err.contains(QStringLiteral("updater: a line")),
             qPrintable(plain.err));
}

QTEST_GUILESS_MAIN(Test_Update_Sealed)
#include "test_update_sealed.moc"
