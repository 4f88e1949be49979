// ParGen.xml: the exact bytes written, and how the dialog's reader treats odd files.
#include "ParGenSamples.h"
#include "settings/ParGenModel.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registers TParGen_Values with Qt's meta-type system so that reading_rules_data can use it as a
// column type and reading_rules can fetch it with QFETCH.
Q_DECLARE_METATYPE(TParGen_Values)

namespace {

// Reads a fixture from the directory named by SW58302_FIXTURES. A fixture that cannot be opened
// stops the whole run through qFatal, so a comparison never runs against the empty bytes an
// unopened QFile would return.
QByteArray Fixture(const QString& name)
{
    QFile file(QStringLiteral(SW58302_FIXTURES "/settings/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s", qPrintable(name));
    }
    return file.readAll();
}

// The defaults, every value written out by hand: a file that lacks an element gives that
// element its value here with device type 0; no file at all gives type 1.
TParGen_Values Defaults_By_Hand(int device_type)
{
    TParGen_Values v;
    v.Device_Type_Type = device_type;
    v.Port_1_Baud = 7;
    v.Port_1_Par = 0;
    v.Port_1_StopBits = 0;
    v.Port_1_Devices = {};
    v.Port_0_Baud = 7;
    v.Port_0_Par = 0;
    v.Port_0_StopBits = 0;
    v.Port_0_Devices = {};
    v.Port_Master_Serial = 0;
    v.Port_Master_Baud = 7;
    v.Port_Master_Par = 0;
    v.Port_Master_StopBits = 0;
    // The timeout is kept as text rather than a number, which lets a value such as "0500" survive
    // reading and writing with its leading zero.
    v.Port_Master_TO = QStringLiteral("1000");
    // Each address is four separate octet strings, compared as text, so a blank or empty octet in
    // a file stays exactly as it was read.
    v.Ethernet_IP = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"), QStringLiteral("10")};
    v.Ethernet_SM = {QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("0")};
    v.Ethernet_GAT = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"), QStringLiteral("1")};
    v.Ethernet_EN_GAT = false;
    return v;
}

TParGen_Values Read_Bytes(const QByteArray& bytes)
{
    // The temporary directory is removed when it leaves scope, which is fine because the values
    // are fully read before the function returns.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    if (!Write_File(path, bytes)) {
        qFatal("cannot write the test file");
    }
    TParGen_Values values;
    bool found = false;
    // Either a failed read or a file reported as not found aborts the run, so every row passed
    // through here must parse and count as found.
    const Result read = Read_ParGen_File(path, values, &found);
    if (!read.ok() || !found) {
        qFatal("test file did not load: %s", qPrintable(read.error()));
    }
    return values;
}

} // namespace

class Test_ParGen_File : public QObject
{
    Q_OBJECT

private slots:
    // The comparison is byte for byte against the ParGen_type2.xml fixture, so any change in
    // whitespace, element order or the trailing comment makes this test fail.
    void writes_the_exact_document()
    {
        const QByteArray expected = Fixture(QStringLiteral("ParGen_type2.xml"));
        QCOMPARE(ParGen_Xml_Bytes(Fixture_Values()), expected);
        // Reading it back and writing again changes nothing, device lists and "0500" included.
        QCOMPARE(Read_Bytes(expected), Fixture_Values());
        // Writing the values that were read back must give the fixture again, so reading and
        // writing undo each other for these values.
        QCOMPARE(ParGen_Xml_Bytes(Read_Bytes(expected)), expected);
    }

    void saving_twice_gives_identical_files()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        // These defaults have device type 1 and both device lists empty, so the written file also
        // covers how an empty device list element looks.
        QVERIFY(Write_ParGen_File(path, ParGen_Defaults_Without_File()).ok());
        QFile first(path);
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray once = first.readAll();
        first.close();
        TParGen_Values loaded;
        QVERIFY(Read_ParGen_File(path, loaded).ok());
        QVERIFY(Write_ParGen_File(path, loaded).ok());
        // The same QFile is reopened after close(), and readAll() then returns the bytes of the
        // second write.
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.readAll(), once);
        QVERIFY(once.startsWith("<Par_Gen><Device_Type_Type>1</Device_Type_Type>"));
        // Both spellings of an empty element are accepted, so the test does not depend on the
        // writer's exact self-closing style.
        QVERIFY(once.contains("<Port_1_Devices/>") || once.contains("<Port_1_Devices />"));
        // The version comment follows the root's closing tag directly, with nothing after it.
        QVERIFY(once.endsWith("</Par_Gen><!--SW_VERSION = 2.100-->"));
    }

    void no_file_gives_the_defaults_without_a_file()
    {
        QTemporaryDir dir;
        // The values start as the fixture values, so the comparison below shows that a missing
        // file replaces every field rather than leaving some unchanged.
        TParGen_Values values = Fixture_Values();
        // found starts as true, to show that the reader sets it to false itself.
        bool found = true;
        QVERIFY(Read_ParGen_File(dir.filePath(QStringLiteral("ParGen.xml")), values, &found).ok());
        QVERIFY(!found);
        QCOMPARE(values, Defaults_By_Hand(1));
        QCOMPARE(ParGen_Defaults_Without_File(), Defaults_By_Hand(1));
        QCOMPARE(ParGen_Defaults_For_Missing_Elements(), Defaults_By_Hand(0));
    }

    void reading_rules_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<TParGen_Values>("expected");
        // These are the missing-element defaults with device type 0, and every row below starts
        // from them.
        const TParGen_Values missing = Defaults_By_Hand(0);
        TParGen_Values v;

        // A root with no children still counts as a found file, and every field takes its
        // missing-element default.
        QTest::newRow("root without children: type 0") << QByteArray("<Par_Gen/>") << missing;
        // When a declaration or a comment comes before Par_Gen, the expected result is plain
        // defaults, so the Device_Type_Type of 2 is never read. The read still succeeds and
        // reports the file as found, otherwise Read_Bytes would abort.
        QTest::newRow("declaration first: nothing found")
            << QByteArray("<?xml version=\"1.0\"?><Par_Gen><Device_Type_Type>2</Device_Type_Type></Par_Gen>")
            << missing;
        QTest::newRow("comment first: nothing found")
            << QByteArray("<!--x--><Par_Gen><Device_Type_Type>2</Device_Type_Type></Par_Gen>") << missing;

        v = missing;
        v.Ethernet_EN_GAT = true;
        // Only the exact text "1" sets the flag. The rows that follow show that "true", " 1" and
        // "01" all leave it false.
        QTest::newRow("flag 1") << QByteArray("<Par_Gen><Ethernet_EN_GAT>1</Ethernet_EN_GAT></Par_Gen>") << v;
        QTest::newRow("flag true") << QByteArray("<Par_Gen><Ethernet_EN_GAT>true</Ethernet_EN_GAT></Par_Gen>")
                                   << missing;
        QTest::newRow("flag blank 1") << QByteArray("<Par_Gen><Ethernet_EN_GAT> 1</Ethernet_EN_GAT></Par_Gen>")
                                      << missing;
        QTest::newRow("flag 01") << QByteArray("<Par_Gen><Ethernet_EN_GAT>01</Ethernet_EN_GAT></Par_Gen>") << missing;

        v = missing;
        v.Port_1_Par = 2;
        // An index that does not parse leaves its field at the default, and the elements after it
        // are still read. A leading blank also makes the index fail to parse.
        QTest::newRow("baud abc gives 115200, others still read")
            << QByteArray("<Par_Gen><Port_1_Baud>abc</Port_1_Baud><Port_1_Par>2</Port_1_Par></Par_Gen>") << v;
        QTest::newRow("index with a blank does not parse")
            << QByteArray("<Par_Gen><Port_1_Baud> 3</Port_1_Baud><Port_1_Par>2</Port_1_Par></Par_Gen>") << v;

        v = missing;
        v.Device_Type_Type = 2;
        // A repeated element does not overwrite the earlier one. The first value, 2, is kept.
        QTest::newRow("first of two elements counts")
            << QByteArray("<Par_Gen><Device_Type_Type>2</Device_Type_Type><Device_Type_Type>1</Device_Type_Type>"
                          "</Par_Gen>")
            << v;

        v = missing;
        v.Port_Master_Baud = 9;
        v.Port_0_Par = -1;
        // Indices outside their list, such as 9 and -1, are stored as read, so range checks must
        // happen somewhere other than the reader.
        QTest::newRow("indices outside their list are kept")
            << QByteArray("<Par_Gen><Port_Master_Baud>9</Port_Master_Baud><Port_0_Par>-1</Port_0_Par></Par_Gen>") << v;

        v = missing;
        v.Port_Master_TO = QStringLiteral("0500");
        v.Ethernet_IP[0] = QStringLiteral(" 12 ");
        v.Ethernet_SM[1] = QString();
        // Numbered elements count from 1: Ethernet_IP1 fills Ethernet_IP[0] and Ethernet_SM2 fills
        // Ethernet_SM[1]. Text is taken verbatim, blanks included, an empty element gives an empty
        // string, and <Other> is skipped.
        QTest::newRow("texts verbatim, in any order, unknown elements ignored")
            << QByteArray("<Par_Gen><Other>5</Other><Ethernet_SM2></Ethernet_SM2><Ethernet_IP1> 12 </Ethernet_IP1>"
                          "<Port_Master_TO>0500</Port_Master_TO></Par_Gen>")
            << v;

        v = missing;
        v.Port_0_Devices = {QStringLiteral("5"), QStringLiteral("12")};
        QTest::newRow("device list in document order")
            << QByteArray("<Par_Gen><Port_0_Devices><Device>5</Device><Device>12</Device></Port_0_Devices></Par_Gen>")
            << v;
        v = missing;
        v.Device_Type_Type = 2;
        v.Port_0_Devices = {QStringLiteral("5"), QStringLiteral("12")};
        // A byte-order mark, CRLF indentation and a comment after the root are all tolerated, and
        // the whitespace between <Device> elements adds no entries. This contrasts with a comment
        // before the root, which makes the reader find nothing.
        QTest::newRow("indented file with a byte-order mark")
            << QByteArray("\xEF\xBB\xBF<Par_Gen>\r\n  <Device_Type_Type>2</Device_Type_Type>\r\n  <Port_0_Devices>\r\n"
                          "    <Device>5</Device>\r\n    <Device>12</Device>\r\n  </Port_0_Devices>\r\n</Par_Gen>\r\n"
                          "<!--SW_VERSION = 2.100-->\r\n")
            << v;
        v = missing;
        v.Port_1_Devices = {QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("3")};
        // Every child of a device list is taken, whatever its name, and duplicates and text that
        // is not a number are kept in document order.
        QTest::newRow("device list takes children of any name, unchecked")
            << QByteArray("<Par_Gen><Port_1_Devices><Device>3</Device><Id>x</Id><Device>3</Device></Port_1_Devices>"
                          "</Par_Gen>")
            << v;
    }

    void reading_rules()
    {
        QFETCH(QByteArray, xml);
        QFETCH(TParGen_Values, expected);
        // The whole struct is compared, so a row also fails if the reader changes any field that
        // the row did not set.
        QCOMPARE(Read_Bytes(xml), expected);
    }

    void malformed_file_is_reported_and_leaves_the_values()
    {
        // Both an unclosed element and an empty file count as malformed. An empty file is not
        // treated like a missing file.
        for (const QByteArray& bytes : {QByteArray("<Par_Gen><Device_Type_Type>2</Par_Gen>"), QByteArray()}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
            QVERIFY(Write_File(path, bytes));
            TParGen_Values values = Fixture_Values();
            bool found = false;
            const Result read = Read_ParGen_File(path, values, &found);
            QVERIFY(!read.ok());
            // found is true because the file exists, even though its content could not be parsed.
            QVERIFY(found);
            QVERIFY(!read.error().isEmpty());
            // A failed read must leave the caller's values untouched, so the fixture values are
            // still present.
            QCOMPARE(values, Fixture_Values());
        }
    }

    void raw_reader_applies_no_defaults()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        QVERIFY(Write_File(path, "<Par_Gen><Port_1_Baud>abc</Port_1_Baud><Port_0_Devices><Device>07</Device>"
                                 "</Port_0_Devices></Par_Gen>"));
        TParGen_Raw raw;
        bool found = false;
        // The raw reader fills TParGen_Raw without parsing or applying defaults.
        QVERIFY(Read_ParGen_Raw_File(path, raw, &found).ok());
        QVERIFY(found);
        // "abc" is kept as it stands, while an element that is absent gives an empty optional
        // rather than a default value.
        QCOMPARE(raw.Text(ParGen_Field::Port_1_Baud), std::optional<QString>(QStringLiteral("abc")));
        QVERIFY(!raw.Text(ParGen_Field::Device_Type_Type).has_value());
        // The ID "07" keeps its leading zero, because the raw lists are not parsed as numbers.
        QCOMPARE(raw.Port_0_Devices, QStringList{QStringLiteral("07")});
        QVERIFY(raw.Port_1_Devices.isEmpty());
    }
};

QTEST_GUILESS_MAIN(Test_ParGen_File)
#include "test_pargen_file.moc"
