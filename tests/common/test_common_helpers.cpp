/*
 * Checks the small shared helpers with Qt Test: strict decimal parsing, splitting dotted IPv4 text
 * into four parts, accepting a name only when it is one path component, atomic file replacement
 * and its reported failures, and the XML load and lookup helpers built on pugixml. Each `_data`
 * slot fills a table whose rows Qt Test feeds one at a time to the slot of the same name without
 * the suffix. Every slot works in its own temporary folder or document, so the slots need no
 * order.
 */
#include "common/AtomicFile.h"
#include "common/DecimalNumber.h"
#include "common/Ipv4Address.h"
#include "common/PathNames.h"
#include "common/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class Test_Common_Helpers : public QObject
{
    Q_OBJECT

private slots:
    void parse_decimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "42" << true << 42;
        QTest::newRow("leading zeros") << "0500" << true << 500;
        QTest::newRow("plus sign") << "+7" << true << 7;
        QTest::newRow("minus sign") << "-1" << true << -1;
        QTest::newRow("int max") << "2147483647" << true << 2147483647;
        // The literal goes through long long because 2147483648 is not an int literal; the cast
        // then yields the lowest int.
        QTest::newRow("int min") << "-2147483648" << true << int(-2147483648LL);
        // One past the highest int: the parser must refuse instead of wrapping, so overflow counts
        // as not parsing.
        QTest::newRow("overflow") << "2147483648" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        // No blanks are trimmed here, whereas the IPv4 split below drops blanks around each part
        // before checking it.
        QTest::newRow("leading blank") << " 1" << false << 0;
        QTest::newRow("trailing blank") << "1 " << false << 0;
        QTest::newRow("hex 0x") << "0x10" << false << 0;
        QTest::newRow("hex dollar") << "$10" << false << 0;
        QTest::newRow("letters") << "abc" << false << 0;
        QTest::newRow("decimal point") << "1.5" << false << 0;
        // Only ASCII digits count: a digit from another script is refused even though Unicode
        // classes it as a digit.
        QTest::newRow("arabic-indic digit") << QString(QChar(0x0661)) << false << 0;
    }

    void parse_decimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QFETCH(int, value);
        const std::optional<int> result = Parse_Decimal(text);
        QCOMPARE(result.has_value(), parses);
        if (parses) {
            QCOMPARE(*result, value);
        }
    }

    void split_ip_address_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("plain") << "192.168.2.205" << true << QStringList{"192", "168", "2", "205"};
        // Blanks, tabs and line ends around the whole text and around each dot are dropped from
        // the parts.
        QTest::newRow("blanks around dots and ends") << "  192 . 168 .\t2 . 205 \r\n"
                                                     << true << QStringList{"192", "168", "2", "205"};
        QTest::newRow("lowest") << "0.0.0.0" << true << QStringList{"0", "0", "0", "0"};
        QTest::newRow("highest") << "255.255.255.255" << true << QStringList{"255", "255", "255", "255"};
        // The plus is kept in the part; each part only has to parse as a decimal from 0 to 255.
        QTest::newRow("plus sign allowed") << "+1.2.3.4" << true << QStringList{"+1", "2", "3", "4"};
        QTest::newRow("two dots") << "10.0.0" << false << QStringList{};
        // The split stops after the third dot, so the fourth part is "1.5", which is not a
        // decimal.
        QTest::newRow("extra dot stays in fourth") << "10.0.0.1.5" << false << QStringList{};
        QTest::newRow("empty part") << "10.0..1" << false << QStringList{};
        QTest::newRow("256") << "10.0.0.256" << false << QStringList{};
        QTest::newRow("negative") << "-1.0.0.0" << false << QStringList{};
        QTest::newRow("hexadecimal not taken") << "0x0A.0.0.1" << false << QStringList{};
        QTest::newRow("no dot") << "localhost" << false << QStringList{};
        QTest::newRow("empty") << "" << false << QStringList{};
    }

    void split_ip_address()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QStringList, parts);
        QString first, second, third, fourth;
        QCOMPARE(Split_IP_Address(text, first, second, third, fourth), valid);
        if (valid) {
            QCOMPARE((QStringList{first, second, third, fourth}), parts);
        }
    }

    void single_path_component_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("single");
        QTest::newRow("plain") << "Plant A" << true;
        QTest::newRow("non-ascii") << QString::fromUtf8("Überlingen Süd") << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("climbing") << "../x" << false;
        QTest::newRow("absolute") << "/etc" << false;
        QTest::newRow("nul") << QString("a") + QChar(0) + "b" << false;
        // Only exactly "." and ".." name the folder itself or its parent; three dots are an
        // ordinary name.
        QTest::newRow("three dots is a name") << "..." << true;
    }

    void single_path_component()
    {
        QFETCH(QString, name);
        QFETCH(bool, single);
        QCOMPARE(Is_Single_Path_Component(name), single);
    }

    void atomic_write_replaces_whole_file()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("file.xml");
        // The first content is longer than the second, so reading back exactly "second" shows the
        // whole file was replaced and no tail of the old content survived.
        QVERIFY(Write_File_Atomically(path, "first version, longer").ok());
        QVERIFY(Write_File_Atomically(path, "second").ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("second"));
    }

    void atomic_write_failure_is_reported()
    {
        QTemporaryDir dir;
        // A regular file where the folder should be: no one, not even root, can write below it.
        const QString blocker = dir.filePath("bin");
        QVERIFY(Write_File_Atomically(blocker, "i am a file").ok());
        const Result result = Write_File_Atomically(QDir(blocker).filePath("bank.bin"), "data");
        QVERIFY(!result.ok());
        // The error text must name the file that could not be written.
        QVERIFY(result.error().contains("bank.bin"));
    }

    void xml_root_is_first_top_level_node()
    {
        pugi::xml_document document;
        QVERIFY(Load_Xml_Bytes("<?xml version=\"1.0\"?><Par_Gen><A>1</A></Par_Gen>", document).ok());
        // With an XML declaration present, the first top-level node is that declaration, not
        // Par_Gen, so looking up A under it finds nothing.
        QCOMPARE(Xml_Root(document).type(), pugi::node_declaration);
        QVERIFY(!Xml_Child_Text(Xml_Root(document), "A"));

        // Without a declaration Par_Gen comes first; the comment after it is a later top-level
        // node and does not become the root.
        QVERIFY(Load_Xml_Bytes("<Par_Gen><A>1</A><A>2</A><L><Device>5</Device><x>12</x></L></Par_Gen>"
                               "<!--SW_VERSION = 2.100-->",
                               document)
                    .ok());
        // With two A children, the text of the first is returned.
        QCOMPARE(Xml_Child_Text(Xml_Root(document), "A"), std::optional<QString>("1"));
        // The list holds the text of each child of L in document order, whatever the child is
        // named.
        QCOMPARE(Xml_Child_List(Xml_Root(document), "L"), (QStringList{"5", "12"}));
        QVERIFY(Xml_Child_List(Xml_Root(document), "Missing").isEmpty());
    }

    void xml_malformed_reports_parser_error()
    {
        pugi::xml_document document;
        // A is closed by the wrong end tag, which must give a failed result with a non-empty
        // message.
        const Result loaded = Load_Xml_Bytes("<Par_Gen><A>1</Par_Gen>", document);
        QVERIFY(!loaded.ok());
        QVERIFY(!loaded.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(Test_Common_Helpers)

#include "test_common_helpers.moc"
