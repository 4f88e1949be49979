// The program's own files replaced by odd things: a FIFO, a link to /dev/zero, a folder, a file
// over the limit for its kind, a sparse file of more than 4 GiB. Every reader refuses them at
// once with an error that names the file (and the limit), or reads its defaults; none blocks,
// aborts or takes memory in proportion to the file.
#include "common/BoundedFile.h"
#include "configurations/ProgramSettings.h"
#include "history/UpdateHistory.h"
#include "image/USaveBincc.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "update/UpdateParameters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// 4 × 2^30 + 12 = 4294967308 bytes, just past the 32-bit range; a size kept in 32 bits would wrap
// to 12, which would pass every limit.
constexpr qint64 kFourGiBPlus12 = (qint64(4) << 30) + 12;

enum class Oddity
{
    // Opening a FIFO for reading waits for a writer, so a reader that simply opens the file would
    // hang.
    Fifo,
    // Reading through this link never reaches an end of file.
    Link_To_Dev_Zero,
    Folder,
    // The file is larger than the reader's limit, but its content starts validly.
    Over_The_Limit,
    // Large in size but takes almost no disk space, because nothing is written into it.
    Sparse_4_GiB,
};

// Puts the odd thing at path; limit is the reader's limit for an over-the-limit regular file.
bool Make(Oddity oddity, const QString& path, qint64 limit)
{
    switch (oddity) {
    case Oddity::Fifo:
#ifdef Q_OS_UNIX
        // Creates a named pipe readable and writable only by the owner; the result is true only
        // when mkfifo returns 0.
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
        // Off Unix there are no FIFOs; readers_refuse_odd_files skips before this case is reached.
        return false;
#endif
    case Oddity::Link_To_Dev_Zero:
        // On Unix this makes a symbolic link to /dev/zero at path.
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Oddity::Folder:
        return QDir().mkdir(path);
    case Oddity::Over_The_Limit: {
        // The file holds the valid prefix plus limit spaces, so its size is the prefix length plus
        // limit, which is above the limit.
        QFile file(path);
        // Starts like a valid file, so only the size can refuse it.
        return file.open(QIODevice::WriteOnly) && file.write("<Par_Gen><Device_Type_Type>1</Device_Type_Type>") > 0
               && file.write(QByteArray(limit, ' ')) == limit;
    }
    case Oddity::Sparse_4_GiB: {
        QFile file(path);
        // resize extends an empty file to kFourGiBPlus12 without writing data, so the file gets
        // its size without filling the disk.
        return file.open(QIODevice::WriteOnly) && file.resize(kFourGiBPlus12);
    }
    }
    // Reached only for a value outside the enum; each listed case returns on its own.
    return false;
}

struct Reader_Case
{
    // Printed in failure messages so a failing check names the reader.
    const char* name;
    // The file name each reader expects inside the folder; the history readers take the folder and
    // find the file there themselves.
    const char* file;
    // The reader's size limit, used both to build the over-the-limit file and to check that the
    // report names it.
    qint64 limit;
    // Runs the reader on path; returns what it reported (empty when it reads defaults silently).
    std::function<QString(const QString& path)> read;
};

QList<Reader_Case> Readers()
{
    return {
        {"settings", "Tessaly.xml", File_Limit::Xml_File,
         [](const QString& path) {
             TProgram_Settings app;
             // A value other than the default, so seeing "English" afterwards proves that the
             // defaults were applied.
             app.Language_Name = QStringLiteral("Deutsch");
             const Result read = Read_Program_Settings(path, app);
             // Read like a missing file: every default.
             return read.kind() == Settings_Read::Unusable && app.Language_Name == QLatin1String("English")
                        ? QString()
                        : QStringLiteral("not read as unusable");
         }},
        {"communication settings dialog", "ParGen.xml", File_Limit::Xml_File,
         [](const QString& path) {
             TParGen_Values values;
             const Result read = Read_ParGen_File(path, values);
             // "loaded" holds no path, so a reader that accepts an odd file fails the test's path
             // check.
             return read.ok() ? QStringLiteral("loaded") : read.error();
         }},
        {"image builder", "ParGen.xml", File_Limit::Xml_File,
         [](const QString& path) {
             TBank_Images images;
             const Result built = Create_Banks(path, images);
             return built.ok() ? QStringLiteral("built") : built.error();
         }},
        {"update mode", "ParGen.xml", File_Limit::Xml_File,
         [](const QString& path) {
             // Starts at −1 so a reader that never sets type cannot pass; mode 0 with type 0
             // counts as reading defaults silently.
             int type = -1;
             const int mode = Get_DevideType(path, type);
             return mode == 0 && type == 0 ? QString() : QStringLiteral("mode %1").arg(mode);
         }},
        {"language file", "Deutsch.lng", File_Limit::Language_File,
         [](const QString& path) {
             // Resets the table first, so an entry 0 still reading "Begin" afterwards shows that
             // the odd file changed nothing.
             Load_Default_Texts();
             Load_Language_File(path);
             return Text_Table()[0] == QLatin1String("Begin") ? QString() : QStringLiteral("table changed");
         }},
        {"update history", "history.csv", File_Limit::History_File,
         [](const QString& path) {
             // The history reader is given the folder, not the file path.
             const Update_History history = Read_Update_History(QFileInfo(path).path());
             return history.ok ? QStringLiteral("read") : history.error;
         }},
        {"update history, appending", "history.csv", File_Limit::History_File,
         [](const QString& path) {
             // Appending to an odd history file must fail with an error, not write into or past
             // it.
             const Result written = Append_Update_Record(QFileInfo(path).path(), Update_Record{});
             return written.ok() ? QStringLiteral("appended") : written.error();
         }},
        {"lang-check", "Deutsch.lng", File_Limit::Language_File,
         [](const QString& path) {
             // The tool reads the file itself, so it is run as the translator runs it.
             QProcess tool;
             // SW58302_TOOL is a path supplied at build time; the tool gets the lang-check command
             // and the file.
             tool.start(QStringLiteral(SW58302_TOOL), {QStringLiteral("lang-check"), path});
             // If the tool has not finished after 5 s, it is killed and reaped so the test itself
             // cannot hang.
             if (!tool.waitForFinished(5000)) {
                 tool.kill();
                 tool.waitForFinished();
                 return QStringLiteral("no end");
             }
             const QByteArray out = tool.readAllStandardOutput();
             const QString err = QString::fromUtf8(tool.readAllStandardError());
             // A refusal must give exit code 1 with nothing on standard output; the standard error
             // text then serves as the report checked for path and reason.
             return tool.exitCode() == 1 && out.isEmpty() ? err : QStringLiteral("status %1").arg(tool.exitCode());
         }},
    };
}

} // namespace

class Test_Hostile_Files : public QObject
{
    Q_OBJECT

private slots:
    void readers_refuse_odd_files_data()
    {
        QTest::addColumn<int>("oddity");
        QTest::addColumn<QString>("reported"); // part of each reader's report; empty: read silently
        QTest::newRow("FIFO") << int(Oddity::Fifo) << "not a regular file";
        QTest::newRow("link to /dev/zero") << int(Oddity::Link_To_Dev_Zero) << "not a regular file";
        QTest::newRow("folder") << int(Oddity::Folder) << "not a regular file";
        QTest::newRow("one byte over the limit") << int(Oddity::Over_The_Limit) << "more than the limit of";
        // The expected text is the decimal size of kFourGiBPlus12, which shows that the size was
        // read in 64 bits.
        QTest::newRow("sparse, 4 GiB + 12") << int(Oddity::Sparse_4_GiB) << "4294967308 bytes";
    }

    void readers_refuse_odd_files()
    {
#ifndef Q_OS_UNIX
        // QSKIP returns here, so non-Unix systems never reach the FIFO or /dev/zero cases.
        QSKIP("FIFOs and /dev/zero are POSIX things");
#endif
        QFETCH(int, oddity);
        QFETCH(QString, reported);
        // Every reader gets a fresh folder holding only the odd thing under the name it expects.
        for (const Reader_Case& reader : Readers()) {
            QTemporaryDir folder;
            const QString path = folder.filePath(reader.file);
            // If the odd thing cannot be made, the test fails and names the reader, instead of
            // testing an absent file.
            QVERIFY2(Make(Oddity(oddity), path, reader.limit), reader.name);
            QElapsedTimer timer;
            timer.start();
            // Only the reader's own call is timed, not the making of the file.
            const QString report = reader.read(path);
            // Generous, and far from what reading 4 GiB or waiting for a writer takes.
            QVERIFY2(timer.elapsed() < 5000, reader.name);
            if (report.isEmpty()) {
                continue; // a reader that reads defaults silently
            }
            // A reader that reports a problem must name the file's path in its message.
            QVERIFY2(report.contains(path), qPrintable(QStringLiteral("%1: %2").arg(reader.name, report)));
            QVERIFY2(report.contains(reported), qPrintable(QStringLiteral("%1: %2").arg(reader.name, report)));
            if (Oddity(oddity) == Oddity::Over_The_Limit) {
                // For an oversized file the message must also carry the limit in words, for
                // example "1 MB" for File_Limit::Xml_File.
                QVERIFY2(report.contains(Describe_File_Size(reader.limit)), qPrintable(report));
            }
        }
    }

    void the_reader_itself_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("status");
        // The rows cover the edges: 0 bytes and exactly 10 under a limit of 10 are read, while 11
        // is refused.
        QTest::newRow("empty") << qint64(0) << qint64(10) << int(Bounded_Read::Status::Read);
        QTest::newRow("at the limit") << qint64(10) << qint64(10) << int(Bounded_Read::Status::Read);
        QTest::newRow("one over") << qint64(11) << qint64(10) << int(Bounded_Read::Status::Too_Large);
        // At 200000 bytes under a limit of 300000 the reader must assemble the file from more than
        // one chunk.
        QTest::newRow("larger than a chunk") << qint64(200000) << qint64(300000) << int(Bounded_Read::Status::Read);
        // A sparse file of 4294967308 bytes against the image limit must be refused by its size,
        // not read.
        QTest::newRow("4 GiB + 12") << kFourGiBPlus12 << File_Limit::Image_File << int(Bounded_Read::Status::Too_Large);
    }

    void the_reader_itself()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, limit);
        QFETCH(int, status);
        QTemporaryDir folder;
        const QString path = folder.filePath("file");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Files under a million bytes get real content; larger ones are made by resize, so the
            // test writes no gigabytes.
            if (size < 1000000) {
                QByteArray bytes(size, 'x');
                for (qint64 i = 0; i < size; ++i) {
                    // Fills the bytes with a, b, c, …, z repeating, so a correct read starts
                    // "abc".
                    bytes[i] = char('a' + i % 26);
                }
                QCOMPARE(file.write(bytes), size);
            } else {
                QVERIFY(file.resize(size));
            }
        }
        const Bounded_Read read = Read_File_Bounded(path, limit);
        QCOMPARE(int(read.status), status);
        if (read.ok()) {
            QCOMPARE(read.bytes.size(), size);
            // "abc".left(size) also covers the empty row: left(0) gives an empty array, matching a
            // 0-byte read.
            QCOMPARE(read.bytes.left(3), QByteArray("abc").left(size));
        } else {
            // A refused read hands back no bytes at all, not even the first chunk.
            QVERIFY(read.bytes.isEmpty());
            QVERIFY(read.error.contains(QDir::toNativeSeparators(path)));
            // The error gives the file's actual size, for example "11 bytes" or "4294967308
            // bytes".
            QVERIFY(read.error.contains(QString::number(size) + " bytes"));
        }
    }

    void missing_and_dangling()
    {
        QTemporaryDir folder;
        // A path where nothing exists reads as Missing, not as an error.
        QCOMPARE(Read_File_Bounded(folder.filePath("none"), 10).status, Bounded_Read::Status::Missing);
#ifndef Q_OS_UNIX
        // QSKIP returns, so the link cases below run only where real symbolic links exist.
        QSKIP("QFile::link makes a shortcut file on Windows, not a symbolic link, so there is no dangling link");
#endif
        QVERIFY(QFile::link(folder.filePath("none"), folder.filePath("dangling")));
        // A link whose target is gone counts as Missing, like a missing file.
        QCOMPARE(Read_File_Bounded(folder.filePath("dangling"), 10).status, Bounded_Read::Status::Missing);
        // A link to a regular file reads the file.
        QFile file(folder.filePath("real"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("data");
        file.close();
        QVERIFY(QFile::link(folder.filePath("real"), folder.filePath("link")));
        // A link to a regular file is followed, and the target's bytes come back.
        QCOMPARE(Read_File_Bounded(folder.filePath("link"), 10).bytes, QByteArray("data"));
    }

    void limits_are_named_plainly()
    {
        // Each named limit reads in whole units, as the refusal messages show it.
        QCOMPARE(Describe_File_Size(File_Limit::Xml_File), QString("1 MB"));
        QCOMPARE(Describe_File_Size(File_Limit::Language_File), QString("4 MB"));
        QCOMPARE(Describe_File_Size(File_Limit::Image_File), QString("64 KB"));
        // A small size that is not one of the named limits is given in bytes.
        QCOMPARE(Describe_File_Size(1000), QString("1000 bytes"));
    }
};

// No GUI application is needed for these reads.
QTEST_GUILESS_MAIN(Test_Hostile_Files)

#include "test_hostile_files.moc"
