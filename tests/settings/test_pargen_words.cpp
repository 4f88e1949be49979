// The rows of the field list: each field has a place of its own in the record, and the settings
// in words (the tool's English words and the translated words of the report) tell every field.
#include "ParGenSamples.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"
#include "settings/ParGenWords.h"

#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(TParGen_Values)

namespace {

// Every value differs from its default and from the other ports' values.
TParGen_Values Type_2_Values()
{
    TParGen_Values v = Fixture_Values();
    // Octet 2 of the mask becomes 254, which the expected rows show as 255.254.0.0.
    v.Ethernet_SM[1] = QStringLiteral("254");
    return v;
}

// Type 1 with the master on RS485 and lists outside their items.
TParGen_Values Type_1_Odd_Values()
{
    // Built from the type 2 values, so every other field keeps its distinct value. A baud rate of
    // 8, a parity of 3 and stop bits of -1 are outside their lists. English shows them as "(index
    // 8, not in the list)" and the translated words as "Unknown value (8)". With the gateway flag
    // cleared, the gateway line reads "not used".
    TParGen_Values v = Type_2_Values();
    v.Device_Type_Type = 1;
    v.Port_Master_Baud = 8;
    v.Port_0_Par = 3;
    v.Port_1_StopBits = -1;
    v.Ethernet_EN_GAT = false;
    return v;
}

// Each line becomes "group|caption|value", with "|note" added when a note is set. The
// multi-argument arg fills %2, %3 and %4 in one pass, so a caption containing "%3" is not filled a
// second time.
QStringList Rendered(const QList<TParGen_Line>& lines)
{
    QStringList out;
    for (const TParGen_Line& line : lines) {
        out << QStringLiteral("%1|%2|%3%4")
                   .arg(static_cast<int>(line.group))
                   .arg(line.caption, line.value, line.note ? QStringLiteral("|") + *line.note : QString());
    }
    return out;
}

TText_Table English_Table()
{
    // The translated words in these tests come from the default texts loaded here. That is why the
    // translated rows expect these English texts.
    TText_Table texts;
    Load_Default_Texts(texts);
    return texts;
}

// A value for field that differs from the one values holds.
void Change(TParGen_Values& values, ParGen_Field field)
{
    // ParGen_Slot gives a pointer into values of the member behind the field, and the field's kind
    // picks which pointer is used. An index flips between 0 and 1, so an 8 becomes 0. A text gains
    // a "9", an ID list gains "77" and a flag is negated, so the result always differs from the
    // input, which the test checks.
    const auto slot = ParGen_Slot(values, field);
    switch (Field_Info(field).kind) {
    case ParGen_Kind::List_Index:
        *slot.index = *slot.index == 0 ? 1 : 0;
        break;
    case ParGen_Kind::Text:
        *slot.text += QStringLiteral("9");
        break;
    case ParGen_Kind::Device_List:
        slot.list->append(QStringLiteral("77"));
        break;
    case ParGen_Kind::Flag:
        *slot.flag = !*slot.flag;
        break;
    }
}

} // namespace

class Test_ParGen_Words : public QObject
{
    Q_OBJECT

private slots:
    // Changing one field through its slot changes its own element in the written file and no
    // other: no two rows share a member, and each row writes under its own name.
    void every_field_has_a_place_of_its_own()
    {
        const TParGen_Values base = Type_2_Values();
        TParGen_Raw base_raw;
        // The unchanged values are written and read back once, as the raw elements that every
        // changed file is compared with.
        QVERIFY(Read_ParGen_Raw_Bytes(ParGen_Xml_Bytes(base), base_raw).ok());
        for (const ParGen_Field_Info& info : ParGen_Fields()) {
            TParGen_Values changed = base;
            Change(changed, info.field);
            QVERIFY2(changed != base, info.element);
            TParGen_Raw raw;
            QVERIFY(Read_ParGen_Raw_Bytes(ParGen_Xml_Bytes(changed), raw).ok());
            for (const ParGen_Field_Info& other : ParGen_Fields()) {
                // Both the text and the list are compared, so a field counts as unchanged only if
                // neither form of its element moved, whichever kind it is.
                const bool same = raw.Text(other.field) == base_raw.Text(other.field)
                                  && raw.List(other.field) == base_raw.List(other.field);
                // Only the changed field may differ. If two fields shared a member or an element,
                // the other one would also differ. If a field were not written at all, its own
                // element would stay the same, and either case fails here.
                QVERIFY2(same == (other.field != info.field),
                         qPrintable(QStringLiteral("%1 changed, %2 %3")
                                        .arg(QLatin1String(info.element), QLatin1String(other.element),
                                             same ? QStringLiteral("did not change") : QStringLiteral("changed"))));
            }
            // Reading the raw elements back must restore exactly the changed values, so writing
            // and reading agree for every field.
            QCOMPARE(ParGen_Values_From_Raw(raw), changed);
        }
    }

    void words_data()
    {
        QTest::addColumn<TParGen_Values>("values");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("expected");
        // Groups: 0 device, 1 master port, 2 slave port 0, 3 slave port 1, 4 Ethernet.
        QTest::newRow("English, type 2") << Type_2_Values() << true
                                         << QStringList{
                                                "0|Device type|2 With Ethernet Port (3xRS485)",
                                                "1|Master port|RS485 0, 19200 baud, parity NONE, 2 Stop Bits",
                                                "1|Master time-out|0500 ms",
                                                "2|Slave port 0|115200 baud, parity ODD, 2 Stop Bits",
                                                "2|Slave port 0 IDs|(none)",
                                                "3|Slave port 1|9600 baud, parity EVEN, 1 Stop Bits",
                                                "3|Slave port 1 IDs|5, 007, 250",
                                                "4|Ethernet address|10.1.2.3",
                                                "4|Ethernet mask|255.254.0.0",
                                                "4|Ethernet gateway|10.1.2.254|used",
                                            };
        QTest::newRow("English, type 1, odd lists")
            << Type_1_Odd_Values() << true
            << QStringList{
                   "0|Device type|1 With Ethernet Port (1xRS232, 2xRS485)",
                   "1|Master port|RS485 0, (index 8, not in the list) baud, parity NONE, 2 Stop Bits",
                   "1|Master time-out|0500 ms",
                   "2|Slave port 0|115200 baud, parity (index 3, not in the list), 2 Stop Bits",
                   "2|Slave port 0 IDs|(none)",
                   "3|Slave port 1|9600 baud, parity EVEN, (index -1, not in the list)",
                   "3|Slave port 1 IDs|5, 007, 250",
                   "4|Ethernet address|10.1.2.3",
                   "4|Ethernet mask|255.254.0.0",
                   "4|Ethernet gateway|10.1.2.254|not used",
               };
        QTest::newRow("translated, type 2") << Type_2_Values() << false
                                            << QStringList{
                                                   "0|Device type|With Ethernet port (3 x RS485)",
                                                   "1|Interface|RS485 0",
                                                   "1|Baud rate|19200 bit/s",
                                                   "1|Parity|no parity",
                                                   "1|Stop bits|two stop bits",
                                                   "1|Time-out|0500 ms",
                                                   "2|Interface|RS485 1",
                                                   "2|Baud rate|115200 bit/s",
                                                   "2|Parity|odd parity",
                                                   "2|Stop bits|two stop bits",
                                                   "2|Device IDs|no devices",
                                                   "3|Interface|RS485 2",
                                                   "3|Baud rate|9600 bit/s",
                                                   "3|Parity|even parity",
                                                   "3|Stop bits|one stop bit",
                                                   "3|Device IDs|5, 007, 250",
                                                   "4|IP address|10.1.2.3",
                                                   "4|Subnet mask|255.254.0.0",
                                                   "4|Default gateway|10.1.2.254|used",
                                               };
        QTest::newRow("translated, type 1, odd lists") << Type_1_Odd_Values() << false
                                                       << QStringList{
                                                              "0|Device type|With Ethernet port (1 x RS232, 2 x RS485)",
                                                              "1|Interface|RS485 0",
                                                              "1|Baud rate|Unknown value (8)",
                                                              "1|Parity|no parity",
                                                              "1|Stop bits|two stop bits",
                                                              "1|Time-out|0500 ms",
                                                              "2|Interface|RS232",
                                                              "2|Baud rate|115200 bit/s",
                                                              "2|Parity|Unknown value (3)",
                                                              "2|Stop bits|two stop bits",
                                                              "2|Device IDs|no devices",
                                                              "3|Interface|RS485 1",
                                                              "3|Baud rate|9600 bit/s",
                                                              "3|Parity|even parity",
                                                              "3|Stop bits|Unknown value (-1)",
                                                              "3|Device IDs|5, 007, 250",
                                                              "4|IP address|10.1.2.3",
                                                              "4|Subnet mask|255.254.0.0",
                                                              "4|Default gateway|10.1.2.254|not used",
                                                          };
    }

    void words()
    {
        QFETCH(TParGen_Values, values);
        QFETCH(bool, english);
        QFETCH(QStringList, expected);
        const TText_Table texts = English_Table();
        // Both sets are built from the same table, although only ParGen_Words is given it.
        QCOMPARE(Rendered(english ? ParGen_English_Words(values) : ParGen_Words(values, texts)), expected);
    }

    // Whatever field changes, some line of each set of words tells it; and within a part no two
    // lines share a caption, so no row has lost its caption to a neighbour's.
    void every_field_is_told_in_both_words()
    {
        const TText_Table texts = English_Table();
        // The odd type 1 values serve as the base, so a change is also noticed when a list index
        // starts outside its list.
        const TParGen_Values base = Type_1_Odd_Values();
        const QStringList english = Rendered(ParGen_English_Words(base));
        const QStringList translated = Rendered(ParGen_Words(base, texts));
        for (const QList<TParGen_Line>& lines : {ParGen_English_Words(base), ParGen_Words(base, texts)}) {
            QSet<QString> captions;
            for (const TParGen_Line& line : lines) {
                QVERIFY(!line.caption.trimmed().isEmpty());
                // Captions such as "Interface" repeat across ports in the translated words, so
                // uniqueness is checked per group by putting the group number in front.
                const QString key = QString::number(static_cast<int>(line.group)) + u'|' + line.caption;
                QVERIFY2(!captions.contains(key), qPrintable(key));
                captions.insert(key);
            }
        }
        // A field that no line showed would leave both renderings unchanged, and its element name
        // is reported.
        for (const ParGen_Field_Info& info : ParGen_Fields()) {
            TParGen_Values changed = base;
            Change(changed, info.field);
            QVERIFY2(Rendered(ParGen_English_Words(changed)) != english, info.element);
            QVERIFY2(Rendered(ParGen_Words(changed, texts)) != translated, info.element);
        }
    }
};

QTEST_GUILESS_MAIN(Test_ParGen_Words)
#include "test_pargen_words.moc"
