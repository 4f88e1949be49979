// What the configurator hands to the updaters: the update mode of a configuration, the operation
// codes, the serial updater's arguments and Ethernet_Update.xml.
#include "update/UpdateParameters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs the update parameter checks as Qt Test slots; each pair of a _data slot and its test runs
// once for every row that the _data slot adds.
class Test_Update_Parameters : public QObject
{
    Q_OBJECT

private slots:
    void Device_Type_Decides_Mode_data();
    void Device_Type_Decides_Mode();
    void Missing_ParGen_Is_Serial();
    void Unreadable_ParGen_Is_Serial_With_Its_Reason();
    void Operation_Codes_data();
    void Operation_Codes();
    void Serial_Arguments_Keep_Paths_Whole();
    void Ethernet_File_Matches_Fixture_data();
    void Ethernet_File_Matches_Fixture();
    void Ethernet_File_Replaces_Old_One();
    void Ethernet_File_Write_Failure_Is_Reported();
};

// Each row gives the ParGen.xml content, the mode that Get_DevideType should return and the value
// it should leave in DevType.
void Test_Update_Parameters::Device_Type_Decides_Mode_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("dev_type");

    // Types 1 and 2 both give mode 1; every other row expects mode 0.
    QTest::newRow("type 2: Ethernet") << QByteArray("<ParGen><Device_Type_Type>2</Device_Type_Type></ParGen>") << 1
                                      << 2;
    QTest::newRow("type 1: Ethernet") << QByteArray("<ParGen><A>x</A><Device_Type_Type>1</Device_Type_Type></ParGen>")
                                      << 1 << 1;
    QTest::newRow("type 0: serial") << QByteArray("<ParGen><Device_Type_Type>0</Device_Type_Type></ParGen>") << 0 << 0;
    QTest::newRow("element missing") << QByteArray("<ParGen><Master_Baud>3</Master_Baud></ParGen>") << 0 << 0;
    // An unknown number is still passed back in DevType even though the mode falls back to 0.
    QTest::newRow("unknown type 5") << QByteArray("<ParGen><Device_Type_Type>5</Device_Type_Type></ParGen>") << 0 << 5;
    // Text that is not a number yields type 0, the same as a missing element.
    QTest::newRow("not a number") << QByteArray("<ParGen><Device_Type_Type>two</Device_Type_Type></ParGen>") << 0 << 0;
    QTest::newRow("empty element") << QByteArray("<ParGen><Device_Type_Type/></ParGen>") << 0 << 0;
    // The first top-level node is the root; behind a comment the element is not found.
    QTest::newRow("comment first") << QByteArray("<!--c--><ParGen><Device_Type_Type>2</Device_Type_Type></ParGen>") << 0
                                   << 0;
    // The Device_Type_Type element is never closed, so the document cannot be parsed and both
    // values fall back to 0.
    QTest::newRow("not well-formed") << QByteArray("<ParGen><Device_Type_Type>2</ParGen>") << 0 << 0;
}

// Writes the row's bytes to a fresh temporary folder so that each row reads only its own file.
void Test_Update_Parameters::Device_Type_Decides_Mode()
{
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(int, dev_type);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ParGen.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    // Starts at -1 so the comparison proves that Get_DevideType wrote DevType, including the cases
    // that expect 0.
    int DevType = -1;
    QCOMPARE(Get_DevideType(path, DevType), mode);
    QCOMPARE(DevType, dev_type);
}

// With no ParGen.xml at all, the mode is serial and DevType is reset to 0.
void Test_Update_Parameters::Missing_ParGen_Is_Serial()
{
    QTemporaryDir folder;
    int DevType = -1;
    QCOMPARE(Get_DevideType(folder.filePath(QStringLiteral("ParGen.xml")), DevType), 0);
    QCOMPARE(DevType, 0);
}

void Test_Update_Parameters::Unreadable_ParGen_Is_Serial_With_Its_Reason()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("ParGen.xml"));
    int DevType = -1;
    // Starts as a failure so the next check shows that a missing file actively sets the result to
    // success.
    Result read = Result::Failure(QStringLiteral("not set"));
    QCOMPARE(Get_DevideType(path, DevType, &read), 0);
    // A missing file counts as no error; only a file that cannot be parsed fails.
    QVERIFY2(read.ok(), qPrintable(read.error()));

    // The mode stays serial, as for a missing file, but the caller learns why.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<Par_Gen><Device_Type_Type>1</Device_Type_Type>");
    file.close();
    // The root is <Par_Gen> and is never closed, so this content does not parse.
    QCOMPARE(Get_DevideType(path, DevType, &read), 0);
    QCOMPARE(DevType, 0);
    QVERIFY(!read.ok());
    // The error text names the file, so the caller can report which ParGen.xml was at fault.
    QVERIFY2(read.error().contains(path), qPrintable(read.error()));
}

// Option 0 gives both steps, 1 firmware only and 2 configuration only; read_back adds the matching
// read step, and NO fills each unused slot.
void Test_Update_Parameters::Operation_Codes_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("read_back");
    QTest::addColumn<QString>("codes");

    QTest::newRow("both, read back") << 0 << true << QStringLiteral("FW FR PW PR ");
    QTest::newRow("both") << 0 << false << QStringLiteral("FW NO PW NO ");
    QTest::newRow("firmware, read back") << 1 << true << QStringLiteral("FW FR NO NO ");
    QTest::newRow("firmware") << 1 << false << QStringLiteral("FW NO NO NO ");
    QTest::newRow("configuration, read back") << 2 << true << QStringLiteral("NO NO PW PR ");
    QTest::newRow("configuration") << 2 << false << QStringLiteral("NO NO PW NO ");
    // Option -1 selects nothing and produces no codes at all, not four NO codes.
    QTest::newRow("no selection") << -1 << true << QString();
}

void Test_Update_Parameters::Operation_Codes()
{
    QFETCH(int, option);
    QFETCH(bool, read_back);
    QFETCH(QString, codes);
    // Update_Options appends each code and a blank to the given port text, so the result keeps the
    // trailing blank. For example, option 1 without read back turns "\\\\.\\COM3 " into
    // "\\\\.\\COM3 FW NO NO NO ".
    QCOMPARE(Update_Options(QStringLiteral("\\\\.\\COM3 "), option, read_back), QStringLiteral("\\\\.\\COM3 ") + codes);
    // The list form holds the same codes with no blanks, so joining it with single blanks must
    // match the trimmed string.
    QCOMPARE(Update_Option_Codes(option, read_back).join(u' '), codes.trimmed());
}

void Test_Update_Parameters::Serial_Arguments_Keep_Paths_Whole()
{
    // Blanks and quotes in folder names stay inside their argument; the image is bank.bin.
    const QString master = QStringLiteral("/opt/my \"sw\"/MASTER");
    const QString conf = QStringLiteral("/opt/my \"sw\"/PROJECTS/Plant 1");
    // The expected list is the port, the four codes, then the two image paths in native
    // separators, each as one list element.
    const QStringList arguments = Serial_Update_Arguments(QStringLiteral("/dev/ttyUSB0"), 1, false, master, conf);
    const QStringList expected{QStringLiteral("/dev/ttyUSB0"),
                               QStringLiteral("FW"),
                               QStringLiteral("NO"),
                               QStringLiteral("NO"),
                               QStringLiteral("NO"),
                               QDir::toNativeSeparators(master + QStringLiteral("/sim58302.sim")),
                               QDir::toNativeSeparators(conf + QStringLiteral("/bin/bank.bin"))};
    QCOMPARE(arguments, expected);
}

namespace {

// Loads an expected Ethernet_Update.xml and fills in its placeholders with the given paths; it
// returns an empty array if the fixture cannot be opened.
QByteArray Fixture(const QString& name, const QString& master, const QString& conf)
{
    QFile file(QStringLiteral(SW58302_FIXTURES "/update/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray content = file.readAll();
    // Element text escapes the ampersand.
    const auto escaped = [](const QString& path) {
        return QDir::toNativeSeparators(path).toUtf8().replace("&", "&amp;");
    };
    // Only placeholders followed by a slash are replaced, so each path is inserted together with
    // its separator.
    content.replace("@MASTER@/", escaped(master + u'/'));
    content.replace("@CONF@/bin/", escaped(conf + QStringLiteral("/bin/")));
    return content;
}

} // namespace

void Test_Update_Parameters::Ethernet_File_Matches_Fixture_data()
{
    // Each row names a fixture file together with the parameters that should reproduce it byte for
    // byte.
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("read_back");
    QTest::addColumn<int>("dev_type");

    // Three steps; only the first writes the CSS, only the last starts the application.
    QTest::newRow("option 0, read back, type 2") << QStringLiteral("Ethernet_Update_option0_readback_type2.xml")
                                                 << QStringLiteral("192.168.0.010") << 0 << true << 2;
    // The firmware step alone starts the application.
    QTest::newRow("option 1, type 0") << QStringLiteral("Ethernet_Update_option1_type0.xml")
                                      << QStringLiteral("10.1.2.3") << 1 << false << 0;
    QTest::newRow("option 2, read back, type 1")
        << QStringLiteral("Ethernet_Update_option2_readback_type1.xml") << QStringLiteral("10.1.2.3") << 2 << true << 1;
    QTest::newRow("no selection") << QStringLiteral("Ethernet_Update_no_option_type2.xml") << QStringLiteral("1.2.3.4")
                                  << -1 << false << 2;
}

void Test_Update_Parameters::Ethernet_File_Matches_Fixture()
{
    QFETCH(QString, fixture);
    QFETCH(QString, ip);
    QFETCH(int, option);
    QFETCH(bool, read_back);
    QFETCH(int, dev_type);

    Ethernet_Update_Parameters parameters;
    parameters.IP_Address = ip;
    parameters.Option = option;
    parameters.Read_Back = read_back;
    parameters.DevType = dev_type;
    parameters.Master_Path = QStringLiteral("/opt/sw58302/MASTER");
    // The ampersand makes the comparison check that the XML output escapes element text.
    parameters.Conf_Path = QStringLiteral("/opt/sw58302/PROJECTS/Plant & Co");

    const QByteArray expected = Fixture(fixture, parameters.Master_Path, parameters.Conf_Path);
    // An empty result means the fixture could not be opened, which would otherwise compare as a
    // misleading mismatch.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(Ethernet_Update_Xml(parameters), expected);
}

void Test_Update_Parameters::Ethernet_File_Replaces_Old_One()
{
    QTemporaryDir folder;
    // The old file is 10000 bytes, longer than the new content, so leftover bytes would show if
    // the file were not truncated.
    const QString path = Ethernet_Parameter_File_Path(folder.path());
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(10000, 'x'));
    old.close();

    Ethernet_Update_Parameters parameters;
    parameters.Option = Update_Firmware;
    const Result written = Compile_XML_Parameter_New_Boot(path, parameters);
    QVERIFY2(written.ok(), qPrintable(written.error()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file must equal the generated XML, with nothing left from the old content.
    QCOMPARE(file.readAll(), Ethernet_Update_Xml(parameters));
}

void Test_Update_Parameters::Ethernet_File_Write_Failure_Is_Reported()
{
    QTemporaryDir folder;
    // The parent folder does not exist, so opening the file fails and the call must return a
    // failure with a message rather than succeed.
    const Result written = Compile_XML_Parameter_New_Boot(
        folder.filePath(QStringLiteral("no such folder/Ethernet_Update.xml")), Ethernet_Update_Parameters{});
    QVERIFY(!written.ok());
    QVERIFY(!written.error().isEmpty());
}

// Runs the tests with a console application only, so no display is needed.
QTEST_GUILESS_MAIN(Test_Update_Parameters)
#include "test_update_parameters.moc"
