/*
 * Tests the language page of the options: turning pages in the language list, building that list
 * from a folder of language files, finding the flag picture for a language, and filling the
 * question and label texts. Each test makes its own temporary folder and fills it with files
 * through Write_File, so no test depends on another's files. Only texts_with_data needs the
 * default texts loaded in initTestCase.
 */
#include "language/ULanguage.h"
#include "options/LanguageList.h"
#include "state/RunTexts.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Any file counts as a language file; its contents do not matter here.
const QByteArray kAnyLanguage = "STR0 = x\n";

} // namespace

// Every test slot is independent of the others; QTEST_GUILESS_MAIN runs them without a GUI
// application.
class Test_Options_Language : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first slot, so the text table that texts_with_data passes to the
    // formatting helpers holds the default texts.
    void initTestCase() { Load_Default_Texts(); }
    void turning_pages_data();
    void turning_pages();
    void listing_sorts_and_leaves_out();
    void missing_folder_lists_nothing();
    void flag_picture_fallbacks();
    void texts_with_data();
};

// Turning stays within 1..pages: from page 3 of 3 forward stays 3, from page 1 back stays 1, and
// with 0 pages the page stays 1 rather than becoming 0.
void Test_Options_Language::turning_pages_data()
{
    QTest::addColumn<int>("show_page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("expected");

    QTest::newRow("next from first") << 1 << 3 << true << 2;
    QTest::newRow("next from last stays") << 3 << 3 << true << 3;
    QTest::newRow("next on an empty list stays") << 1 << 0 << true << 1;
    QTest::newRow("previous from last") << 3 << 3 << false << 2;
    QTest::newRow("previous from first stays") << 1 << 3 << false << 1;
}

void Test_Options_Language::turning_pages()
{
    QFETCH(int, show_page);
    QFETCH(int, pages);
    QFETCH(bool, forward);
    QFETCH(int, expected);
    QCOMPARE(Turn_Language_Page(show_page, pages, forward), expected);
}

// Of the files written, only writable regular .lng files whose ending is lower case are listed,
// sorted without regard to case.
void Test_Options_Language::listing_sorts_and_leaves_out()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    for (const char* name : {"zulu.lng", "English.lng", "deutsch.lng", "Italiano.lng", ".Hidden.lng"}) {
        QVERIFY(Write_File(folder.filePath(QString::fromLatin1(name)), kAnyLanguage));
    }
    // Not offered: a read-only file, a folder, a link, other endings.
    QVERIFY(Write_File(folder.filePath(QStringLiteral("Francais.lng")), kAnyLanguage));
    // With only read permissions set, the writable check in the listing must reject this file even
    // though its name and ending qualify.
    QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("Francais.lng")),
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(folder.mkdir(QStringLiteral("Folder.lng")));
#ifndef Q_OS_WIN
    // On Windows a link is a shortcut file, which only counts as a link when its name ends in .lnk.
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("English.lng")), folder.filePath(QStringLiteral("Link.lng"))));
#endif
    QVERIFY(Write_File(folder.filePath(QStringLiteral("Espanol.lng.bak")), kAnyLanguage));
    QVERIFY(Write_File(folder.filePath(QStringLiteral("notes.txt")), kAnyLanguage));
#ifndef Q_OS_WIN
    // Could not be loaded back as "Upper" + ".lng" on a case-sensitive file system.
    QVERIFY(Write_File(folder.filePath(QStringLiteral("Upper.LNG")), kAnyLanguage));
#endif

    // Removing the hidden entry first lets the rest be compared in a fixed order, whatever the
    // locale does with the dot.
    QStringList listed = Create_Lang_List(dir.path());
    // A hidden file is offered too; where its leading dot sorts depends on the locale.
    QVERIFY(listed.removeOne(QStringLiteral(".Hidden.lng")));
    // The order deutsch, English, Italiano, zulu shows that case is ignored when sorting: a plain
    // code-point sort would put English and Italiano first.
    const QStringList expected{QStringLiteral("deutsch.lng"), QStringLiteral("English.lng"),
                               QStringLiteral("Italiano.lng"), QStringLiteral("zulu.lng")};
    QCOMPARE(listed, expected);
    QCOMPARE(Language_Name_Of(QStringLiteral("deutsch.lng")), QStringLiteral("deutsch"));
    // A name that is only the ending yields an empty language name, not an empty string with a
    // leftover dot.
    QCOMPARE(Language_Name_Of(QStringLiteral(".lng")), QString());
}

// Both a folder that does not exist and an empty path give an empty list rather than an error.
void Test_Options_Language::missing_folder_lists_nothing()
{
    QTemporaryDir dir;
    QVERIFY(Create_Lang_List(QDir(dir.path()).filePath(QStringLiteral("LANGUAGE"))).isEmpty());
    QVERIFY(Create_Lang_List(QString()).isEmpty());
}

// The lookup order is <name>.bmp, then DefaultFlag.bmp, then an empty string when neither exists
// as a file.
void Test_Options_Language::flag_picture_fallbacks()
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QVERIFY(Write_File(folder.filePath(QStringLiteral("Deutsch.bmp")), "BM"));
    QCOMPARE(Flag_Picture_Of(dir.path(), QStringLiteral("Deutsch")), folder.filePath(QStringLiteral("Deutsch.bmp")));
    QCOMPARE(Flag_Picture_Of(dir.path(), QStringLiteral("Klingon")), QString());

    // Once the default picture exists, an unknown language falls back to it, while a language with
    // its own picture still gets its own.
    QVERIFY(Write_File(folder.filePath(QStringLiteral("DefaultFlag.bmp")), "BM"));
    QCOMPARE(Flag_Picture_Of(dir.path(), QStringLiteral("Klingon")),
             folder.filePath(QStringLiteral("DefaultFlag.bmp")));
    QCOMPARE(Flag_Picture_Of(dir.path(), QStringLiteral("Deutsch")), folder.filePath(QStringLiteral("Deutsch.bmp")));

    // A folder named like a picture is no picture.
    QVERIFY(folder.mkdir(QStringLiteral("Folder.bmp")));
    // Because Folder.bmp is a directory, the lookup skips it and falls back to the default
    // picture.
    QCOMPARE(Flag_Picture_Of(dir.path(), QStringLiteral("Folder")), folder.filePath(QStringLiteral("DefaultFlag.bmp")));
}

// Both helpers place the given names into texts from the table, one name in the label and two in
// the question.
void Test_Options_Language::texts_with_data()
{
    QCOMPARE(Language_Question(Text_Table(), QStringLiteral("English"), QStringLiteral("Deutsch")),
             QStringLiteral("Do you want to change the Language from English to Deutsch?"));
    QCOMPARE(Selected_Language_Label(Text_Table(), QStringLiteral("English")),
             QStringLiteral("Selected Language : English"));
}

QTEST_GUILESS_MAIN(Test_Options_Language)
#include "test_options_language.moc"
