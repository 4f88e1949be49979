// Settings that keep every confirmation rule but look wrong: what is found and how it is worded.
#include "language/ULanguage.h"
#include "settings/ParGenPlausibility.h"

#include <QTest>

// Registers TParGen_Values with Qt's meta-type system so that findings_data can use it as a column
// type.
Q_DECLARE_METATYPE(TParGen_Values)

namespace {

// Gives a short label to each kind so that the expected tables can be written as plain strings.
// The "?" after the switch covers any value outside the listed enumerators.
const char* Kind_Name(Plausibility kind)
{
    switch (kind) {
    case Plausibility::Address_Unspecified:
        return "unspecified";
    case Plausibility::Address_Broadcast:
        return "broadcast";
    case Plausibility::Address_Loopback:
        return "loopback";
    case Plausibility::Address_Multicast:
        return "multicast";
    case Plausibility::Address_Reserved:
        return "reserved";
    case Plausibility::Mask_Not_Contiguous:
        return "mask not contiguous";
    case Plausibility::Mask_Zero:
        return "mask zero";
    case Plausibility::Address_Is_Subnet_Network:
        return "subnet network";
    case Plausibility::Address_Is_Subnet_Broadcast:
        return "subnet broadcast";
    case Plausibility::Gateway_Outside_Subnet:
        return "gateway outside";
    case Plausibility::Gateway_Is_Address:
        return "gateway is address";
    case Plausibility::No_Device_Ids:
        return "no IDs";
    case Plausibility::Ids_In_Both_Lists:
        return "IDs in both";
    }
    return "?";
}

// "kind value subnet", trimmed, so a table row reads like the finding.
QStringList Described(const QList<Plausibility_Finding>& findings)
{
    QStringList lines;
    for (const Plausibility_Finding& f : findings) {
        // trimmed() removes the blanks left by an empty value or subnet. For example, "no IDs"
        // with both fields empty would be "no IDs  " and becomes "no IDs".
        lines.append((QString::fromLatin1(Kind_Name(f.kind)) + u' ' + f.value + u' ' + f.subnet).trimmed());
    }
    return lines;
}

std::array<QString, 4> Octets(const char* dotted)
{
    // QStringList::value gives an empty string for a part that does not exist, so "127.0.0." gives
    // an empty fourth octet and a string with fewer than four parts is filled with empty octets.
    const QStringList parts = QString::fromLatin1(dotted).split(u'.');
    return {parts.value(0), parts.value(1), parts.value(2), parts.value(3)};
}

// A type 1 device at address/mask with one device ID, so that only what a row changes is found.
TParGen_Values Ethernet(const char* address, const char* mask = "255.255.255.0")
{
    // The values start from the defaults used when no file exists, which the file tests show to be
    // device type 1. One ID in the port 1 list keeps "no IDs" from appearing in rows that are
    // about the address.
    TParGen_Values v = ParGen_Defaults_Without_File();
    v.Ethernet_IP = Octets(address);
    v.Ethernet_SM = Octets(mask);
    v.Port_1_Devices = {QStringLiteral("1")};
    return v;
}

TParGen_Values With_Gateway(TParGen_Values v, const char* gateway, bool in_use = true)
{
    v.Ethernet_GAT = Octets(gateway);
    // The gateway is marked as in use by default because the gateway checks only run while it is
    // in use.
    v.Ethernet_EN_GAT = in_use;
    return v;
}

TParGen_Values With_Lists(TParGen_Values v, const QStringList& port_1, const QStringList& port_0)
{
    v.Port_1_Devices = port_1;
    v.Port_0_Devices = port_0;
    return v;
}

} // namespace

class Test_ParGen_Plausibility : public QObject
{
    Q_OBJECT

private slots:
    void findings_data()
    {
        QTest::addColumn<TParGen_Values>("values");
        QTest::addColumn<QStringList>("findings");
        const QStringList none;

        // This is the baseline: a host address in a /24 with one ID gives no finding at all.
        QTest::newRow("defaults with one ID") << Ethernet("192.168.0.10") << none;
        // Both device lists are empty in these defaults, so "no IDs" is the only finding.
        QTest::newRow("defaults without a file: no ID at all")
            << ParGen_Defaults_Without_File() << QStringList{"no IDs"};

        // The address itself.
        QTest::newRow("0.0.0.0") << Ethernet("0.0.0.0") << QStringList{"unspecified 0.0.0.0"};
        QTest::newRow("255.255.255.255") << Ethernet("255.255.255.255") << QStringList{"broadcast 255.255.255.255"};
        QTest::newRow("127.0.0.1") << Ethernet("127.0.0.1") << QStringList{"loopback 127.0.0.1"};
        // Every 127.x.x.x address is loopback, while the neighbouring 126 and 128 blocks give no
        // finding.
        QTest::newRow("127.255.3.4") << Ethernet("127.255.3.4") << QStringList{"loopback 127.255.3.4"};
        QTest::newRow("126.1.1.1 is fine") << Ethernet("126.1.1.1") << none;
        QTest::newRow("128.1.1.1 is fine") << Ethernet("128.1.1.1") << none;
        QTest::newRow("223.1.1.1 is fine") << Ethernet("223.1.1.1") << none;
        QTest::newRow("224.0.0.1") << Ethernet("224.0.0.1") << QStringList{"multicast 224.0.0.1"};
        QTest::newRow("239.255.255.250") << Ethernet("239.255.255.250") << QStringList{"multicast 239.255.255.250"};
        QTest::newRow("240.0.0.1") << Ethernet("240.0.0.1") << QStringList{"reserved 240.0.0.1"};
        QTest::newRow("255.255.255.1") << Ethernet("255.255.255.1") << QStringList{"reserved 255.255.255.1"};
        QTest::newRow("octets as typed are named as numbers")
            << Ethernet("127.000.0.01") << QStringList{"loopback 127.0.0.1"};

        // The mask.
        QTest::newRow("mask 255.0.255.0")
            << Ethernet("10.1.2.3", "255.0.255.0") << QStringList{"mask not contiguous 255.0.255.0"};
        QTest::newRow("mask 255.255.255.1")
            << Ethernet("10.1.2.3", "255.255.255.1") << QStringList{"mask not contiguous 255.255.255.1"};
        QTest::newRow("mask 0.0.0.0") << Ethernet("10.1.2.3", "0.0.0.0") << QStringList{"mask zero 0.0.0.0"};
        QTest::newRow("mask /1") << Ethernet("10.1.2.3", "128.0.0.0") << none;
        QTest::newRow("mask /32") << Ethernet("10.1.2.3", "255.255.255.255") << none;

        // Network and broadcast address of the subnet.
        QTest::newRow("network of a /24")
            << Ethernet("192.168.0.0") << QStringList{"subnet network 192.168.0.0 192.168.0.0/24"};
        QTest::newRow("broadcast of a /24")
            << Ethernet("192.168.0.255") << QStringList{"subnet broadcast 192.168.0.255 192.168.0.0/24"};
        QTest::newRow("broadcast of a /30")
            << Ethernet("10.0.0.7", "255.255.255.252") << QStringList{"subnet broadcast 10.0.0.7 10.0.0.4/30"};
        QTest::newRow("host of a /30") << Ethernet("10.0.0.6", "255.255.255.252") << none;
        QTest::newRow("network of a /16, .255 in the middle") << Ethernet("172.16.255.0", "255.255.0.0") << none;
        // A /31 or /32 has no network or broadcast address to warn about, so both of its ends are
        // treated as hosts.
        QTest::newRow("both ends of a /31 are hosts") << Ethernet("10.0.0.0", "255.255.255.254") << none;
        QTest::newRow("a /32 is one host") << Ethernet("10.0.0.255", "255.255.255.255") << none;
        QTest::newRow("no subnet from a mask that is no mask")
            << Ethernet("192.168.0.0", "255.0.0.255") << QStringList{"mask not contiguous 255.0.0.255"};
        QTest::newRow("an unusable address is told once")
            << Ethernet("0.0.0.0", "255.0.0.0") << QStringList{"unspecified 0.0.0.0"};

        // The gateway, only while it is in use.
        QTest::newRow("gateway in the subnet") << With_Gateway(Ethernet("192.168.0.10"), "192.168.0.1") << none;
        QTest::newRow("gateway outside, in use") << With_Gateway(Ethernet("192.168.0.10"), "192.168.1.1")
                                                 << QStringList{"gateway outside 192.168.1.1 192.168.0.0/24"};
        QTest::newRow("gateway outside, not in use")
            << With_Gateway(Ethernet("192.168.0.10"), "10.0.0.1", false) << none;
        QTest::newRow("gateway is the address")
            << With_Gateway(Ethernet("192.168.0.10"), "192.168.0.10") << QStringList{"gateway is address 192.168.0.10"};
        // An octet of 300 produces no finding here, because range errors are left to the
        // confirmation rules.
        QTest::newRow("gateway octets out of range are the rules' business")
            << With_Gateway(Ethernet("192.168.0.10"), "300.1.1.1") << none;
        QTest::newRow("no subnet, so no judgement on the gateway")
            << With_Gateway(Ethernet("192.168.0.10", "255.0.255.0"), "10.0.0.1")
            << QStringList{"mask not contiguous 255.0.255.0"};

        // Only a device with an Ethernet port, and only octets in range.
        TParGen_Values v = With_Gateway(Ethernet("0.0.0.0", "255.0.255.0"), "0.0.0.0");
        v.Device_Type_Type = 0;
        QTest::newRow("type 0 has no Ethernet port") << v << none;
        v.Device_Type_Type = 3;
        QTest::newRow("a type outside the list neither") << v << none;
        v.Device_Type_Type = 2;
        // There is no "gateway outside" finding for type 2, because the broken mask gives no
        // subnet to compare the gateway against.
        QTest::newRow("type 2 has one") << v
                                        << QStringList{"unspecified 0.0.0.0", "mask not contiguous 255.0.255.0",
                                                       "gateway is address 0.0.0.0"};
        // An octet out of range, or an empty octet, stops every address finding, even the loopback
        // finding for 127.
        QTest::newRow("an address octet out of range") << Ethernet("127.0.0.256") << none;
        QTest::newRow("an empty address octet") << Ethernet("127.0.0.") << none;

        // The ID lists, on every device type.
        v = With_Lists(ParGen_Defaults_For_Missing_Elements(), {}, {});
        QTest::newRow("type 0, both lists empty") << v << QStringList{"no IDs"};
        QTest::newRow("one list is enough") << With_Lists(v, {}, {"3"}) << none;
        // IDs are compared by their value, so "7" matches "007". They are listed as numbers in
        // ascending order and joined by ", ". 100 comes after 12, which a text sort would not
        // give.
        QTest::newRow("IDs in both lists, by value, ascending")
            << With_Lists(v, {"5", "100", "7", "12"}, {"12", "007", "9", "100"})
            << QStringList{"IDs in both 7, 12, 100"};
        // "abc" is in both lists but does not parse as a number, so it counts as a match for
        // nothing.
        QTest::newRow("entries that are no number match nothing") << With_Lists(v, {"abc", "1"}, {"abc", "2"}) << none;

        // Everything at once, in a fixed order.
        v = With_Lists(With_Gateway(Ethernet("192.168.0.255"), "10.0.0.1"), {}, {});
        QTest::newRow("several findings") << v
                                          << QStringList{"subnet broadcast 192.168.0.255 192.168.0.0/24",
                                                         "gateway outside 10.0.0.1 192.168.0.0/24", "no IDs"};
    }

    void findings()
    {
        QFETCH(TParGen_Values, values);
        QFETCH(QStringList, findings);
        QCOMPARE(Described(Plausibility_Findings(values)), findings);
    }

    void one_question_lists_every_finding()
    {
        // Only the default texts are loaded, so the wording expected below is the built-in
        // English.
        TText_Table texts;
        Load_Default_Texts(texts);
        const QList<Plausibility_Finding> findings = {
            {Plausibility::Address_Is_Subnet_Network, QStringLiteral("10.0.0.0"), QStringLiteral("10.0.0.0/8")},
            {Plausibility::Gateway_Is_Address, QStringLiteral("10.0.0.0")},
            {Plausibility::Ids_In_Both_Lists, QStringLiteral("4, 9")},
        };
        // The question is the heading, a blank line, one bullet line per finding, another blank
        // line and then the final question.
        QCOMPARE(Plausibility_Question(findings, texts),
                 QStringLiteral("These settings are accepted, but they look wrong:\n\n"
                                "\u2022 The IP address 10.0.0.0 is the network address of its subnet 10.0.0.0/8.\n"
                                "\u2022 The gateway 10.0.0.0 is the device's own IP address.\n"
                                "\u2022 These device IDs are in the lists of both slave ports: 4, 9.\n\n"
                                "Save anyway?"));
    }

    // The shipped translations keep the placeholders, and the lines follow the language.
    void lines_in_a_translation_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("last_line");
        QTest::newRow("English") << "English"
                                 << "The gateway 10.1.1.1 lies outside the device's subnet 10.0.0.0/24."
                                 << "Save anyway?";
        QTest::newRow("Deutsch") << "Deutsch"
                                 << "Das Gateway 10.1.1.1 liegt außerhalb des Subnetzes 10.0.0.0/24 des Geräts."
                                 << "Trotzdem speichern?";
        QTest::newRow("Italiano") << "Italiano"
                                  << "Il gateway 10.1.1.1 è fuori dalla sottorete 10.0.0.0/24 del dispositivo."
                                  << "Salvare comunque?";
    }

    void lines_in_a_translation()
    {
        QFETCH(QString, language);
        QFETCH(QString, line);
        QFETCH(QString, last_line);
        TText_Table texts;
        Load_Default_Texts(texts);
        // The default texts are loaded first and the language file is applied on top of them. A
        // load that fails would leave the texts in English and make the comparison meaningless.
        QVERIFY(Load_Language_File(QStringLiteral(SW58302_SOURCE_DIR "/languages/") + language + ".lng", texts).ok());
        const Plausibility_Finding finding{Plausibility::Gateway_Outside_Subnet, QStringLiteral("10.1.1.1"),
                                           QStringLiteral("10.0.0.0/24")};
        QCOMPARE(Plausibility_Line(finding, texts), line);
        // The question ends with a newline followed by the translated last line, so the closing
        // question also follows the language.
        QVERIFY(Plausibility_Question({finding}, texts).endsWith(u'\n' + last_line));
    }
};

QTEST_GUILESS_MAIN(Test_ParGen_Plausibility)
#include "test_pargen_plausibility.moc"
