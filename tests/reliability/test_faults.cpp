// Faults and hostile input: a write that fails leaves the previous file as it was and says so;
// damaged or enormous files are read with defaults or refused, in bounded time, never a crash.
#include "FullDisk.h"
#include "common/AtomicFile.h"
#include "common/BoundedFile.h"
#include "configurations/ProgramSettings.h"
#include "image/USaveBincc.h"
#include "settings/ParGenModel.h"
#include "support/TestFiles.h"
#include "update/UpdateParameters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

using Writer = std::function<bool(const QString& folder)>;

// Every file the program writes, each through its own writer, into folder.
struct Writer_Case
{
    const char* name;
    const char* file; // relative to folder
    Writer write;
};

QList<Writer_Case> Writers()
{
    return {
        {"Tessaly.xml", "Tessaly.xml",
         [](const QString& folder) {
             TProgram_Settings app;
             Apply_Settings_Defaults(app);
             // The long name makes the settings file more than a few bytes, so the full-disk
             // test's before/after comparison has real content to check, beyond its 16-byte
             // minimum.
             app.Conf_Name = QStringLiteral("A configuration name long enough to need more than a few bytes");
             return Write_Program_Settings(QDir(folder).filePath("Tessaly.xml"), app).ok();
         }},
        {"ParGen.xml", "ParGen.xml",
         [](const QString& folder) {
             // Writes the defaults that are used when no ParGen.xml exists yet, so the case needs
             // nothing in the folder beforehand.
             return Write_ParGen_File(QDir(folder).filePath("ParGen.xml"), ParGen_Defaults_Without_File()).ok();
         }},
        {"Ethernet_Update.xml", "Ethernet_Update.xml",
         [](const QString& folder) {
             Ethernet_Update_Parameters parameters;
             parameters.IP_Address = QStringLiteral("127.0.0.1");
             parameters.Master_Path = QDir(folder).filePath("MASTER");
             parameters.Conf_Path = QDir(folder).filePath("PROJECTS/Line1");
             return Compile_XML_Parameter_New_Boot(QDir(folder).filePath("Ethernet_Update.xml"), parameters).ok();
         }},
        {"images", "bin/bankK1.bin",
         [](const QString& folder) {
             TBank_Images images;
             // The images case builds from folder/ParGen.xml without writing it first; && means
             // Save_Banks runs only when Create_Banks reported success, so a failed build writes
             // no bank file.
             return Create_Banks(QDir(folder).filePath("ParGen.xml"), images).ok() && Save_Banks(folder, images).ok();
         }},
    };
}

// Returns depth opening tags followed by as many closing tags; for example, depth 2 gives
// "<a><a></a></a>", and 200000 gives 3 × 200000 + 4 × 200000 = 1,400,000 bytes of well-formed
// nesting.
QByteArray Nested(int depth)
{
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

} // namespace

class Test_Faults : public QObject
{
    Q_OBJECT

private slots:
    void full_disk_keeps_the_previous_file()
    {
#ifdef Q_OS_UNIX
        // Each writer gets its own fresh temporary folder, so one case's files cannot satisfy or
        // spoil another's.
        for (const Writer_Case& writer : Writers()) {
            QTemporaryDir folder;
            // The first write must succeed, because it produces the file that the second, failing
            // write has to leave alone.
            QVERIFY2(writer.write(folder.path()), writer.name);
            const QString path = folder.filePath(writer.file);
            const QByteArray before = Read_File(path);
            QVERIFY(before.size() > 16);

            // Starts true so the test also fails if With_Full_Disk never runs the lambda.
            bool written = true;
            // The writer runs a second time inside With_Full_Disk; written is captured by
            // reference, so the result survives the lambda.
            With_Full_Disk([&] { written = writer.write(folder.path()); });

            QVERIFY2(!written, writer.name);
            // The earlier file must be byte-for-byte the same: a write that fails partway must not
            // leave a truncated or half-replaced file at the path.
            QVERIFY2(Read_File(path) == before, writer.name);
        }
#else
        QSKIP("needs a file size limit");
#endif
    }

    void a_file_where_the_folder_should_be()
    {
        // Every writer in turn is pointed at a path that is a regular file, each under its own
        // temporary parent.
        for (const Writer_Case& writer : Writers()) {
            QTemporaryDir parent;
            // The writers' folder is a regular file: nothing can be created below it, even as root.
            const QString folder = parent.filePath("folder");
            QVERIFY(Write_File(folder, "a file, not a folder"));
            // Every writer must report failure rather than pretend success when it cannot create
            // its files.
            QVERIFY2(!writer.write(folder), writer.name);
            // The blocking file keeps its exact content, so no writer removed or overwrote it
            // while trying.
            QCOMPARE(Read_File(folder), QByteArray("a file, not a folder"));
        }
    }

    void damaged_settings_files_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Only the first half of this valid file is used, so the truncated row ends in the middle
        // of a tag.
        const QByteArray valid = "<Par_Gen><Device_Type_Type>2</Device_Type_Type><Port_Master_TO>500</Port_Master_TO>"
                                 "<Port_0_Devices><Device>5</Device></Port_0_Devices></Par_Gen>";
        QTest::newRow("truncated") << valid.left(valid.size() / 2);
        // A row of arbitrary non-text bytes that no XML reader can take.
        QTest::newRow("binary garbage") << QByteArray::fromHex("00ff13fe3c3c3c0102037f80ef");
        // A UTF-8 byte-order mark with no element after it.
        QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("empty") << QByteArray();
        // Deep nesting: 200000 levels that a recursive parser would have to descend.
        QTest::newRow("deeply nested") << Nested(200000);
    }

    // Every reader of a damaged file either refuses it or reads defaults; nothing crashes.
    void damaged_settings_files()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = folder.filePath("ParGen.xml");
        QVERIFY(Write_File(path, bytes));

        TParGen_Values values;
        // The same file goes through the settings reader and then the image builder, so the two
        // can be compared.
        const Result read = Read_ParGen_File(path, values);
        TBank_Images images;
        const Result built = Create_Banks(path, images);
        // Both readers must agree: either both accept the bytes or both refuse them.
        QCOMPARE(built.ok(), read.ok());
        if (!built.ok()) {
            QVERIFY(!read.error().isEmpty());
            QCOMPARE(built.kind(), Build_Failure::Settings_Damaged);
            // A refused build must leave no partial bank behind in images.
            QVERIFY(images.Bank.isEmpty());
        }

        TProgram_Settings app;
        // The result is ignored on purpose; whether the bytes are refused or read, the fields must
        // end up as asserted next.
        static_cast<void>(Read_Program_Settings_Bytes(bytes, app));
        // Last_IP_Address must still hold this value after any of the damaged inputs.
        QCOMPARE(app.Last_IP_Address, QString("192.168.2.205"));
    }

    // Up to its limit a valid file builds, however its size is made up; one byte more is
    // refused with the limit in the message, before anything is parsed.
    void a_valid_file_up_to_the_limit_still_builds()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("ParGen.xml");
        const QByteArray head = "<Par_Gen><Device_Type_Type>2</Device_Type_Type><Port_Master_TO>";
        const QByteArray tail = "</Port_Master_TO></Par_Gen>";
        // The run of '7's is limit − head − tail long, so the whole file is exactly
        // File_Limit::Xml_File bytes; Port_Master_TO then holds a number far too long for any
        // integer, and the build must still succeed.
        QVERIFY(Write_File(path, head + QByteArray(File_Limit::Xml_File - head.size() - tail.size(), '7') + tail));
        TBank_Images images;
        QVERIFY(Create_Banks(path, images).ok());
        // Every successful build gives the K1 bank a fixed 2048 bytes.
        QCOMPARE(images.BankK1.size(), 2048);
        TParGen_Values values;
        QVERIFY(Read_ParGen_File(path, values).ok());
        QCOMPARE(values.Device_Type_Type, 2);

        // The same layout with one more '7' makes the file limit + 1 bytes.
        QVERIFY(Write_File(path, head + QByteArray(File_Limit::Xml_File - head.size() - tail.size() + 1, '7') + tail));
        const Result built = Create_Banks(path, images);
        QVERIFY(!built.ok());
        // The refusal names the limit in plain words ("1 MB"), so the user learns why the file was
        // refused.
        QVERIFY2(built.error().contains("1 MB"), qPrintable(built.error()));
        // The settings reader refuses the oversized file too, not only the image builder.
        QVERIFY(!Read_ParGen_File(path, values).ok());
    }
};

// QTEST_GUILESS_MAIN runs these tests without a GUI application, since none of them shows a
// window.
QTEST_GUILESS_MAIN(Test_Faults)

#include "test_faults.moc"
