// The rules behind the settings dialog: confirmation checks, device ID lists, the "." key
// chains and host names.
#include "settings/ParGenLayout.h"
#include "settings/ParGenRules.h"

#include <QTest>

// Registering the values type as a metatype is what lets the data functions below use it as a
// QTest column type.
Q_DECLARE_METATYPE(TParGen_Values)

namespace {

// Starts from the defaults used when no file exists and changes only the device type, so each row
// differs from those defaults only in the fields it sets afterwards.
TParGen_Values Type(int device_type)
{
    TParGen_Values v = ParGen_Defaults_Without_File();
    v.Device_Type_Type = device_type;
    return v;
}

} // namespace

class Test_ParGen_Rules : public QObject
{
    Q_OBJECT

private slots:
    void confirmation_rules_data()
    {
        QTest::addColumn<TParGen_Values>("values");
        // The rule number comes from First_Failing_Rule, and an empty result is read as 0 in
        // confirmation_rules.
        QTest::addColumn<int>("message"); // 0: every rule holds
        TParGen_Values v;

        QTest::newRow("defaults without a file") << ParGen_Defaults_Without_File() << 0;
        QTest::newRow("defaults for a type 0 file") << ParGen_Defaults_For_Missing_Elements() << 0;

        // On type 0, two stop bits fail with the default parity: on the master under RS232 with
        // 496, and on slave 0 with 494 once the master is RS485. With EVEN parity set, they pass
        // on slave 0, on an RS485 master and on slave 1.
        v = Type(0);
        v.Port_Master_StopBits = 1;
        QTest::newRow("type 0, master RS232 with two stop bits") << v << 496;
        v = Type(0);
        v.Port_Master_Serial = 1;
        v.Port_0_StopBits = 1;
        QTest::newRow("type 0, master RS485, slave 0 with two stop bits") << v << 494;
        v = Type(0);
        v.Port_0_StopBits = 1;
        v.Port_0_Par = 1;
        QTest::newRow("type 0, master RS232, slave 0 (RS485) with EVEN and two stop bits") << v << 0;
        v = Type(0);
        v.Port_Master_Serial = 1;
        v.Port_Master_Par = 1;
        v.Port_Master_StopBits = 1;
        QTest::newRow("type 0, RS485 master with EVEN and two stop bits") << v << 0;
        v = Type(0);
        v.Port_1_Par = 1;
        v.Port_1_StopBits = 1;
        QTest::newRow("type 0, slave 1 EVEN with two stop bits") << v << 0;
        // Type 1 turns this around. Two stop bits with NONE parity pass on the master, while a
        // parity set together with two stop bits fails: 493 for slave 0 and 495 for the master.
        v = Type(1);
        v.Port_Master_StopBits = 1;
        QTest::newRow("type 1, master RS232 NONE with two stop bits") << v << 0;
        v = Type(1);
        v.Port_0_Par = 1;
        v.Port_0_StopBits = 1;
        QTest::newRow("type 1, slave 0 EVEN with two stop bits") << v << 493;
        v = Type(1);
        v.Port_Master_Par = 2;
        v.Port_Master_StopBits = 1;
        QTest::newRow("type 1, master ODD with two stop bits") << v << 495;
        v = Type(2);
        v.Port_1_Par = 2;
        v.Port_1_StopBits = 1;
        v.Port_Master_TO = QStringLiteral("70000");
        // These values break two rules. The slave rule, 492, is reported first. The row below
        // keeps the same values and only clears the stop bits, so the time-out rule, 497, is
        // reported next.
        QTest::newRow("type 2, slave 1 ODD two stop bits and time-out 70000: slave first") << v << 492;
        v.Port_1_StopBits = 0;
        QTest::newRow("type 2, slave 1 corrected: the time-out next") << v << 497;

        // Only plain decimal digits from 0 to 65000 pass, and leading zeros are allowed, as in
        // "0500". A sign, a blank, a hex prefix, an empty text or 65001 each give 497.
        const QList<QPair<QString, int>> timeouts = {
            {QStringLiteral("65000"), 0},   {QStringLiteral("0"), 0},      {QStringLiteral("0500"), 0},
            {QStringLiteral("65001"), 497}, {QStringLiteral("-1"), 497},   {QStringLiteral(""), 497},
            {QStringLiteral("10 0"), 497},  {QStringLiteral(" 100"), 497}, {QStringLiteral("0x10"), 497}};
        for (const auto& [text, message] : timeouts) {
            v = Type(0);
            v.Port_Master_TO = text;
            // The row name is formatted with %s, which needs a narrow string, so qPrintable
            // converts the text.
            QTest::addRow("time-out \"%s\"", qPrintable(text)) << v << message;
        }

        // On type 0, address, gateway and flag are all out of range or unreadable, and still no
        // rule fails. The next row shows that type 5 is treated the same way.
        v = Type(0);
        v.Ethernet_IP[0] = QStringLiteral("999");
        v.Ethernet_EN_GAT = true;
        v.Ethernet_GAT[0] = QStringLiteral("x");
        QTest::newRow("type 0 does not look at the Ethernet values") << v << 0;
        v.Device_Type_Type = 5;
        QTest::newRow("a type outside the list counts as without Ethernet") << v << 0;
        v = Type(1);
        v.Ethernet_IP[2] = QStringLiteral("256");
        // Octet 3 of 256 gives 500. Emptying octet 1 as well gives 498, so the earliest faulty
        // octet is the one reported.
        QTest::newRow("type 1, IP octet 3 is 256") << v << 500;
        v.Ethernet_IP[0] = QString();
        QTest::newRow("type 1, empty IP octet 1 comes first") << v << 498;
        v = Type(2);
        v.Ethernet_SM[3] = QStringLiteral("-1");
        QTest::newRow("type 2, mask octet 4 is -1") << v << 505;
        v = Type(1);
        v.Ethernet_GAT[0] = QStringLiteral("300");
        // With the gateway flag off, even an octet of 300 is not examined.
        QTest::newRow("gateway unchecked: octets not examined") << v << 0;
        v.Ethernet_EN_GAT = true;
        v.Ethernet_GAT[1] = QStringLiteral("400");
        QTest::newRow("gateway checked: first bad octet") << v << 506;
        // Octets 1 and 2 are made valid, so the empty octet 4 is now the first fault and gives
        // 509.
        v.Ethernet_GAT[0] = QStringLiteral("255");
        v.Ethernet_GAT[1] = QStringLiteral("0");
        v.Ethernet_GAT[3] = QStringLiteral("");
        QTest::newRow("gateway checked: empty octet 4") << v << 509;
    }

    void confirmation_rules()
    {
        QFETCH(TParGen_Values, values);
        QFETCH(int, message);
        QCOMPARE(First_Failing_Rule(values).value_or(0), message);
    }

    // IDs from 0 to 250 written in plain digits are accepted. Duplicates are matched by number, so
    // "007" and "7" clash in either direction, while a loaded entry that is not a number matches
    // nothing.
    void device_add_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Device_Add>("expected");
        const QStringList none;
        QTest::newRow("0") << none << QStringLiteral("0") << Device_Add::Accepted;
        QTest::newRow("250") << none << QStringLiteral("250") << Device_Add::Accepted;
        QTest::newRow("251") << none << QStringLiteral("251") << Device_Add::Out_Of_Range;
        QTest::newRow("-1") << none << QStringLiteral("-1") << Device_Add::Out_Of_Range;
        QTest::newRow("empty") << none << QString() << Device_Add::Out_Of_Range;
        QTest::newRow("letters") << none << QStringLiteral("ab") << Device_Add::Out_Of_Range;
        QTest::newRow("blank before digits") << none << QStringLiteral(" 5") << Device_Add::Out_Of_Range;
        QTest::newRow("10 twice") << QStringList{QStringLiteral("10")} << QStringLiteral("10") << Device_Add::Duplicate;
        QTest::newRow("007 with 7 present")
            << QStringList{QStringLiteral("7")} << QStringLiteral("007") << Device_Add::Duplicate;
        QTest::newRow("7 with 007 present")
            << QStringList{QStringLiteral("1"), QStringLiteral("007")} << QStringLiteral("7") << Device_Add::Duplicate;
        QTest::newRow("007 to an empty list") << none << QStringLiteral("007") << Device_Add::Accepted;
        QTest::newRow("loaded entry that is no number blocks nothing")
            << QStringList{QStringLiteral("abc")} << QStringLiteral("0") << Device_Add::Accepted;
        // Neither text is a number, and the range result is what comes back.
        QTest::newRow("range comes before the duplicate test")
            << QStringList{QStringLiteral("x")} << QStringLiteral("y") << Device_Add::Out_Of_Range;
    }

    void device_add()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, text);
        QFETCH(Device_Add, expected);
        QCOMPARE(Check_Device_Add(entries, text), expected);
    }

    // The %s in the question is replaced once with the ID exactly as given. An ID that itself
    // holds %s is not expanded again, and a question without %s comes back unchanged.
    void removal_question_puts_the_id_in_once()
    {
        const QString question = QStringLiteral("Are you sure to cancel the ID Device %s?");
        QCOMPARE(Device_Removal_Question(question, QStringLiteral("12")),
                 QStringLiteral("Are you sure to cancel the ID Device 12?"));
        // An entry from the file is put in as it stands, and only once.
        QCOMPARE(Device_Removal_Question(question, QStringLiteral("%s")),
                 QStringLiteral("Are you sure to cancel the ID Device %s?"));
        QCOMPARE(Device_Removal_Question(QStringLiteral("Remove?"), QStringLiteral("12")), QStringLiteral("Remove?"));
    }

    // The "." key runs IP1–4, then mask, then gateway, then DNS. Primary DNS continues into
    // secondary DNS. An empty string ends a chain, and fields outside any chain, such as the add
    // field, get an empty string too.
    void dot_key_successor_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("next");
        QTest::newRow("IP1") << QStringLiteral("E_Ethernet_IP1") << QStringLiteral("E_Ethernet_IP2");
        QTest::newRow("IP4 to mask") << QStringLiteral("E_Ethernet_IP4") << QStringLiteral("E_Ethernet_SM1");
        QTest::newRow("mask to gateway") << QStringLiteral("E_Ethernet_SM4") << QStringLiteral("E_Ethernet_GAT1");
        QTest::newRow("gateway to DNS") << QStringLiteral("E_Ethernet_GAT4") << QStringLiteral("E_Ethernet_DNS1");
        QTest::newRow("DNS4 ends") << QStringLiteral("E_Ethernet_DNS4") << QString();
        QTest::newRow("primary to secondary")
            << QStringLiteral("E_EthConn_Pri_DNS_IP4") << QStringLiteral("E_EthConn_Sec_DNS_IP1");
        QTest::newRow("secondary ends") << QStringLiteral("E_EthConn_Sec_DNS_IP4") << QString();
        QTest::newRow("add field") << QStringLiteral("E_Slave0_Add_Dev") << QString();
    }

    void dot_key_successor()
    {
        QFETCH(QString, field);
        QFETCH(QString, next);
        QCOMPARE(Dot_Key_Successor(field), next);
    }

    void device_name_data()
    {
        QTest::addColumn<QString>("name");
        // True means the name holds a character outside ASCII letters and digits. An empty name
        // counts as having none.
        QTest::addColumn<bool>("has_bad_character");
        QTest::newRow("letters and digits") << QStringLiteral("Conv58302a") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("hyphen") << QStringLiteral("conv-1") << true;
        QTest::newRow("dot") << QStringLiteral("conv.1") << true;
        QTest::newRow("blank") << QStringLiteral("a b") << true;
        QTest::newRow("non-ASCII letter") << QStringLiteral("caf\u00e9") << true;
    }

    void device_name()
    {
        QFETCH(QString, name);
        QFETCH(bool, has_bad_character);
        QCOMPARE(Check_Device_Name(name), has_bad_character);
    }
};

// Only rule functions are called and no window is created, so a core application with no GUI is
// enough.
QTEST_GUILESS_MAIN(Test_ParGen_Rules)
#include "test_pargen_rules.moc"
