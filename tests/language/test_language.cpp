#include "language/LanguageFile.h"
#include "language/ULanguage.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

class Test_Language : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Language_File(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        if (!Write_File(path, bytes)) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }

private slots:
    void init()
    {
        Reset_App_State();
        App().Language_Path = m_dir.path();
        for (const QString& file : QDir(m_dir.path()).entryList(QDir::Files)) {
            QFile::remove(QDir(m_dir.path()).filePath(file));
        }
        Load_Default_Texts();
    }

    void defaults_fill_the_whole_table()
    {
        const TText_Table& table = Text_Table();
        QCOMPARE(table.Count(), 1200);
        QCOMPARE(table.Text_Count, 1200);
        QCOMPARE(table[0], QString("Begin"));
        QCOMPARE(table[9], QString("None Configuration Opened "));
        QCOMPARE(table[11], QString("Opened Configuration of the Converter : "));
        QCOMPARE(table[304], QString("Selected Language : "));
        QCOMPARE(table[305], QString("Page "));
        QCOMPARE(table[306], QString(" / "));
        QCOMPARE(table[316], QString("Do you want to change the Language from "));
        QCOMPARE(table[317], QString(" to "));
        QCOMPARE(table[518], QString("Are you sure to cancel the ID Device %s?"));
        QCOMPARE(table[1105], QString("File already exists. Do you want to overwrite?"));
        // The table's language code, which chooses the translation of Qt's own buttons.
        QCOMPARE(table[1199], QString("en"));

        int with_text = 0;
        for (int i = 0; i < table.Count(); ++i) {
            with_text += table[i] != QLatin1String(" ");
        }
        // 270 texts of the windows proper, 2 of the settings-file notice (60-61), 2 of the main
        // window's hint and Step 3 question (62-63), 3 of the open and settings dialogs (208-209,
        // 525), 15 of the settings dialog's question before saving (526-540), 20 + 15 of the
        // configuration actions (210-229, 600-614),
        // 66 of the commissioning report (630-695), 58 of the device check (700-757) and 13 of its
        // reasons for a bad answer, its longest time and its stopped summary (759-771), 21 of the
        // update dialog's progress and outcome lines (1040-1042, 1047-1052, 1055-1066; 1043-1046
        // and 1053-1054 are retired: their joins changed), 12 of the update history
        // (1070-1081), the language code (1199), 5 of the device check's records in the
        // history and the report (696-697, 758, 1082-1083), 28 of updating several converters
        // from the open dialog (231-258), 18 of Step 4, the About box, the settings dialog's list words,
        // the device check's file name and the export notice (1140-1157), 5 that word the history's
        // reason codes (1084-1088), 2 reasons an import was refused (1089-1090), 15 of the shared
        // configuration folders and the work that holds one (1120-1134) and 14 of the report's details, pages and
        // handover block (1106-1119).
        QCOMPARE(with_text,
                 270 + 2 + 2 + 3 + 15 + 20 + 15 + 66 + 58 + 13 + 21 + 12 + 1 + 5 + 28 + 18 + 5 + 2 + 15 + 14);
        // Blocks between the windows hold a single blank.
        for (const int blank : {64,  99,  111, 199,  230,  299,  322,  399,  541,  599,  615, 629,
                                698, 772, 999, 1038, 1043, 1053, 1067, 1069, 1091, 1099, 1198}) {
            QCOMPARE(table[blank], QString(" "));
        }
    }

    void line_rules_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text"); // expected entry afterwards
        const QString pilcrow = QString(QChar(0x00B6));
        QTest::newRow("canonical") << "STR15 = New" << 15 << "New";
        QTest::newRow("blanks, tab, remark")
            << "\t  STR 15 = New Configuration /#/ step 1" << 15 << "New Configuration";
        QTest::newRow("pilcrow keeps trailing blank") << "STR305 = " + pilcrow + "Page " + pilcrow << 305 << "Page ";
        QTest::newRow("pilcrow keeps both blanks") << "STR12 = " + pilcrow + " text " + pilcrow << 12 << " text ";
        QTest::newRow("two pilcrows: empty") << "STR12 = " + pilcrow + pilcrow << 12 << "";
        QTest::newRow("one pilcrow alone: empty") << "STR12 = " + pilcrow << 12 << "";
        QTest::newRow("remark inside pilcrows") << "STR12 = " + pilcrow + " a /#/ b " + pilcrow << 12 << " a";
        QTest::newRow("empty text skipped") << "STR12 =" << 12 << "Information";
        QTest::newRow("remark only skipped") << "STR12 = /#/ to do" << 12 << "Information";
        QTest::newRow("second equals kept") << "STR12 = a = b" << 12 << "a = b";
        QTest::newRow("last index") << "STR1199 = x" << 1199 << "x";
        QTest::newRow("past the end") << "STR1200 = x" << 0 << "Begin";
        QTest::newRow("negative") << "STR-1 = x" << 0 << "Begin";
        QTest::newRow("not a number") << "STRx = y" << 0 << "Begin";
        QTest::newRow("lower case") << "str12 = x" << 12 << "Information";
        QTest::newRow("no separator loses a digit") << "STR12=Info" << 1 << "Info";
        QTest::newRow("no separator, one digit") << "STR5=Info" << 5 << "Step 5";
        QTest::newRow("leading zeros") << "STR0015 = x" << 15 << "x";
        QTest::newRow("no equals") << "STR15 New" << 15 << "New Configuration";
    }

    void line_rules()
    {
        QFETCH(QString, line);
        QFETCH(int, index);
        QFETCH(QString, text);
        Load_Language_File(Language_File("Rules.lng", line.toUtf8().prepend("\xEF\xBB\xBF")));
        QCOMPARE(Text_Table()[index], text);
        QCOMPARE(Text_Table().Count(), 1200);
    }

    void later_line_wins_and_line_ends_mix()
    {
        Load_Language_File(Language_File("Mixed.lng", "STR0 = a\r\nSTR1 = b\rSTR2 = c\nSTR0 = d\r\n\r\nheading\n"));
        QCOMPARE(Text_Table()[0], QString("d"));
        QCOMPARE(Text_Table()[1], QString("b"));
        QCOMPARE(Text_Table()[2], QString("c"));
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString greek = QString::fromUtf8("Ρύθμιση – ÄÖÜ ß €");
        const QByteArray line = QByteArray("STR15 = ");
        QStringEncoder le(QStringEncoder::Utf16LE);
        QStringEncoder be(QStringEncoder::Utf16BE);
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + line + greek.toUtf8() << greek;
        QTest::newRow("utf-16 le") << QByteArray("\xFF\xFE") + QByteArray(le.encode("STR15 = " + greek)) << greek;
        QTest::newRow("utf-16 be") << QByteArray("\xFE\xFF") + QByteArray(be.encode("STR15 = " + greek)) << greek;
        // Without a mark the bytes are Windows-1252: 0x80 is the euro sign, 0xE4 a-umlaut.
        QTest::newRow("windows-1252") << line + QByteArray("\x80 \xE4\xF6\xFC \x93q\x94")
                                      << QString::fromUtf8("€ äöü “q”");
        QTest::newRow("utf-8 without bom read as 1252") << line + QByteArray("\xC3\xA4") << QString::fromUtf8("Ã¤");
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        Load_Language_File(Language_File("Encoded.lng", bytes));
        QCOMPARE(Text_Table()[15], expected);
    }

    void file_without_a_valid_line_leaves_every_default_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("only invalid lines") << QByteArray(
            "\xEF\xBB\xBFSTRx = y\r\nSTR = nothing\r\nSTR 1 2 = two numbers\r\nSTR15 New Configuration\r\n"
            "STRINGS OF THE MAIN WINDOW\r\nSTR1200 = past the end\r\nSTR-1 = negative\r\nstr12 = x\r\n"
            "Str 13 = y\r\n\r\n   \r\n= STR5\r\nSTR12 =\r\nSTR13 = \t \r\nSTR14 = /#/ remark only\r\n");
    }

    void file_without_a_valid_line_leaves_every_default()
    {
        QFETCH(QByteArray, bytes);
        QStringList defaults;
        for (int i = 0; i < TText_Table::Size; ++i) {
            defaults.append(Text_Table()[i]);
        }
        Load_Language_File(Language_File("Nothing.lng", bytes));
        QCOMPARE(Text_Table().Count(), 1200);
        for (int i = 0; i < TText_Table::Size; ++i) {
            QCOMPARE(Text_Table()[i], defaults[i]);
        }
        // Chosen as the language, it still changes nothing.
        App().Language_Name = "Nothing";
        Load_Language();
        QCOMPARE(App().Language_Name, QString("Nothing"));
        for (int i = 0; i < TText_Table::Size; ++i) {
            QCOMPARE(Text_Table()[i], defaults[i]);
        }
    }

    void unreadable_file_leaves_defaults()
    {
        Load_Language_File(QDir(m_dir.path()).filePath("Missing.lng"));
        QCOMPARE(Text_Table()[15], QString("New Configuration"));
        // A folder with a language file's name cannot be read as a file either.
        QDir(m_dir.path()).mkdir("Folder.lng");
        Load_Language_File(QDir(m_dir.path()).filePath("Folder.lng"));
        QCOMPARE(Text_Table().Count(), 1200);
        QCOMPARE(Text_Table()[15], QString("New Configuration"));
    }

    void load_language_starts_from_defaults_and_falls_back()
    {
        Language_File("Alpha.lng", "STR15 = Alpha 15\nSTR16 = Alpha 16\n");
        Language_File("Beta.lng", "STR15 = Beta 15\n");
        App().Language_Name = "Alpha";
        Load_Language();
        QCOMPARE(Text_Table()[16], QString("Alpha 16"));

        // Beta lacks entry 16: it shows English, never Alpha's text.
        App().Language_Name = "Beta";
        Load_Language();
        QCOMPARE(Text_Table()[15], QString("Beta 15"));
        QCOMPARE(Text_Table()[16], QString("Open Configuration"));
        QCOMPARE(App().Language_Name, QString("Beta"));

        App().Language_Name = "Gone";
        Load_Language();
        QCOMPARE(App().Language_Name, QString("English"));
        QCOMPARE(Text_Table()[15], QString("New Configuration"));

        Language_File("English.lng", "STR15 = English file\n");
        App().Language_Name = "Gone";
        Load_Language();
        QCOMPARE(Text_Table()[15], QString("English file"));
    }

    void language_name_outside_the_folder_falls_back()
    {
        QTemporaryDir outside;
        QVERIFY(Write_File(QDir(outside.path()).filePath("Evil.lng"), "STR15 = evil\n"));
        App().Language_Name = QDir(m_dir.path()).relativeFilePath(QDir(outside.path()).filePath("Evil"));
        QVERIFY(App().Language_Name.contains(".."));
        Load_Language();
        QCOMPARE(App().Language_Name, QString("English"));
        QCOMPARE(Text_Table()[15], QString("New Configuration"));
    }
};

QTEST_GUILESS_MAIN(Test_Language)

#include "test_language.moc"
