// What only the Windows build does: the system's ICMP service, COM port numbers and DOS device
// names, the ANSI code page for language files without byte-order mark, native paths handed to
// the updater, and the administrator manifest of the configurator. Run under wine here.
#include "language/LanguageFile.h"
#include "platform/IcmpEchoClient.h"
#include "platform/SerialPorts.h"
#include "update/EchoTest.h"
#include "update/UpdateParameters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>

namespace {

// The text of the manifest resource (type 24, id 1) of a program, empty when it has none.
QByteArray Manifest_Of(const QString& program)
{
    const QString native = QDir::toNativeSeparators(program);
    const HMODULE module = LoadLibraryExW(reinterpret_cast<const wchar_t*>(native.utf16()), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        return {};
    }
    QByteArray text;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        if (const HGLOBAL loaded = LoadResource(module, found)) {
            text = QByteArray(static_cast<const char*>(LockResource(loaded)),
                              static_cast<qsizetype>(SizeofResource(module, found)));
        }
    }
    FreeLibrary(module);
    return text;
}

QString Decode_In_Ansi_Code_Page(const QByteArray& bytes)
{
    const int size = MultiByteToWideChar(CP_ACP, 0, bytes.constData(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.constData(), static_cast<int>(bytes.size()), wide.data(), size);
    return QString::fromStdWString(wide);
}

} // namespace

class Test_Windows_Platform : public QObject
{
    Q_OBJECT

private slots:
    void Echo_Reply_Size_Is_The_Payload_Size_data();
    void Echo_Reply_Size_Is_The_Payload_Size();
    void COM_Ports_Are_Numbers_In_Ascending_Order();
    void Updater_Gets_The_DOS_Device_Name_data();
    void Updater_Gets_The_DOS_Device_Name();
    void Updater_Gets_Native_Paths();
    void Language_File_Without_Mark_Uses_The_ANSI_Code_Page();
    void Only_The_Configurator_Asks_For_Administrator_Rights();
    void Configurator_Starts_Despite_Its_Manifest();
};

void Test_Windows_Platform::Echo_Reply_Size_Is_The_Payload_Size_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("the echo test's payload") << Echo_Payload;
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("no payload") << QByteArray();
}

void Test_Windows_Platform::Echo_Reply_Size_Is_The_Payload_Size()
{
    QFETCH(QByteArray, payload);
    Icmp_Echo_Client client;
    quint32 address = 0;
    const Result resolved = client.Resolve(QStringLiteral("127.0.0.1"), address);
    QVERIFY2(resolved.ok(), qPrintable(resolved.error()));
    const Echo_Result result = client.Send_Echo(address, payload, 2000);
    if (result.Status == Echo_Status::Unavailable) {
        QSKIP(qPrintable(QStringLiteral("No ICMP service here: ") + result.Error_Text));
    }
    QCOMPARE(result.Status, Echo_Status::Reply);
    // The reply carries exactly the request's data; an empty one carries none.
    QCOMPARE(result.Bytes_Received, payload.size());
}

void Test_Windows_Platform::COM_Ports_Are_Numbers_In_Ascending_Order()
{
    const QStringList ports = Get_COM_Ports();
    int previous = 0;
    for (const QString& port : ports) {
        QVERIFY2(QRegularExpression(QStringLiteral("^[1-9][0-9]*$")).match(port).hasMatch(), qPrintable(port));
        QVERIFY2(port.toInt() > previous, qPrintable(ports.join(u',')));
        previous = port.toInt();
    }
    // The test script gives wine COM1 and COM3; wine may add ports of its own for the machine's
    // serial devices, so these must be listed, not only these.
    const QString expected = qEnvironmentVariable("SW58302_EXPECTED_COM_PORTS");
    for (const QString& port : expected.split(u',', Qt::SkipEmptyParts)) {
        QVERIFY2(ports.contains(port), qPrintable(ports.join(u',')));
    }
}

void Test_Windows_Platform::Updater_Gets_The_DOS_Device_Name_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("device");
    QTest::newRow("COM1") << "1"
                          << R"(\\.\COM1)";
    QTest::newRow("COM12") << "12"
                           << R"(\\.\COM12)";
}

void Test_Windows_Platform::Updater_Gets_The_DOS_Device_Name()
{
    QFETCH(QString, port);
    QFETCH(QString, device);
    QCOMPARE(Serial_Device_Path(port), device);
    QCOMPARE(Serial_Update_Arguments(Serial_Device_Path(port), 0, true, QStringLiteral("C:/SW/MASTER"),
                                     QStringLiteral("C:/SW/PROJECTS/North 1"))
                 .constFirst(),
             device);
}

void Test_Windows_Platform::Updater_Gets_Native_Paths()
{
    const QStringList arguments =
        Serial_Update_Arguments(QStringLiteral(R"(\\.\COM3)"), 0, true, QStringLiteral("C:/Tools/SW 58302/MASTER"),
                                QStringLiteral("C:/Tools/SW 58302/PROJECTS/Plant & Co (1)"));
    const QStringList expected{R"(\\.\COM3)",
                               "FW",
                               "FR",
                               "PW",
                               "PR",
                               R"(C:\Tools\SW 58302\MASTER\sim58302.sim)",
                               R"(C:\Tools\SW 58302\PROJECTS\Plant & Co (1)\bin\bank.bin)"};
    QCOMPARE(arguments, expected);
    QCOMPARE(Serial_Updater_Path(QStringLiteral("C:/Tools/SW 58302")),
             QStringLiteral(R"(C:\Tools\SW 58302\Ser_58302_Update.exe)"));
}

void Test_Windows_Platform::Language_File_Without_Mark_Uses_The_ANSI_Code_Page()
{
    QByteArray bytes = "STR1 = ";
    for (int code = 0x80; code <= 0xFF; ++code) {
        bytes.append(static_cast<char>(code));
    }
    QCOMPARE(Decode_Language_Bytes(bytes), Decode_In_Ansi_Code_Page(bytes));
    if (GetACP() == 1252) {
        // Where Windows-1252 and Latin-1 differ.
        QCOMPARE(Decode_Language_Bytes("\x80\x8C\x9C\xE9"), QStringLiteral(u"\u20AC\u0152\u0153\u00E9"));
    }
    // A byte-order mark still wins over the code page.
    QCOMPARE(Decode_Language_Bytes("\xEF\xBB\xBF\xC3\xA9"), QStringLiteral(u"\u00E9"));
}

void Test_Windows_Platform::Only_The_Configurator_Asks_For_Administrator_Rights()
{
    const QByteArray configurator = Manifest_Of(QStringLiteral(SW58302_CONFIGURATOR));
    QVERIFY2(configurator.contains(R"(level="requireAdministrator")"), configurator.constData());
    // The companion tool runs from scripts and without elevation.
    QVERIFY(!Manifest_Of(QStringLiteral(SW58302_TOOL)).contains("requireAdministrator"));
}

void Test_Windows_Platform::Configurator_Starts_Despite_Its_Manifest()
{
    // A copy in a folder of its own: the program creates its folders beside itself at start-up.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("sw58302-configurator.exe"));
    QVERIFY(QFile::copy(QStringLiteral(SW58302_CONFIGURATOR), program));

    QProcess configurator;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    configurator.setProcessEnvironment(environment);
    configurator.start(program, {});
    QVERIFY2(configurator.waitForStarted(), qPrintable(configurator.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(folder.filePath(QStringLiteral("PROJECTS"))), 30000);
    QCOMPARE(configurator.state(), QProcess::Running);
    configurator.kill();
    configurator.waitForFinished();
}

QTEST_GUILESS_MAIN(Test_Windows_Platform)

#include "test_windows_platform.moc"
