/*
 * Checks how a ParGen.xml settings file is compiled into three device images and how those images
 * are saved into a bin folder. Create_Banks fills a TBank_Images with Bank, BankK1 and BankK2.
 * Bank is three little-endian offset words followed by the port settings and id lists. BankK1 is a
 * 2048-byte block sealed with a byte-sum checksum. BankK2 is two 256-byte id tables padded with
 * FF. Save_Banks and Build_Configuration_Images write them as bank.bin, bankK1.bin and bankK2.bin
 * and are expected to replace an earlier set whole or leave it untouched. Each test rebuilds its
 * expectation with the anonymous-namespace helpers and compares spaced hex dumps, so a failure
 * points at the differing byte.
 */
#include "image/USaveBincc.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

// The expected images are written out here byte by byte from the layout of the three files, not
// derived from the builder, so that a wrong offset, default or conversion shows as a difference.
namespace {

// Expected images can be typed as grouped hex; the groups carry no meaning, so "0C000000 1A000000"
// is eight bytes.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text); // blanks between bytes are skipped
}

// Overwrites value.size() bytes in place, so the block keeps its length while offset plus size
// stays inside it.
void Put(QByteArray& bytes, int offset, const QByteArray& value)
{
    bytes.replace(offset, value.size(), value);
}

// The block as the device receives it from a configuration without ParGen.xml, unsealed.
QByteArray Default_Block()
{
    // The last four bytes, 0x7FC to 0x7FF, stay zero here and are filled by Sealed.
    QByteArray block(2048, '\0');
    // Multi-byte numbers in these groups are little-endian, so 80250000 at 0x00C reads back as
    // 0x00002580.
    Put(block, 0x000, Hex("90D00300 90D00300"));
    Put(block, 0x00C, Hex("80250000"));
    // Three four-byte address fields at 0x028, 0x02C and 0x030, each stored octet by octet in
    // reading order; the Ethernet rows below change exactly these.
    Put(block, 0x028, Hex("C0A802CD FFFFFF00 FFFFFFFF"));
    // Three 16-bit little-endian values: 1027 is 0x2710 and 1127 is 0x2711.
    Put(block, 0x034, Hex("1027 1127 1127"));
    Put(block, 0x1B4, Hex("08080808 08080808"));
    Put(block, 0x690, Hex("00000800 00010800"));
    return block;
}

// The block of a ParGen.xml in which every element is missing: master on RS232 in slot 3, slave
// port 0 in slot 0, slave port 1 in slot 2, all at 115200 none 1 stop bit, time-out 1000, the
// builder's Ethernet defaults and no gateway.
QByteArray File_Default_Block()
{
    // Overrides only what the file defaults change: time-out 1000 = 0x03E8 at 0x020, another
    // address at 0x028, and 115200 = 0x0001C200 (stored 00C20100) in the baud slots 0, 2 and 3 at
    // 0x190, 0x198 and 0x19C; mask and gateway are rewritten with unchanged bytes.
    QByteArray block = Default_Block();
    Put(block, 0x020, Hex("E8030000"));
    Put(block, 0x028, Hex("C0A8000A FFFFFF00 FFFFFFFF"));
    Put(block, 0x190, Hex("00C20100"));
    Put(block, 0x198, Hex("00C20100 00C20100"));
    return block;
}

// Applies "0x1A8=02 0x53B=01"-style changes.
QByteArray Changed(QByteArray block, const QString& changes)
{
    // SkipEmptyParts lets an empty change string return the block untouched.
    for (const QString& change : changes.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = change.split(u'=');
        bool ok = false;
        // The 0x prefix of the change strings is accepted in base 16; the part after '=' is raw
        // bytes in file order, so 0x020=E8030000 puts E8 at 0x020.
        const int offset = parts.value(0).toInt(&ok, 16);
        Q_ASSERT(ok && parts.size() == 2);
        Put(block, offset, QByteArray::fromHex(parts[1].toLatin1()));
    }
    return block;
}

// Computes the checksum independently of BankK1_Checksum: the sum of bytes 0 to 0x7FB wrapping
// modulo 2^32, stored little-endian in the last four bytes, so whatever those bytes held before is
// ignored.
QByteArray Sealed(QByteArray block)
{
    quint32 sum = 0;
    for (int i = 0; i < 0x7FC; ++i) {
        // The cast to quint8 matters: a char byte of 0xFF would otherwise add -1 where char is
        // signed.
        sum += static_cast<quint8>(block[i]);
    }
    for (int i = 0; i < 4; ++i) {
        // Byte i takes bits 8i to 8i+7, so 3475 = 0x00000D93 is written 93 0D 00 00.
        block[0x7FC + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
    }
    return block;
}

// The expected BankK2: the first list at 0, the second at 256, every unused byte FF, so an empty
// list leaves its half all FF.
QByteArray Table(const QByteArray& first, const QByteArray& second)
{
    QByteArray table(512, '\xFF');
    Put(table, 0, first);
    Put(table, 256, second);
    return table;
}

// A failed write ends the whole run through qFatal, since every caller needs the file to exist.
QString Write_ParGen(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    if (!Write_File(path, content)) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

// The comment follows the root, so the root stays the first node; root_is_the_first_node shows
// that a node before it hides every element.
QByteArray Par_Gen(const QByteArray& elements)
{
    return "<Par_Gen>" + elements + "</Par_Gen><!--SW_VERSION = 2.100-->";
}

// Ids go in as decimal text with no range check, so rows can pass 300 or 250 and see how the
// builder narrows them.
QByteArray Devices(const QList<int>& ids)
{
    QByteArray list;
    for (int id : ids) {
        list += "<Device>" + QByteArray::number(id) + "</Device>";
    }
    return list;
}

} // namespace

// QtTest runs each private slot as a test; a slot ending in _data declares columns and rows that
// the same-named slot reads through QFETCH once per row.
class Test_Image_Builder : public QObject
{
    Q_OBJECT

private slots:
    void without_pargen();
    void bank_bytes_data();
    void bank_bytes();
    void configuration_block_data();
    void configuration_block();
    void dialog_written_file();
    void root_is_the_first_node_data();
    void root_is_the_first_node();
    void checksum_covers_all_but_itself();
    void every_build_starts_clean();
    void refused_builds_write_nothing_data();
    void refused_builds_write_nothing();
    void longest_lists();
    void save_creates_bin_folder();
    void unwritable_file_is_reported_data();
    void unwritable_file_is_reported();
    void leftovers_of_an_interrupted_save_data();
    void leftovers_of_an_interrupted_save();
};

void Test_Image_Builder::without_pargen()
{
    QTemporaryDir dir;
    TBank_Images images;
    const Result built = Create_Banks(dir.filePath(QStringLiteral("ParGen.xml")), images);
    QVERIFY2(built.ok(), qPrintable(built.error()));
    // With no file all three offset words point at 12, the end of the header, so Bank holds
    // neither settings nor lists.
    QCOMPARE(images.Bank, Hex("0C000000 0C000000 0C000000"));
    QCOMPARE(images.BankK1.mid(0x7FC), Hex("930D0000")); // 3475
    QCOMPARE(images.BankK1, Sealed(Default_Block()));
    QCOMPARE(images.BankK2, QByteArray(512, '\xFF'));
}

void Test_Image_Builder::bank_bytes_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<QByteArray>("bank");

    // After the offset words come port 0 baud, parity and id count, port 1 the same, then master
    // interface, baud, parity and a 16-bit time-out, then the stop bits of port 0, port 1 and
    // master; 12 + 3 + 3 + 5 + 3 = 26 = 0x1A, where the port 0 list starts, and the third word is
    // 26 plus the port 0 count.
    const char* defaults = "0C000000 1A000000 1A000000  07 00 00  07 00 00  00 07 00 0000  00 00 00";
    QTest::newRow("no elements") << QByteArray() << Hex(defaults);
    // A self-closing or empty list counts the same as a missing one.
    QTest::newRow("empty lists") << QByteArray("<Port_0_Devices/><Port_1_Devices></Port_1_Devices>") << Hex(defaults);
    QTest::newRow("ids 5 and 12 on slave port 0")
        << QByteArray("<Port_0_Devices>" + Devices({5, 12}) + "</Port_0_Devices><Port_1_Devices/>")
        << Hex("0C000000 1A000000 1C000000  07 00 02  07 00 00  00 07 00 0000  00 00 00  05 0C");
    // Element order in the file does not matter: port 0's single id comes first, so the third word
    // is 26 + 1 = 0x1B and port 1's FA (250) and 00 follow.
    QTest::newRow("ids on slave port 1 follow those of port 0")
        << QByteArray("<Port_1_Devices>" + Devices({250, 0}) + "</Port_1_Devices><Port_0_Devices>" + Devices({9})
                      + "</Port_0_Devices>")
        << Hex("0C000000 1A000000 1B000000  07 00 01  07 00 02  00 07 00 0000  00 00 00  09 FA 00");
    QTest::newRow("time-out 1000") << QByteArray("<Port_Master_TO>1000</Port_Master_TO>")
                                   << Hex("0C000000 1A000000 1A000000  07 00 00  07 00 00  00 07 00 E803  00 00 00");
    // 70000 is 0x00011170; only 0x1170 fits the two-byte field, written 70 11.
    QTest::newRow("time-out keeps its low 16 bits")
        << QByteArray("<Port_Master_TO>70000</Port_Master_TO>")
        << Hex("0C000000 1A000000 1A000000  07 00 00  07 00 00  00 07 00 7011  00 00 00");
    // Bank copies the index as read, -1 becoming FF, while the configuration block turns these
    // same values into 115200.
    QTest::newRow("baud indices 9 and -1 copied unchanged")
        << QByteArray("<Port_0_Baud>9</Port_0_Baud><Port_1_Baud>-1</Port_1_Baud>")
        << Hex("0C000000 1A000000 1A000000  09 00 00  FF 00 00  00 07 00 0000  00 00 00");
    // Each value fails a strict decimal parse, a leading space and an exponent included, so its
    // field keeps the default rather than a partial value.
    QTest::newRow("unparsable values take the defaults")
        << QByteArray("<Port_0_Baud>abc</Port_0_Baud><Port_Master_Serial> 1</Port_Master_Serial>"
                      "<Port_Master_TO>1e3</Port_Master_TO><Port_0_Par>0x1</Port_0_Par>")
        << Hex(defaults);
    // 0500 parses as decimal 500 = 0x01F4, written F4 01; every field sits where the layout above
    // puts it.
    QTest::newRow("every setting in its place")
        << QByteArray("<Port_0_Baud>1</Port_0_Baud><Port_0_Par>2</Port_0_Par><Port_1_Baud>3</Port_1_Baud>"
                      "<Port_1_Par>1</Port_1_Par><Port_Master_Serial>1</Port_Master_Serial>"
                      "<Port_Master_Baud>6</Port_Master_Baud><Port_Master_Par>2</Port_Master_Par>"
                      "<Port_Master_TO>0500</Port_Master_TO><Port_0_StopBits>1</Port_0_StopBits>"
                      "<Port_1_StopBits>0</Port_1_StopBits><Port_Master_StopBits>1</Port_Master_StopBits>")
        << Hex("0C000000 1A000000 1A000000  01 02 00  03 01 00  01 06 02 F401  01 00 01");
    // An unparsable id still takes a place and counts: x becomes 00, the count is 3, and the third
    // word is 26 + 3 = 0x1D.
    QTest::newRow("list with 7, x and 9")
        << QByteArray("<Port_0_Devices><Device>7</Device><Device>x</Device><Device>9</Device></Port_0_Devices>")
        << Hex("0C000000 1A000000 1D000000  07 00 03  07 00 00  00 07 00 0000  00 00 00  07 00 09");
    // Children count whatever their tag while the comment does not; 300 keeps its low byte 0x2C.
    QTest::newRow("every child of a list counts, whatever its name")
        << QByteArray("<Port_0_Devices><Id>4</Id><!--note--><Device>300</Device></Port_0_Devices>")
        << Hex("0C000000 1A000000 1D000000  07 00 03  07 00 00  00 07 00 0000  00 00 00  04 00 2C");
    // Only the first Port_0_Baud is read; the 5 appears nowhere.
    QTest::newRow("the first of two elements counts")
        << QByteArray("<Port_0_Baud>2</Port_0_Baud><Port_0_Baud>5</Port_0_Baud>")
        << Hex("0C000000 1A000000 1A000000  02 00 00  07 00 00  00 07 00 0000  00 00 00");
}

void Test_Image_Builder::bank_bytes()
{
    QFETCH(QByteArray, elements);
    QFETCH(QByteArray, bank);
    QTemporaryDir dir;
    TBank_Images images;
    const Result built = Create_Banks(Write_ParGen(dir, Par_Gen(elements)), images);
    QVERIFY2(built.ok(), qPrintable(built.error()));
    // Spaced hex text makes a failed comparison print both images readably.
    QCOMPARE(images.Bank.toHex(' '), bank.toHex(' '));
}

void Test_Image_Builder::configuration_block_data()
{
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<QString>("changes"); // against File_Default_Block
    QTest::addColumn<QByteArray>("first_list");
    QTest::addColumn<QByteArray>("second_list");

    QTest::newRow("no elements") << QByteArray() << QString() << QByteArray() << QByteArray();
    // Read from the expected bytes: index 3 gives 9600 = 0x2580, 0 gives 1200 = 0x04B0 and 1 gives
    // 2400 = 0x0960. Type 2 puts the master in slot 0, slave port 0 in slot 2 and slave port 1 in
    // slot 3. Parity 1 becomes 02 at 0x1AA, two stop bits become 02 at 0x1B0 and 0x53B becomes 01.
    // Port 0's list is the first table, and the counts 2 and 1 are 16-bit words at 0x6EC and
    // 0x6EE.
    QTest::newRow("three RS485: slave port 0 at 9600 even 2 stop bits in slot 2")
        << QByteArray("<Device_Type_Type>2</Device_Type_Type><Port_0_Baud>3</Port_0_Baud><Port_0_Par>1</Port_0_Par>"
                      "<Port_0_StopBits>1</Port_0_StopBits><Port_Master_Baud>0</Port_Master_Baud>"
                      "<Port_1_Baud>1</Port_1_Baud><Port_Master_Serial>0</Port_Master_Serial>"
                      "<Port_0_Devices><Device>5</Device><Device>12</Device></Port_0_Devices>"
                      "<Port_1_Devices><Device>1</Device></Port_1_Devices>")
        << QStringLiteral("0x190=B0040000 0x198=80250000 0x19C=60090000 0x1AA=02 0x1B0=02 0x53B=01 "
                          "0x6EC=0200 0x6EE=0100")
        << Hex("05 0C") << Hex("01");
    // Outside type 2 the tables swap, so port 1's list comes first and 0x6EC holds 1; index 4 is
    // 19200 = 0x4B00 in slot 3, and parity 2 becomes 01 at 0x1AB.
    QTest::newRow("master on RS232 at 19200 odd in slot 3")
        << QByteArray("<Device_Type_Type>1</Device_Type_Type><Port_Master_Serial>0</Port_Master_Serial>"
                      "<Port_Master_Baud>4</Port_Master_Baud><Port_Master_Par>2</Port_Master_Par>"
                      "<Port_0_Baud>0</Port_0_Baud><Port_1_Baud>1</Port_1_Baud>"
                      "<Port_0_Devices><Device>5</Device><Device>12</Device></Port_0_Devices>"
                      "<Port_1_Devices><Device>1</Device></Port_1_Devices>")
        << QStringLiteral("0x19C=004B0000 0x1AB=01 0x190=B0040000 0x198=60090000 0x6EC=0100 0x6EE=0200") << Hex("01")
        << Hex("05 0C");
    // An RS485 master moves the master to slot 0 (index 2, 4800 = 0x12C0) and slave port 0 to slot
    // 3, and sets 0x53B as type 2 does; port 1 stays in slot 2.
    QTest::newRow("master on RS485 in slot 0, slave port 0 in slot 3")
        << QByteArray("<Device_Type_Type>1</Device_Type_Type><Port_Master_Serial>1</Port_Master_Serial>"
                      "<Port_Master_Baud>2</Port_Master_Baud><Port_0_Baud>3</Port_0_Baud><Port_1_Baud>4</Port_1_Baud>"
                      "<Port_0_Par>2</Port_0_Par><Port_1_StopBits>1</Port_1_StopBits>")
        << QStringLiteral("0x190=C0120000 0x19C=80250000 0x198=004B0000 0x1AB=01 0x1B0=02 0x53B=01") << QByteArray()
        << QByteArray();
    // Type 0 keeps the default slots; stop-bit setting 1 becomes 02 in slot 2's byte.
    QTest::newRow("type 0: slave port 1 with 2 stop bits in slot 2")
        << QByteArray("<Device_Type_Type>0</Device_Type_Type><Port_1_StopBits>1</Port_1_StopBits>")
        << QStringLiteral("0x1B0=02") << QByteArray() << QByteArray();
    // The type is matched as exact text, so 02 keeps the default order: master index 0 lands in
    // slot 3 and the port 0 id goes to the second table.
    QTest::newRow("type 02 is not the three-RS485 variant")
        << QByteArray("<Device_Type_Type>02</Device_Type_Type><Port_Master_Baud>0</Port_Master_Baud>"
                      "<Port_0_Devices><Device>3</Device></Port_0_Devices>")
        << QStringLiteral("0x19C=B0040000 0x6EE=0100") << QByteArray() << Hex("03");
    // Type 2 puts the master in slot 0 even though the file asks for RS232.
    QTest::newRow("three RS485 does not read the master interface")
        << QByteArray("<Device_Type_Type>2</Device_Type_Type><Port_Master_Serial>0</Port_Master_Serial>"
                      "<Port_Master_Baud>0</Port_Master_Baud>")
        << QStringLiteral("0x190=B0040000 0x53B=01") << QByteArray() << QByteArray();
    // Only the exact text 1 selects RS485; 01 leaves the block unchanged.
    QTest::newRow("master interface 01 is not RS485")
        << QByteArray("<Port_Master_Serial>01</Port_Master_Serial>") << QString() << QByteArray() << QByteArray();
    QTest::newRow("baud indices 9, -1 and abc give 115200") << QByteArray(
        "<Port_0_Baud>9</Port_0_Baud><Port_1_Baud>-1</Port_1_Baud><Port_Master_Baud>abc</Port_Master_Baud>")
                                                            << QString() << QByteArray() << QByteArray();
    // Index 5 gives 38400 = 0x9600 and 6 gives 57600 = 0xE100; index 7 is 115200, already slot 2's
    // default, so it changes nothing.
    QTest::newRow("every baud index") << QByteArray(
        "<Port_Master_Baud>5</Port_Master_Baud><Port_0_Baud>6</Port_0_Baud><Port_1_Baud>7</Port_1_Baud>")
                                      << QStringLiteral("0x19C=00960000 0x190=00E10000") << QByteArray()
                                      << QByteArray();
    // 1 and 2 are swapped to 02 and 01; other values are copied, 0 matching the zero default and
    // -1 becoming FF.
    QTest::newRow("parity other than even and odd passes through")
        << QByteArray("<Port_Master_Par>0</Port_Master_Par><Port_0_Par>5</Port_0_Par><Port_1_Par>-1</Port_1_Par>")
        << QStringLiteral("0x1A8=05 0x1AA=FF") << QByteArray() << QByteArray();
    // 3 counts as two stop bits, 02 in the master's slot-3 byte 0x1B1, while -1 counts as one, the
    // zero byte already there.
    QTest::newRow("stop bits above 1 are two, below 0 one")
        << QByteArray("<Port_Master_StopBits>3</Port_Master_StopBits><Port_0_StopBits>-1</Port_0_StopBits>")
        << QStringLiteral("0x1B1=02") << QByteArray() << QByteArray();
    // The file default is already 1000, so nothing changes, whereas Bank's time-out defaults to 0.
    QTest::newRow("time-out 1000") << QByteArray("<Port_Master_TO>1000</Port_Master_TO>") << QString() << QByteArray()
                                   << QByteArray();
    // The block keeps all 32 bits: 70000 = 0x00011170 is written 70 11 01 00, while Bank keeps
    // only 70 11.
    QTest::newRow("time-out as typed, 32 bits") << QByteArray("<Port_Master_TO>070000</Port_Master_TO>")
                                                << QStringLiteral("0x020=70110100") << QByteArray() << QByteArray();
    // With the switch on, octets 10, 0, 0, 1 go in reading order to 0x030, replacing the FFFFFFFF
    // of no gateway.
    QTest::newRow("gateway used") << QByteArray("<Ethernet_EN_GAT>1</Ethernet_EN_GAT><Ethernet_GAT1>10</Ethernet_GAT1>"
                                                "<Ethernet_GAT2>0</Ethernet_GAT2><Ethernet_GAT3>0</Ethernet_GAT3>"
                                                "<Ethernet_GAT4>1</Ethernet_GAT4>")
                                  << QStringLiteral("0x030=0A000001") << QByteArray() << QByteArray();
    QTest::newRow("gateway used with its defaults") << QByteArray("<Ethernet_EN_GAT>1</Ethernet_EN_GAT>")
                                                    << QStringLiteral("0x030=C0A80001") << QByteArray() << QByteArray();
    // None of these is the exact text 1, so 0x030 stays FFFFFFFF even with GAT1 set.
    for (const char* flag : {"0", "true", " 1", "01"}) {
        QTest::addRow("gateway switch %s is off", flag) << QByteArray(
            "<Ethernet_EN_GAT>" + QByteArray(flag) + "</Ethernet_EN_GAT><Ethernet_GAT1>10</Ethernet_GAT1>")
                                                        << QString() << QByteArray() << QByteArray();
    }
    // 300 keeps 0x2C, the unparsable IP4 keeps its default byte, and -1 in the mask becomes FF at
    // 0x02F.
    QTest::newRow("octets keep their low 8 bits")
        << QByteArray("<Ethernet_IP1>300</Ethernet_IP1><Ethernet_IP4>x</Ethernet_IP4><Ethernet_SM4>-1</Ethernet_SM4>")
        << QStringLiteral("0x028=2C 0x02F=FF") << QByteArray() << QByteArray();
    // In BankK2 an unparsable id is FF, not the 00 it gets in Bank.
    QTest::newRow("list with 7, x and 9")
        << QByteArray("<Port_1_Devices><Device>7</Device><Device>x</Device><Device>9</Device></Port_1_Devices>")
        << QStringLiteral("0x6EC=0300") << Hex("07 FF 09") << QByteArray();
    QTest::newRow("empty lists") << QByteArray("<Port_0_Devices/><Port_1_Devices/>") << QString() << QByteArray()
                                 << QByteArray();
}

void Test_Image_Builder::configuration_block()
{
    QFETCH(QByteArray, elements);
    QFETCH(QString, changes);
    QFETCH(QByteArray, first_list);
    QFETCH(QByteArray, second_list);
    QTemporaryDir dir;
    TBank_Images images;
    const Result built = Create_Banks(Write_ParGen(dir, Par_Gen(elements)), images);
    QVERIFY2(built.ok(), qPrintable(built.error()));
    // The test's own checksum seals the expected block, so a wrong checksum shows as a differing
    // byte too.
    QCOMPARE(images.BankK1.toHex(' '), Sealed(Changed(File_Default_Block(), changes)).toHex(' '));
    QCOMPARE(images.BankK2.toHex(' '), Table(first_list, second_list).toHex(' '));
}

void Test_Image_Builder::dialog_written_file()
{
    QTemporaryDir dir;
    TBank_Images images;
    // This fixture sets every element, so all fields are checked at once.
    const Result built = Create_Banks(QStringLiteral(SW58302_FIXTURES "/image/full/ParGen.xml"), images);
    QVERIFY2(built.ok(), qPrintable(built.error()));
    // Time-out 2500 = 0x09C4 is C4 09 here and C4090000 at 0x020 in the block; port 1's ids follow
    // port 0's two at 0x1C.
    QCOMPARE(
        images.Bank.toHex(' '),
        Hex("0C000000 1A000000 1C000000  03 01 02  05 02 03  01 04 02 C409  00 01 01  05 0C  01 F7 21").toHex(' '));
    const QByteArray block = Changed(File_Default_Block(), QStringLiteral("0x020=C4090000 0x028=0A010203 "
                                                                          "0x02C=FFFF0000 0x030=0A0100FE "
                                                                          "0x190=004B0000 0x198=00960000 "
                                                                          "0x19C=80250000 0x1A8=01 0x1AA=01 0x1AB=02 "
                                                                          "0x1AE=02 0x1B0=02 0x53B=01 0x6EC=0300 "
                                                                          "0x6EE=0200"));
    QCOMPARE(images.BankK1.toHex(' '), Sealed(block).toHex(' '));
    QCOMPARE(images.BankK2.toHex(' '), Table(Hex("01 F7 21"), Hex("05 0C")).toHex(' '));
}

void Test_Image_Builder::root_is_the_first_node_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray elements = "<Par_Gen><Device_Type_Type>2</Device_Type_Type><Port_0_Baud>3</Port_0_Baud>"
                                "<Port_0_Devices><Device>5</Device></Port_0_Devices></Par_Gen>";
    QTest::newRow("declaration first") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + elements);
    QTest::newRow("comment first") << QByteArray("<!--SW_VERSION = 2.100-->" + elements);
}

void Test_Image_Builder::root_is_the_first_node()
{
    // Such a file exists, so it is compiled, but none of its elements is under the first node.
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    TBank_Images images;
    const Result built = Create_Banks(Write_ParGen(dir, content), images);
    QVERIFY2(built.ok(), qPrintable(built.error()));
    QCOMPARE(images.Bank.toHex(' '),
             Hex("0C000000 1A000000 1A000000  07 00 00  07 00 00  00 07 00 0000  00 00 00").toHex(' '));
    QCOMPARE(images.BankK1.toHex(' '), Sealed(File_Default_Block()).toHex(' '));
    QCOMPARE(images.BankK2, QByteArray(512, '\xFF'));
}

void Test_Image_Builder::checksum_covers_all_but_itself()
{
    QTemporaryDir dir;
    TBank_Images images;
    QVERIFY(Create_Banks(QStringLiteral(SW58302_FIXTURES "/image/full/ParGen.xml"), images).ok());
    // The stored checksum is the little-endian word in the last four bytes, and BankK1_Checksum
    // must agree with it.
    const quint32 stored = qFromLittleEndian<quint32>(images.BankK1.constData() + 0x7FC);
    QCOMPARE(BankK1_Checksum(images.BankK1), stored);
    // Sealing a sealed block again gives the same checksum: the stored sum is not summed.
    QByteArray block = images.BankK1;
    QByteArray sealed;
    // Seal_BankK1 fills its second argument with the sealed copy, which is compared whole with the
    // original.
    Seal_BankK1(block, sealed);
    QCOMPARE(sealed, images.BankK1);
}

void Test_Image_Builder::every_build_starts_clean()
{
    QTemporaryDir a;
    QTemporaryDir b;
    TBank_Images images;
    QVERIFY(Create_Banks(QStringLiteral(SW58302_FIXTURES "/image/full/ParGen.xml"), images).ok());
    // The same images object that held the full build: Create_Banks must clear it first, or the
    // earlier lists and settings would remain.
    QVERIFY(Create_Banks(b.filePath(QStringLiteral("ParGen.xml")), images).ok());
    QCOMPARE(images.Bank, Hex("0C000000 0C000000 0C000000"));
    QCOMPARE(images.BankK1, Sealed(Default_Block()));
    QCOMPARE(images.BankK2, QByteArray(512, '\xFF'));

    // The same through the files that Step 3 writes: configuration A, then B without ParGen.xml.
    QVERIFY(Build_Configuration_Images(a.path(), QStringLiteral(SW58302_FIXTURES "/image/full/ParGen.xml")).ok());
    // b's bin must hold the no-file images, not copies of a's.
    QVERIFY(Build_Configuration_Images(b.path(), b.filePath(QStringLiteral("ParGen.xml"))).ok());
    QCOMPARE(Read_File(b.filePath(QStringLiteral("bin/bankK2.bin"))), QByteArray(512, '\xFF'));
    QCOMPARE(Read_File(b.filePath(QStringLiteral("bin/bank.bin"))), Hex("0C000000 0C000000 0C000000"));
}

void Test_Image_Builder::refused_builds_write_nothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("error_part");
    // A damaged settings file is told apart from the other refusals: Step 3 words it as Step 2 does.
    QTest::addColumn<int>("kind");

    // A missing file builds with defaults, but a file that is present and does not parse, even an
    // empty one, is refused.
    QTest::newRow("not well-formed") << Read_File(QStringLiteral(SW58302_FIXTURES "/image/malformed/ParGen.xml"))
                                     << QStringLiteral("ParGen.xml") << Build_Failure::Settings_Damaged;
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("ParGen.xml") << Build_Failure::Settings_Damaged;
    QList<int> ids;
    // 256 ids, one more than longest_lists accepts; the values wrap at 251 so each fits a byte and
    // only the count causes the refusal.
    for (int i = 0; i < 256; ++i) {
        ids.append(i % 251);
    }
    QTest::newRow("256 ids on slave port 0") << Par_Gen("<Port_0_Devices>" + Devices(ids) + "</Port_0_Devices>")
                                             << QStringLiteral("Port_0_Devices") << Build_Failure::Other;
    QTest::newRow("256 ids on slave port 1") << Par_Gen("<Port_1_Devices>" + Devices(ids) + "</Port_1_Devices>")
                                             << QStringLiteral("Port_1_Devices") << Build_Failure::Other;
}

void Test_Image_Builder::refused_builds_write_nothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, error_part);
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString pargen = Write_ParGen(dir, content);

    TBank_Images images;
    const Result built = Create_Banks(pargen, images);
    QVERIFY(!built.ok());
    QVERIFY2(built.error().contains(error_part), qPrintable(built.error()));
    // The data column stores the Build_Failure value as int, so kind is compared as int.
    QCOMPARE(built.kind(), kind);
    // A refused build leaves all three images empty, and Save_Banks refuses an empty set.
    QVERIFY(images.Bank.isEmpty() && images.BankK1.isEmpty() && images.BankK2.isEmpty());
    QVERIFY(!Save_Banks(dir.path(), images).ok());

    // Earlier images stay as they were: a device must not receive a half-new set.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
    const QString old_bank = dir.filePath(QStringLiteral("bin/bank.bin"));
    QFile file(old_bank);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    const Result step3 = Build_Configuration_Images(dir.path(), pargen);
    QVERIFY(!step3.ok());
    // Build_Configuration_Images passes on the error text and kind of Create_Banks unchanged.
    QCOMPARE(step3.error(), built.error());
    QCOMPARE(step3.kind(), kind);
    // Only the earlier file remains: neither a new image nor a temporary file was written.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("bin"))).entryList(QDir::Files), QStringList{"bank.bin"});
    QCOMPARE(Read_File(old_bank), QByteArray("old"));
}

void Test_Image_Builder::longest_lists()
{
    QList<int> ids;
    for (int i = 0; i < 255; ++i) {
        ids.append(i);
    }
    QTemporaryDir dir;
    TBank_Images images;
    const QByteArray lists =
        "<Port_0_Devices>" + Devices(ids) + "</Port_0_Devices><Port_1_Devices>" + Devices(ids) + "</Port_1_Devices>";
    QVERIFY(Create_Banks(Write_ParGen(dir, Par_Gen(lists)), images).ok());
    // 26 header bytes plus both lists; the port 1 offset is 26 + 255 = 281 = 0x119.
    QCOMPARE(images.Bank.size(), 26 + 255 + 255);
    QCOMPARE(images.Bank.mid(4, 8), Hex("1A000000 19010000"));
    // Counts sit at 14 and 17, after each port's baud and parity bytes, which start at 12 and 15.
    QCOMPARE(static_cast<quint8>(images.Bank[14]), 255);
    QCOMPARE(static_cast<quint8>(images.Bank[17]), 255);
    // In BankK1 both counts are 16-bit, 255 being FF 00.
    QCOMPARE(images.BankK1.mid(0x6EC, 4), Hex("FF00 FF00"));
    // Id 254 sits at byte 254, byte 255 stays FF, and the second table starts 00 01 at 256.
    QCOMPARE(images.BankK2.mid(254, 4), Hex("FE FF 00 01"));
    // The second table ends with FD and FE at 509 and 510, leaving FF at 511.
    QCOMPARE(images.BankK2.mid(509, 3), Hex("FD FE FF"));
}

void Test_Image_Builder::save_creates_bin_folder()
{
    QTemporaryDir dir;
    const QString pargen = Write_ParGen(dir, Par_Gen("<Port_0_Devices><Device>5</Device></Port_0_Devices>"));
    // Build_Configuration_Images must create bin when the configuration folder lacks it.
    QVERIFY(!QDir(dir.filePath(QStringLiteral("bin"))).exists());
    const Result saved = Build_Configuration_Images(dir.path(), pargen);
    QVERIFY2(saved.ok(), qPrintable(saved.error()));
    TBank_Images images;
    QVERIFY(Create_Banks(pargen, images).ok());
    QCOMPARE(Read_File(dir.filePath(QStringLiteral("bin/bank.bin"))), images.Bank);
    QCOMPARE(Read_File(dir.filePath(QStringLiteral("bin/bankK1.bin"))), images.BankK1);
    QCOMPARE(Read_File(dir.filePath(QStringLiteral("bin/bankK2.bin"))), images.BankK2);
    // Exactly three files, so no temporary file stays beside the images.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("bin"))).entryList(QDir::Files).size(), 3);

    // A configuration folder that has gone away is reported, not recreated.
    const Result gone = Save_Banks(dir.filePath(QStringLiteral("gone")), images);
    QVERIFY(!gone.ok());
    QVERIFY(!QDir(dir.filePath(QStringLiteral("gone"))).exists());
}

void Test_Image_Builder::unwritable_file_is_reported_data()
{
    QTest::addColumn<QString>("folder");    // a folder put where a file of the save belongs
    QTest::addColumn<QString>("failing");   // the image named in the error
    QTest::addColumn<bool>("had_previous"); // an earlier set of images lies in bin
    // Each fault runs with and without an earlier set, covering both the restore of replaced files
    // and the cleanup of a first save.
    for (const bool previous : {true, false}) {
        const QByteArray tag = previous ? " over an earlier set" : " into an empty folder";
        // The second or third image cannot take its place after the first was replaced.
        QTest::newRow("bankK1.bin is a folder" + tag) << "bankK1.bin"
                                                      << "bankK1.bin" << previous;
        QTest::newRow("bankK2.bin is a folder" + tag) << "bankK2.bin"
                                                      << "bankK2.bin" << previous;
        // The second or third image cannot even be written beside its target.
        QTest::newRow("bankK1.bin not writable" + tag) << "bankK1.bin.new"
                                                       << "bankK1.bin" << previous;
        QTest::newRow("bankK2.bin not writable" + tag) << "bankK2.bin.new"
                                                       << "bankK2.bin" << previous;
    }
}

void Test_Image_Builder::unwritable_file_is_reported()
{
    QFETCH(QString, folder);
    QFETCH(QString, failing);
    QFETCH(bool, had_previous);

    QTemporaryDir dir;
    const QDir bin(dir.filePath(QStringLiteral("bin")));
    // mkpath creates bin and the blocking folder inside it in one call.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin/") + folder));
    QMap<QString, QByteArray> previous;
    if (had_previous) {
        // The file whose name the folder takes cannot exist; the others get distinct content so
        // they can be checked byte for byte.
        for (const QString name : {"bank.bin", "bankK1.bin", "bankK2.bin"}) {
            if (name == folder) {
                continue;
            }
            // The QFile closes and flushes when it leaves scope, before the save runs.
            QFile file(bin.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            previous[name] = "earlier " + name.toLatin1();
            file.write(previous[name]);
        }
    }
    TBank_Images images;
    QVERIFY(Create_Banks(QStringLiteral(SW58302_FIXTURES "/image/full/ParGen.xml"), images).ok());
    const Result saved = Save_Banks(dir.path(), images);
    QVERIFY(!saved.ok());
    // The error names the target image by its native path, even when the .new folder is what
    // blocks it.
    QVERIFY2(saved.error().contains(QDir::toNativeSeparators(bin.filePath(failing))), qPrintable(saved.error()));

    // All or nothing: the earlier images are all there unchanged, no new one has taken a place,
    // and nothing half-done is left behind.
    QStringList files = bin.entryList(QDir::Files);
    // QMap keys come in name order like entryList; with no earlier set this list is empty, so even
    // bank.bin, written first, must not remain.
    QCOMPARE(files, QStringList(previous.keys()));
    for (auto it = previous.cbegin(); it != previous.cend(); ++it) {
        QCOMPARE(Read_File(bin.filePath(it.key())), it.value());
    }
    // The save must not remove the blocking folder to make room.
    QVERIFY(QFileInfo(bin.filePath(folder)).isDir());

    // Once the fault is gone, the whole new set is saved.
    QVERIFY(bin.rmdir(folder));
    QVERIFY(Save_Banks(dir.path(), images).ok());
    QCOMPARE(Read_File(bin.filePath(QStringLiteral("bank.bin"))), images.Bank);
    QCOMPARE(Read_File(bin.filePath(QStringLiteral("bankK1.bin"))), images.BankK1);
    QCOMPARE(Read_File(bin.filePath(QStringLiteral("bankK2.bin"))), images.BankK2);
    QCOMPARE(bin.entryList(QDir::Files).size(), 3);
}

void Test_Image_Builder::leftovers_of_an_interrupted_save_data()
{
    // Files in bin before the build: name=content, an empty content for an image that is missing.
    QTest::addColumn<QStringList>("before");
    const QStringList earlier{"bank.bin=earlier", "bankK1.bin=earlier", "bankK2.bin=earlier"};
    QTest::newRow("a torn new file") << earlier + QStringList{"bank.bin.new=torn"};
    QTest::newRow("every new file torn") << earlier
                                                + QStringList{"bank.bin.new=torn", "bankK1.bin.new=torn",
                                                              "bankK2.bin.new=torn"};
    // A .old name is one an image is moved aside to during a save.
    QTest::newRow("a file moved aside") << earlier + QStringList{"bankK2.bin.old=older"};
    // Cut off after bank.bin was moved aside and before its new file took the place.
    QTest::newRow("an image between its two names")
        << QStringList{"bank.bin.old=earlier", "bank.bin.new=new", "bankK1.bin=earlier", "bankK2.bin=earlier"};
    // No image is in place at all, only leftovers.
    QTest::newRow("only leftovers") << QStringList{"bankK1.bin.new=torn", "bankK2.bin.old=older"};
}

// The build after an interrupted one succeeds: the leftovers neither stop it nor end up in the
// images, and the whole new set takes the places.
void Test_Image_Builder::leftovers_of_an_interrupted_save()
{
    QFETCH(QStringList, before);
    QTemporaryDir dir;
    const QDir bin(dir.filePath(QStringLiteral("bin")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    for (const QString& file : before) {
        // Text before the first '=' is the file name, everything after it the content.
        QFile out(bin.filePath(file.section(u'=', 0, 0)));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file.section(u'=', 1).toLatin1());
    }
    TBank_Images images;
    QVERIFY(Create_Banks(QStringLiteral(SW58302_FIXTURES "/image/full/ParGen.xml"), images).ok());
    const Result saved = Save_Banks(dir.path(), images);
    // Leftovers must not fail the save, whether a .new file is torn or an image exists only under
    // its .old name.
    QVERIFY2(saved.ok(), qPrintable(saved.error()));
    QCOMPARE(Read_File(bin.filePath(QStringLiteral("bank.bin"))), images.Bank);
    QCOMPARE(Read_File(bin.filePath(QStringLiteral("bankK1.bin"))), images.BankK1);
    QCOMPARE(Read_File(bin.filePath(QStringLiteral("bankK2.bin"))), images.BankK2);
    // No half-written file stays beside the images.
    for (const QString& name : bin.entryList(QDir::Files)) {
        // Only .new names are checked here; .old files are not looked at.
        QVERIFY2(!name.endsWith(QStringLiteral(".new")), qPrintable(name));
    }
}

// Runs every slot under a QCoreApplication without GUI; the .moc include supplies the Q_OBJECT
// code for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(Test_Image_Builder)
#include "test_image_builder.moc"
