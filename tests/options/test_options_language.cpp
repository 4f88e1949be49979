#include "language/ULanguage.h"
#include "options/LanguageList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool Write(const QString& path, const QByteArray& bytes = "STR0 = x\n")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class Test_Options_Language : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Load_Default_Texts(); }
    void pages_data();
    void pages();
    void turning_pages_data();
    void turning_pages();
    void listing_sorts_and_leaves_out();
    void missing_folder_lists_nothing();
    void flag_picture_fallbacks();
    void texts_with_data();
};

void Test_Options_Language::pages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("on_page");
    QTest::addColumn<bool>("prev");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("label");

    QTest::newRow("no file") << 0 << 1 << 0 << 0 << false << true << "Page 1 / 0";
    QTest::newRow("one file") << 1 << 1 << 1 << 1 << false << false << "Page 1 / 1";
    QTest::newRow("six files") << 6 << 1 << 1 << 6 << false << false << "Page 1 / 1";
    QTest::newRow("seven files, page 1") << 7 << 1 << 2 << 6 << false << true << "Page 1 / 2";
    QTest::newRow("seven files, page 2") << 7 << 2 << 2 << 1 << true << false << "Page 2 / 2";
    QTest::newRow("thirteen files, page 2") << 13 << 2 << 3 << 6 << true << true << "Page 2 / 3";
    QTest::newRow("thirteen files, page 3") << 13 << 3 << 3 << 1 << true << false << "Page 3 / 3";
    QTest::newRow("twelve files, page 2") << 12 << 2 << 2 << 6 << true << false << "Page 2 / 2";
}

void Test_Options_Language::pages()
{
    QFETCH(int, count);
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(int, on_page);
    QFETCH(bool, prev);
    QFETCH(bool, next);
    QFETCH(QString, label);

    const Language_Page result = Language_Page_For(count, page);
    QCOMPARE(result.pages, pages);
    QCOMPARE(result.languages_on_page, on_page);
    QCOMPARE(result.prev_visible, prev);
    QCOMPARE(result.next_visible, next);
    QCOMPARE(result.first_index, (page - 1) * 6);
    QCOMPARE(Language_Page_Label(page, result.pages), label);
}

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

void Test_Options_Language::listing_sorts_and_leaves_out()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    for (const char* name : {"zulu.lng", "English.lng", "deutsch.lng", "Italiano.lng", ".Hidden.lng"}) {
        QVERIFY(Write(folder.filePath(QString::fromLatin1(name))));
    }
    // Not offered: a read-only file, a folder, a link, other endings.
    QVERIFY(Write(folder.filePath(QStringLiteral("Francais.lng"))));
    QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("Francais.lng")),
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(folder.mkdir(QStringLiteral("Folder.lng")));
#ifndef Q_OS_WIN
    // On Windows a link is a shortcut file, which only counts as a link when its name ends in .lnk.
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("English.lng")), folder.filePath(QStringLiteral("Link.lng"))));
#endif
    QVERIFY(Write(folder.filePath(QStringLiteral("Espanol.lng.bak"))));
    QVERIFY(Write(folder.filePath(QStringLiteral("notes.txt"))));
#ifndef Q_OS_WIN
    // Could not be loaded back as "Upper" + ".lng" on a case-sensitive file system.
    QVERIFY(Write(folder.filePath(QStringLiteral("Upper.LNG"))));
#endif

    QStringList listed = Create_Lang_List(dir.path());
    // A hidden file is offered too; where its leading dot sorts depends on the locale.
    QVERIFY(listed.removeOne(QStringLiteral(".Hidden.lng")));
    const QStringList expected{QStringLiteral("deutsch.lng"), QStringLiteral("English.lng"),
                               QStringLiteral("Italiano.lng"), QStringLiteral("zulu.lng")};
    QCOMPARE(listed, expected);
    QCOMPARE(Language_Name_Of(QStringLiteral("deutsch.lng")), QStringLiteral("deutsch"));
    QCOMPARE(Language_Name_Of(QStringLiteral(".lng")), QString());
}

void Test_Options_Language::missing_folder_lists_nothing()
{
    QTemporaryDir dir;
    QVERIFY(Create_Lang_List(QDir(dir.path()).filePath(QStringLiteral("LANGUAGE"))).isEmpty());
    QVERIFY(Create_Lang_List(QString()).isEmpty());
}

void Test_Options_Language::flag_picture_fallbacks()
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    QVERIFY(Write(folder.filePath(QStringLiteral("Deutsch.bmp")), "BM"));
    QCOMPARE(Flag_Picture_Of(dir.path(), QStringLiteral("Deutsch")), folder.filePath(QStringLiteral("Deutsch.bmp")));
    QCOMPARE(Flag_Picture_Of(dir.path(), QStringLiteral("Klingon")), QString());

    QVERIFY(Write(folder.filePath(QStringLiteral("DefaultFlag.bmp")), "BM"));
    QCOMPARE(Flag_Picture_Of(dir.path(), QStringLiteral("Klingon")),
             folder.filePath(QStringLiteral("DefaultFlag.bmp")));
    QCOMPARE(Flag_Picture_Of(dir.path(), QStringLiteral("Deutsch")), folder.filePath(QStringLiteral("Deutsch.bmp")));

    // A folder named like a picture is no picture.
    QVERIFY(folder.mkdir(QStringLiteral("Folder.bmp")));
    QCOMPARE(Flag_Picture_Of(dir.path(), QStringLiteral("Folder")), folder.filePath(QStringLiteral("DefaultFlag.bmp")));
}

void Test_Options_Language::texts_with_data()
{
    QCOMPARE(Language_Question(QStringLiteral("English"), QStringLiteral("Deutsch")),
             QStringLiteral("Do you want to change the Language from English to Deutsch?"));
    QCOMPARE(Selected_Language_Label(QStringLiteral("English")), QStringLiteral("Selected Language : English"));
}

QTEST_GUILESS_MAIN(Test_Options_Language)
#include "test_options_language.moc"
