/*
 * Tests the language-file checker and the loader against fixture files, inline byte strings and
 * the shipped language folder. Describe turns a check result into "line kind index" rows.
 * Reported_Entries and Loaded_Entries set what the checker claims a file sets beside what the
 * loader really changes in a table of English defaults, so both sides can be compared. Other slots
 * check the list of entries that windows read, the windows' text tables, table-text escaping, each
 * shipped .lng file with its 48x48 flag bitmap, and the copy of the folder made by the build. init
 * reloads the English defaults before every test function and data row.
 */
#include "language/DefaultTexts.h"
#include "language/LanguageCheck.h"
#include "language/ULanguage.h"
#include "language/WindowEntries.h"
#include "state/RunTexts.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QStringEncoder>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// Both folders come from compile-time macros, so the tests read the files in place and need no
// copy beside the binary.
const QString kFixtures = QStringLiteral(SW58302_FIXTURES "/language_files");
const QString kShipped = QStringLiteral(SW58302_LANGUAGES_DIR);

// Only joins the name onto the fixture folder; a missing fixture shows up later, when Read_File
// returns its bytes.
QString Fixture(const QString& name)
{
    return QDir(kFixtures).filePath(name);
}

// The expected rows in the data tables use these exact enumerator names. A new Kind needs its own
// case here, or its findings print as "?" and no expected row can match them.
QString Kind_Name(Language_Finding::Kind kind)
{
    using Kind = Language_Finding::Kind;
    switch (kind) {
    case Kind::Sets:
        return "Sets";
    case Kind::Misread_Separator:
        return "Misread_Separator";
    case Kind::Out_Of_Range:
        return "Out_Of_Range";
    case Kind::Empty_Text:
        return "Empty_Text";
    case Kind::Remark_Only:
        return "Remark_Only";
    case Kind::No_Equals:
        return "No_Equals";
    case Kind::No_Index:
        return "No_Index";
    case Kind::Bad_Index:
        return "Bad_Index";
    case Kind::Lower_Case_Str:
        return "Lower_Case_Str";
    case Kind::Set_Again:
        return "Set_Again";
    case Kind::Lost_Blank:
        return "Lost_Blank";
    case Kind::Placeholder:
        return "Placeholder";
    case Kind::Text_After_Pilcrow:
        return "Text_After_Pilcrow";
    case Kind::Encoding:
        return "Encoding";
    case Kind::Language_Code:
        return "Language_Code";
    }
    return "?";
}

// "line kind index" for each finding, e.g. "3 Misread_Separator 1".
QStringList Describe(const Language_Check_Result& result)
{
    QStringList rows;
    for (const Language_Finding& finding : result.findings) {
        // Rows keep the checker's order of findings, so every expected list must follow that
        // order. Extra findings for a line come after its Sets row, and file-wide findings sit
        // wherever the checker puts them.
        rows.append(QStringLiteral("%1 %2 %3").arg(finding.line).arg(Kind_Name(finding.kind)).arg(finding.index));
    }
    return rows;
}

// The entries a file sets, with their texts, as the loader leaves them in the table.
QHash<int, QString> Loaded_Entries(const QByteArray& bytes)
{
    // The table is filled with defaults and the texts are saved before loading, so only entries
    // whose text differs afterwards count as set. An entry set to exactly its English default
    // therefore does not appear here. Texts in the test data must differ from the defaults to be
    // seen.
    TText_Table table;
    Load_Default_Texts(table);
    QStringList before;
    for (int index = 0; index < TText_Table::Size; ++index) {
        before.append(table[index]);
    }
    // The bytes are loaded into this local table, the one whose texts were saved above.
    Load_Language_Bytes(bytes, table);
    QHash<int, QString> changed;
    for (int index = 0; index < TText_Table::Size; ++index) {
        if (table[index] != before[index]) {
            changed.insert(index, table[index]);
        }
    }
    return changed;
}

// The entries the checker says the file sets, the last line for an entry winning.
QHash<int, QString> Reported_Entries(const Language_Check_Result& result)
{
    QHash<int, QString> set;
    for (const Language_Finding& finding : result.findings) {
        if (finding.kind == Language_Finding::Kind::Sets || finding.kind == Language_Finding::Kind::Misread_Separator) {
            set.insert(finding.index, finding.text);
        }
    }
    return set;
}

// These five names give the shipped .lng and .bmp file names and the data row tags. The names with
// non-ASCII letters are written as UTF-8 bytes.
const QStringList kShippedLanguages = {
    QStringLiteral("English"),
    QStringLiteral("Italiano"),
    QStringLiteral("Deutsch"),
    QString::fromUtf8("Fran\xC3\xA7"
                      "ais"),
    QString::fromUtf8("Espa\xC3\xB1ol"),
};

} // namespace

class Test_Language_Files : public QObject
{
    Q_OBJECT

private slots:
    // Every test function and every data row starts from the English table, so a language loaded
    // by one shipped_file row cannot leak into the next.
    void init() { Load_Default_Texts(); }

    // Which entries the windows read is checked against the real windows by the shell tests;
    // here the list itself must be usable by the checker.
    void entries_read_by_windows()
    {
        const QList<int>& entries = Entries_Read_By_Windows();
        QVERIFY(!entries.isEmpty());
        // adjacent_find with greater_equal stops at the first neighbouring pair where a >= b.
        // Reaching the end therefore means the list rises strictly: it is sorted and has no
        // duplicates. For example, {3, 3} or {5, 4} would be found.
        QVERIFY(std::adjacent_find(entries.begin(), entries.end(), std::greater_equal<int>()) == entries.end());
        QVERIFY(entries.front() >= 0);
        QVERIFY(entries.back() < TText_Table::Size);
        // Is_Read_By_Window must agree with the list for every index in the table, not just for
        // the listed ones.
        for (int index = 0; index < TText_Table::Size; ++index) {
            QCOMPARE(Is_Read_By_Window(index), entries.contains(index));
        }
        // Every entry a window reads holds an English default, never the blank filler.
        for (const int index : entries) {
            QVERIFY2(Text_Table()[index] != QLatin1String(" "), qPrintable(QString::number(index)));
        }
    }

    // The list is gathered from the windows' tables. Translators and the shipped files know it as
    // it stands here: a row dropped from a table, or an entry added to one, changes what lang-check
    // asks for, so such a change must show up here first.
    void entries_read_by_windows_are_the_known_list()
    {
        // Each pair is an inclusive range. For example, {22, 24} gives 22, 23 and 24, and {26, 26}
        // gives 26 alone.
        const QList<QPair<int, int>> known = {
            {0, 20},      {22, 24},     {26, 26},     {60, 63},     {100, 110},   {200, 229},   {231, 258},
            {300, 321},   {400, 472},   {474, 509},   {516, 540},   {600, 614},   {630, 697},   {700, 771},
            {1000, 1003}, {1006, 1007}, {1009, 1024}, {1027, 1027}, {1029, 1037}, {1040, 1042}, {1047, 1052},
            {1055, 1066}, {1070, 1090}, {1106, 1119}, {1120, 1134}, {1140, 1157}, {1199, 1199},
        };
        QList<int> expected;
        for (const auto& [first, last] : known) {
            for (int index = first; index <= last; ++index) {
                expected.append(index);
            }
        }
        // Adding up the range lengths gives 531. A range mistyped above changes this count before
        // the list comparison is reached.
        QCOMPARE(expected.size(), 531);
        QCOMPARE(Entries_Read_By_Windows(), expected);
    }

    // Each window's table puts each entry in one place, and every row names a control (only the
    // window's title has none).
    void window_tables_are_well_formed()
    {
        for (const Window_Entries* window : All_Window_Entries()) {
            // The set is made anew for each window. An entry may appear in two windows, but not
            // twice within one.
            QSet<int> entries;
            for (const Text_Assignment& row : window->set_lang) {
                const QString where = QStringLiteral("%1: entry %2").arg(QLatin1String(window->window)).arg(row.entry);
                QVERIFY2(!entries.contains(row.entry), qPrintable(where));
                entries.insert(row.entry);
                QVERIFY2(row.entry >= 0 && row.entry < TText_Table::Size, qPrintable(where));
                // This is checked inside the row loop, so it only applies to windows that have at
                // least one row.
                QCOMPARE_NE(QByteArray(window->window), QByteArray());
                // A row has an empty control name exactly when it sets the title.
                QCOMPARE(QByteArray(row.control).isEmpty(), row.property == Text_Property::Title);
            }
            // Run-time ranges are inclusive and may hold a single entry (first == last), but they
            // must stay inside the table.
            for (const Entry_Range& range : window->run_time) {
                QVERIFY(range.first <= range.last);
                QVERIFY(range.first >= 0 && range.last < TText_Table::Size);
            }
        }
    }

    void check_findings_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("status"); // of lang-check: 1 when there is a warning
        QTest::addColumn<QStringList>("findings");
        // 1199 is the last valid index of the 1200-entry table, so 1200 and -1 fall just outside
        // it.
        QTest::newRow("index out of range")
            << "out_of_range.lng" << 1
            << QStringList{"1 Sets 1199", "2 Out_Of_Range 1200", "3 Out_Of_Range -1", "1 Language_Code 1199"};
        QTest::newRow("empty text") << "empty_text.lng" << 1
                                    << QStringList{"1 Empty_Text 12", "2 Empty_Text 13", "0 Language_Code 1199"};
        QTest::newRow("remark only") << "remark_only.lng" << 1
                                     << QStringList{"1 Remark_Only 12", "2 Sets 13", "0 Language_Code 1199"};
        QTest::newRow("no equals") << "no_equals.lng" << 1
                                   << QStringList{"1 No_Equals -1", "2 No_Equals -1", "0 Language_Code 1199"};
        // A line written as STR12=Info loses a digit to the separator and sets entry 1, as the
        // second data table shows.
        QTest::newRow("missing blank before equals")
            << "missing_blank.lng" << 1
            << QStringList{"1 Misread_Separator 1", "2 No_Index -1", "3 Out_Of_Range 1200", "0 Language_Code 1199"};
        QTest::newRow("index not a number")
            << "bad_index.lng" << 1
            << QStringList{"1 Bad_Index -1", "2 No_Index -1", "3 Bad_Index -1", "0 Language_Code 1199"};
        QTest::newRow("lower-case str") << "lower_case.lng" << 1
                                        << QStringList{"1 Lower_Case_Str -1", "2 Lower_Case_Str -1",
                                                       "0 Language_Code 1199"};
        // A second line for the same entry is still reported as Sets, followed by Set_Again on
        // that line.
        QTest::newRow("set again") << "set_again.lng" << 1
                                   << QStringList{"1 Sets 15", "2 Sets 16", "3 Sets 15", "3 Set_Again 15",
                                                  "0 Language_Code 1199"};
        QTest::newRow("joined piece lost its blank")
            << "lost_blank.lng" << 1
            << QStringList{"1 Sets 305", "1 Lost_Blank 305", "2 Sets 306",          "2 Lost_Blank 306",
                           "3 Sets 317", "4 Sets 1199",      "4 Language_Code 1199"};
        QTest::newRow("placeholder") << "placeholder.lng" << 1
                                     << QStringList{"1 Sets 518", "1 Placeholder 518", "2 Sets 521",
                                                    "2 Placeholder 521", "0 Language_Code 1199"};
        QTest::newRow("text after the closing pilcrow")
            << "after_pilcrow.lng" << 1
            << QStringList{"1 Sets 12", "1 Text_After_Pilcrow 12", "2 Sets 13", "0 Language_Code 1199"};
        QTest::newRow("utf-8 without byte-order mark")
            << "utf8_no_bom.lng" << 1 << QStringList{"0 Encoding -1", "1 Sets 15", "0 Language_Code 1199"};
        // An 8-bit file without a BOM raises no Encoding finding and no warning, unlike the UTF-8
        // file above.
        QTest::newRow("8-bit file without byte-order mark")
            << "ansi_no_bom.lng" << 0 << QStringList{"1 Sets 15", "2 Sets 1199"};
        // The first three lines of this fixture produce no findings; only lines that set entries
        // appear.
        QTest::newRow("clean") << "clean.lng" << 0
                               << QStringList{"4 Sets 0",   "5 Sets 15",   "6 Sets 16",  "7 Sets 304", "8 Sets 305",
                                              "9 Sets 306", "10 Sets 518", "11 Sets 12", "12 Sets 21", "13 Sets 1199"};
        // Without a known language code Qt's own buttons stay in English.
        QTest::newRow("unknown language code")
            << "language_code.lng" << 1 << QStringList{"1 Sets 1199", "2 Sets 15", "1 Language_Code 1199"};
    }

    void check_findings()
    {
        QFETCH(QString, fixture);
        QFETCH(int, status);
        QFETCH(QStringList, findings);
        // Read_File supplies the raw bytes, so the checker sees the BOM and the line ends exactly
        // as stored.
        const Language_Check_Result result = Check_Language_Bytes(Read_File(Fixture(fixture)));
        QCOMPARE(Describe(result), findings);
        // Only whether there is any warning is compared, not how many there are.
        QCOMPARE(result.warnings > 0, status != 0);
    }

    // The checker reads each line with the loader's own parse: what it reports as set is exactly
    // what the loader puts into the table, and a line the loader skips is reported as skipped.
    void checker_agrees_with_the_loader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("first_finding"); // kind of the first finding on line 1, "" for none
        // The UTF-8 byte-order mark is placed before most rows, so these rows raise no Encoding
        // finding.
        const QByteArray bom = "\xEF\xBB\xBF";
        const QByteArray pilcrow = "\xC2\xB6";
        QTest::newRow("canonical") << bom + "STR15 = Neu"
                                   << "Sets";
        QTest::newRow("blanks, tab, remark") << bom + "\t  STR 15 = Neu /#/ step 1"
                                             << "Sets";
        QTest::newRow("leading zeros") << bom + "STR0015 = x"
                                       << "Sets";
        QTest::newRow("second equals kept") << bom + "STR12 = a = b"
                                            << "Sets";
        QTest::newRow("pilcrows keep blanks") << bom + "STR305 = " + pilcrow + "Seite " + pilcrow << "Sets";
        QTest::newRow("text after the pilcrow") << bom + "STR12 = " + pilcrow + "a" + pilcrow + " b"
                                                << "Sets";
        // Two pilcrows with nothing between them set an empty text and count as Sets. A bare
        // "STR12 =" is skipped as Empty_Text.
        QTest::newRow("two pilcrows: empty text") << bom + "STR12 = " + pilcrow + pilcrow << "Sets";
        QTest::newRow("no separator loses a digit") << bom + "STR12=Info"
                                                    << "Misread_Separator";
        // With one digit only, the digit lost to the separator leaves no index at all.
        QTest::newRow("no separator, one digit") << bom + "STR5=Info"
                                                 << "No_Index";
        QTest::newRow("no index") << bom + "STR = nothing"
                                  << "No_Index";
        QTest::newRow("not a number") << bom + "STRx = y"
                                      << "Bad_Index";
        QTest::newRow("two numbers") << bom + "STR 1 2 = two"
                                     << "Bad_Index";
        // A leading plus sign is accepted; the entry is 15.
        QTest::newRow("signed index") << bom + "STR+15 = x"
                                      << "Sets";
        QTest::newRow("past the end") << bom + "STR1200 = x"
                                      << "Out_Of_Range";
        QTest::newRow("negative") << bom + "STR-1 = x"
                                  << "Out_Of_Range";
        QTest::newRow("empty text") << bom + "STR12 ="
                                    << "Empty_Text";
        QTest::newRow("blank text") << bom + "STR12 = \t "
                                    << "Empty_Text";
        QTest::newRow("remark only") << bom + "STR12 = /#/ to do"
                                     << "Remark_Only";
        QTest::newRow("no equals") << bom + "STR15 Neu"
                                   << "No_Equals";
        QTest::newRow("lower case") << bom + "str12 = x"
                                    << "Lower_Case_Str";
        QTest::newRow("heading") << bom + "STRINGS OF THE MAIN WINDOW"
                                 << "No_Equals";
        // A line that does not start with STR raises no finding at all, so no line-1 kind is
        // expected.
        QTest::newRow("not a STR line") << bom + "= STR5"
                                        << "";
        QStringEncoder utf16(QStringEncoder::Utf16LE);
        // A little-endian UTF-16 BOM with CRLF line ends. The second line has no separator, so the
        // two sides must also agree on where its misread index lands.
        QTest::newRow("utf-16") << QByteArray("\xFF\xFE") + QByteArray(utf16.encode(u"STR15 = \u00C4\r\nSTR16=x"))
                                << "Sets";
        // No BOM and CR-only line ends. Entry 15 is set twice, so both sides must keep the last
        // text.
        QTest::newRow("8-bit, CR line ends") << QByteArray("STR15 = \xE4\rSTR16 = b\rSTR15 = c") << "Sets";
    }

    void checker_agrees_with_the_loader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, first_finding);
        const Language_Check_Result result = Check_Language_Bytes(bytes);
        // The two maps must match in their keys and their texts. Any line the loader skips is
        // absent from both, and any line it applies is in both.
        QCOMPARE(Reported_Entries(result), Loaded_Entries(bytes));
        QString first;
        for (const Language_Finding& finding : result.findings) {
            if (finding.line == 1) {
                first = Kind_Name(finding.kind);
                break;
            }
        }
        QCOMPARE(first, first_finding);
    }

    // The checker must agree with the loader: every entry it reports as set holds that text.
    void findings_agree_with_the_loader()
    {
        const QString path = Fixture("mixed.lng");
        const Language_Check_Result result = Check_Language_Bytes(Read_File(path));
        // The checker reads the bytes and the loader reads the same path, both into the run's
        // table, which init filled with English.
        Load_Language_File(path);
        QHash<int, QString> last;
        for (const Language_Finding& finding : result.findings) {
            if (finding.kind == Language_Finding::Kind::Sets
                || finding.kind == Language_Finding::Kind::Misread_Separator) {
                // Only the keys matter here: the number of distinct entries reported as set must
                // equal the size of entries_set.
                last.insert(finding.index, finding.message);
            }
        }
        QCOMPARE(last.size(), result.entries_set.size());
        QCOMPARE(Text_Table()[0], QString("Avvio"));
        QCOMPARE(Text_Table()[1], QString("Info"));
        // Entries 12 and 13 are not in entries_set, so they keep the English defaults from init.
        QCOMPARE(Text_Table()[12], QString("Information"));
        QCOMPARE(Text_Table()[20], QString("Imposta"));
        QCOMPARE(Text_Table()[13], QString("Options"));
        QCOMPARE(result.entries_set, (QList<int>{0, 1, 20, 305, 518, 1100}));
    }

    void table_escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        // The expected outputs show the scheme: a backslash doubles, and tab, CR and LF become \t,
        // \r and \n. So a real backslash followed by n, as in the row below, cannot be confused
        // with an escaped newline.
        QTest::newRow("plain") << "Page "
                               << "Page ";
        QTest::newRow("backslash") << "a\\b"
                                   << "a\\\\b";
        QTest::newRow("tab") << "a\tb"
                             << "a\\tb";
        QTest::newRow("cr lf") << "a\r\nb"
                               << "a\\r\\nb";
        QTest::newRow("escape sequence kept apart") << "\\n\n"
                                                    << "\\\\n\\n";
        QTest::newRow("empty") << ""
                               << "";
    }

    void table_escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(Escape_Table_Text(text), escaped);
    }

    void shipped_files_are_the_five_languages()
    {
        QStringList expected;
        for (const QString& name : kShippedLanguages) {
            expected.append(name + ".lng");
        }
        // Both lists are sorted before the comparison, so the order of entryList does not matter.
        // Any extra or missing .lng file still fails.
        QStringList found = QDir(kShipped).entryList({"*.lng"}, QDir::Files);
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
    }

    void shipped_file_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString& name : kShippedLanguages) {
            QTest::newRow(name.toUtf8().constData()) << name;
        }
    }

    void shipped_file()
    {
        QFETCH(QString, language);
        const QString path = QDir(kShipped).filePath(language + ".lng");
        const QByteArray bytes = Read_File(path);
        // Each shipped file must begin with the UTF-8 byte-order mark, which a file without one
        // would draw an Encoding warning for.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));

        // No warning, and exactly the entries that windows read, each set once.
        const Language_Check_Result result = Check_Language_Bytes(bytes);
        QVERIFY2(result.warnings == 0, qPrintable(Describe(result).join(u'\n')));
        QCOMPARE(result.entries_set, Entries_Read_By_Windows());
        QVERIFY(result.left_in_english.isEmpty());
        // entries_set equals the list, and there is one finding per listed entry. So every finding
        // is a Sets, and no entry is set twice.
        QCOMPARE(result.findings.size(), Entries_Read_By_Windows().size());

        // The English table is loaded before this language, so entries the file leaves out can be
        // compared with their English defaults.
        Load_Default_Texts();
        Load_Language_File(path);
        // The table holds 1200 entries, so indices 0 to 1199 are valid, which is why 1200 is
        // Out_Of_Range.
        QCOMPARE(Text_Table().Count(), 1200);
        int same_as_english = 0;
        for (const Default_Text& entry : Default_Texts()) {
            const QString english = QString::fromLatin1(entry.text);
            const QString text = Text_Table()[entry.index];
            // Entries that no window reads must keep their English defaults; a shipped file sets
            // nothing else.
            if (!Is_Read_By_Window(entry.index)) {
                QCOMPARE(text, english);
                continue;
            }
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(QString::number(entry.index)));
            // The comparison adds 1 when the translation matches the English and 0 otherwise.
            same_as_english += text == english;
            // Pieces joined with names and numbers keep their blanks where the English has them.
            // (A translation may add one, as the French " ?" does.)
            QVERIFY2(!english.startsWith(' ') || text.startsWith(' '), qPrintable(QString::number(entry.index)));
            QVERIFY2(!english.endsWith(' ') || text.endsWith(' '), qPrintable(QString::number(entry.index)));
            // Values go where the English has its numbered places; a translation keeps each one.
            for (const QLatin1String place : {QLatin1String("%1"), QLatin1String("%2")}) {
                QVERIFY2(text.count(place) == english.count(place), qPrintable(QString::number(entry.index)));
            }
        }
        // Entries 518 and 521 are the ones the placeholder fixture reports. In every language they
        // must hold exactly one %s.
        QCOMPARE(Text_Table()[518].count("%s"), 1);
        QCOMPARE(Text_Table()[521].count("%s"), 1);
        if (language == "English") {
            // The English file must set every read entry to exactly its default text.
            QCOMPARE(same_as_english, int(Entries_Read_By_Windows().size()));
        } else {
            // Technical terms (OK, Firmware, DNS, Gateway, RS485 ports) may stay; the rest is translated.
            QVERIFY2(same_as_english < 40, qPrintable(QString::number(same_as_english)));
        }
    }

    void shipped_flags_data()
    {
        QTest::addColumn<QString>("picture");
        for (const QString& name : kShippedLanguages) {
            // Each language's flag, plus the default flag shown for a language without one.
            QTest::newRow(name.toUtf8().constData()) << name + ".bmp";
        }
        QTest::newRow("default") << "DefaultFlag.bmp";
    }

    void shipped_flags()
    {
        QFETCH(QString, picture);
        const QString path = QDir(kShipped).filePath(picture);
        const QByteArray bytes = Read_File(path);
        QVERIFY(bytes.startsWith("BM"));
        // A 14-byte file header, a 40-byte info header and 48 x 48 pixels at 3 bytes each, with no
        // palette. A 48-pixel row takes 144 bytes, a multiple of 4, so rows carry no padding: 54 +
        // 6912 = 6966 bytes.
        QCOMPARE(bytes.size(), 14 + 40 + 48 * 48 * 3);
        const QImage image(path, "BMP");
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(48, 48));
        // The lower-left pixel is the dialog's background: a transparent drawing keys on it.
        const QColor background(248, 247, 237);
        // In QImage coordinates y grows downward, so (0, 47) is the bottom-left pixel.
        QCOMPARE(image.pixelColor(0, 47), background);
        // The flag itself never uses that colour, so keying on it leaves the flag whole.
        QCOMPARE(image.pixelColor(24, 24) == background, false);
    }

    void build_copies_the_language_folder()
    {
#ifdef SW58302_BUILT_LANGUAGE_DIR
        // The macro is defined only when the build copies the language folder; without it the test
        // is skipped below.
        const QDir built(QStringLiteral(SW58302_BUILT_LANGUAGE_DIR));
        const QStringList files = QDir(kShipped).entryList({"*.lng", "*.bmp"}, QDir::Files);
        // Five .lng files, five flags and the default flag make 11 files. An extra file in the
        // shipped folder also fails here.
        QCOMPARE(files.size(), 2 * kShippedLanguages.size() + 1);
        for (const QString& file : files) {
            QVERIFY2(built.exists(file), qPrintable(file));
            // The copies must match the shipped files byte for byte.
            QCOMPARE(Read_File(built.filePath(file)), Read_File(QDir(kShipped).filePath(file)));
        }
#else
        QSKIP("the language folder is not part of this build");
#endif
    }
};

// Runs under a core application; the tests make no windows.
QTEST_GUILESS_MAIN(Test_Language_Files)
#include "test_language_files.moc"
