// The shipped languages in the real windows: picked in the options dialog, every window that
// holds texts speaks the new language at once.
#include "ProgramFolder.h"

#include "common/Look.h"
#include "language/ULanguage.h"
#include "options/USoftOptions.h"
#include "settings/UParGen.h"
#include "shell/UNew_Project.h"
#include "shell/UTessalyFirmWare.h"

#include <QLabel>

namespace {

// Copies every .lng and .bmp file from the source tree's languages folder into the program
// folder's LANGUAGE folder, making that folder first.
void Install_Shipped_Languages(const Program_Folder& folder)
{
    const QDir shipped(QStringLiteral(SW58302_SOURCE_DIR "/languages"));
    QDir().mkpath(folder.Path("LANGUAGE"));
    for (const QString& file : shipped.entryList({"*.lng", "*.bmp"}, QDir::Files)) {
        QVERIFY(QFile::copy(shipped.filePath(file), folder.Path("LANGUAGE/" + file)));
    }
}

// Chooses language in the options dialog (answering its question with Yes) and confirms.
void Choose_Language(const QString& language)
{
    // Queued so that it runs inside the options dialog's own event loop, which the click at the
    // end of Choose_Language opens and which blocks until the dialog closes.
    QTimer::singleShot(0, [language] {
        QTRY_VERIFY(QApplication::activeModalWidget() == FSoftOptions);
        // Page through until the language shows, then click its name.
        for (int page = 0; page < 10; ++page) {
            for (QLabel* name : FSoftOptions->L_L) {
                if (name->isVisible() && name->text() == language) {
                    // The answer is queued before the click because clicking a language name asks
                    // a question at once.
                    Message_Box::Queue_Answer(true);
                    QTest::mouseClick(name, Qt::LeftButton);
                    QTest::mouseClick(FSoftOptions->Btn_OK, Qt::LeftButton);
                    return;
                }
            }
            QTest::mouseClick(FSoftOptions->Btn_Next, Qt::LeftButton);
        }
        // Reached only when ten pages went by without the name, which ends this driver.
        QFAIL("language not listed");
    });
    // Returns only after the queued driver has pressed OK.
    QTest::mouseClick(FTessalyFirmWare->Btn_Opz, Qt::LeftButton);
}

} // namespace

class Languages_Test : public QObject
{
    Q_OBJECT

private slots:
    void switching_between_shipped_languages()
    {
        Program_Folder folder;
        Install_Shipped_Languages(folder);
        folder.Start();
        FTessalyFirmWare->show();
        // Kept to prove that each switch changes this text and that English brings it back
        // exactly.
        const QString english = FTessalyFirmWare->Btn_New->text();

        Choose_Language(QStringLiteral("Deutsch"));
        QCOMPARE(App().Language_Name, QString("Deutsch"));
        const QString german = FTessalyFirmWare->Btn_New->text();
        QVERIFY(german != english);
        // Windows other than the main one take their titles from the new table at once.
        QCOMPARE(FNew_Project->windowTitle(), Text_Table()[100]);
        QCOMPARE(FParGen->windowTitle(), Text_Table()[400]);
        QVERIFY(folder.Read("Tessaly.xml").contains("<language>Deutsch</language>"));

        Choose_Language(QString::fromUtf8("Español"));
        QCOMPARE(App().Language_Name, QString::fromUtf8("Español"));
        QVERIFY(FTessalyFirmWare->Btn_New->text() != german);
        QVERIFY(FTessalyFirmWare->Btn_New->text() != english);
        // A screenshot is saved only when SW58302_SCREENSHOTS names a folder.
        if (qEnvironmentVariableIsSet("SW58302_SCREENSHOTS")) {
            FTessalyFirmWare->grab().save(qEnvironmentVariable("SW58302_SCREENSHOTS") + "/main_window_es.png");
        }

        Choose_Language(QStringLiteral("English"));
        QCOMPARE(FTessalyFirmWare->Btn_New->text(), english);
    }
};

QTEST_MAIN(Languages_Test)
#include "tst_languages.moc"
