#include "TestProjects.h"
#include "archives/ConfigurationArchive.h"
#include "configurations/ConfigurationFolders.h"
#include "image/USaveBincc.h"
#include "settings/ParGenModel.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <clocale>
#endif

// Archives carried between computers: a configuration exported on one system is imported on
// another, Linux or Windows, whatever the name's letters and the system's character set.

namespace {

// Made on Linux by sw58302-tool export (tests/fixtures/archives/README.md says how).
const QString kLinuxArchive = QStringLiteral(SW58302_FIXTURES "/archives/made-on-linux.zip");
const QString kLinuxName = QStringLiteral("Anlage Süd Ω");

QByteArray File_Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What failed, for the test log: the message and reason entries and the detail.
QByteArray Why(const Configuration_Result& result)
{
    return QStringLiteral("message %1, reason %2: %3")
        .arg(result.message)
        .arg(result.reason)
        .arg(result.detail)
        .toUtf8();
}

#define VERIFY_OK(call)                                                                                                \
    do {                                                                                                               \
        const Configuration_Result outcome_ = (call);                                                                  \
        QVERIFY2(outcome_.ok(), Why(outcome_).constData());                                                            \
    } while (false)

// The name of a zip's first entry as stored, and whether it is flagged as UTF-8 (bit 11 of the
// flags), read from the first local file header: flags at offset 6, name length at 26, name at 30.
struct Stored_Name
{
    QByteArray bytes;
    bool utf8 = false;
};

Stored_Name First_Stored_Name(const QByteArray& zip)
{
    if (zip.size() < 30 || !zip.startsWith("PK\x03\x04")) {
        return {};
    }
    const auto u16 = [&](int at) {
        return static_cast<quint16>(static_cast<uchar>(zip[at]) | static_cast<uchar>(zip[at + 1]) << 8);
    };
    return {zip.mid(30, u16(26)), (u16(6) & 0x0800) != 0};
}

// Puts the character set of the C locale in force, as for a program started without LANG: the
// archive's names must not depend on it. Windows has no such switch; its ANSI code page
// (Windows-1252 here) holds none of the Greek, Cyrillic or Japanese letters below.
class Plain_Character_Set
{
public:
#ifdef Q_OS_UNIX
    Plain_Character_Set()
        : m_saved(std::setlocale(LC_CTYPE, nullptr))
    {
        std::setlocale(LC_CTYPE, "C");
    }
    ~Plain_Character_Set()
    {
        std::setlocale(LC_CTYPE, m_saved.constData());
    }

private:
    QByteArray m_saved;
#endif
};

} // namespace

class Test_Archive_Exchange : public QObject
{
    Q_OBJECT

private slots:
    void non_ascii_names_round_trip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("umlaut") << QStringLiteral("Anlage Süd");
        QTest::newRow("Spanish") << QStringLiteral("Estación Ñandú");
        QTest::newRow("Greek") << QStringLiteral("Σταθμός 2");
        QTest::newRow("Cyrillic") << QStringLiteral("Подстанция");
        QTest::newRow("Japanese") << QStringLiteral("工場 3");
    }

    void non_ascii_names_round_trip()
    {
        QFETCH(QString, name);
        [[maybe_unused]] const Plain_Character_Set plain;
        Test_Projects projects;
        QCOMPARE(Create_Configuration_Folder(projects.Path(), name), New_Configuration_Outcome::Created);
        const QByteArray settings = ParGen_Xml_Bytes(ParGen_Defaults_Without_File());
        projects.Write(name + "/ParGen.xml", settings);
        projects.Write(name + "/bin/bankK2.bin", QByteArray(512, '\x2a'));
        const QString archive = projects.Program() + "/" + name + ".zip";
        VERIFY_OK(Export_Configuration(projects.Path(), name, archive));

        // Stored as UTF-8 and flagged so, which every unzip program reads alike.
        const Stored_Name stored = First_Stored_Name(File_Bytes(archive));
        QCOMPARE(stored.bytes, (name + "/").toUtf8());
        QVERIFY2(stored.utf8, "the UTF-8 flag of the entry name is not set");

        Test_Projects other;
        VERIFY_OK(Import_Configuration(other.Path(), archive));
        QCOMPARE(Existing_Configurations(other.Path()), QStringList{name});
        QCOMPARE(other.Read(name + "/ParGen.xml"), settings);
        QCOMPARE(other.Read(name + "/bin/bankK2.bin"), QByteArray(512, '\x2a'));
    }

    // The archive made on Linux comes in whole here, and going back out gives the same bytes, so a
    // Linux computer reads it back as it wrote it.
    void an_archive_made_on_linux_comes_in_and_goes_back_unchanged()
    {
        [[maybe_unused]] const Plain_Character_Set plain;
        Test_Projects projects;
        VERIFY_OK(Import_Configuration(projects.Path(), kLinuxArchive));
        QCOMPARE(Existing_Configurations(projects.Path()), QStringList{kLinuxName});

        const QString folder = projects.File(kLinuxName);
        TParGen_Values values;
        QVERIFY(Read_ParGen_File(folder + "/ParGen.xml", values).ok());
        QCOMPARE(values.Device_Type_Type, 2);
        QCOMPARE(values.Port_Master_TO, QString("500"));
        QCOMPARE(values.Port_0_Devices, (QStringList{"5", "12", "250"}));
        QCOMPARE(values.Port_1_Devices, QStringList{"7"});
        QCOMPARE(values.Ethernet_IP, (std::array<QString, 4>{"10", "0", "0", "50"}));
        // The images are those this build makes from those settings, byte for byte.
        TBank_Images built;
        QVERIFY(Create_Banks(folder + "/ParGen.xml", built).ok());
        QCOMPARE(projects.Read(kLinuxName + "/bin/bank.bin"), built.Bank);
        QCOMPARE(projects.Read(kLinuxName + "/bin/bankK1.bin"), built.BankK1);
        QCOMPARE(projects.Read(kLinuxName + "/bin/bankK2.bin"), built.BankK2);

        const QString back = projects.Program() + "/back.zip";
        VERIFY_OK(Export_Configuration(projects.Path(), kLinuxName, back));
        QCOMPARE(File_Bytes(back), File_Bytes(kLinuxArchive));
    }
};

QTEST_GUILESS_MAIN(Test_Archive_Exchange)

#include "test_archive_exchange.moc"
