// The main window's version-check timer: the options dialog's OK switches it, and its tick shows
// the result on the main window's link.
#include "ProgramFolder.h"

#include "common/Look.h"
#include "options/LocalHttpServer.h"
#include "options/USoftOptions.h"
#include "shell/UTessalyFirmWare.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Opens the options dialog with the main window's button, sets the two connection boxes and
// closes it with OK or Cancel.
void Set_Connection_Options(bool internet, bool update, bool confirm)
{
    When_Modal([=](QWidget* dialog) {
        Control<QCheckBox>(dialog, "CB_En_Con")->setChecked(internet);
        Control<QCheckBox>(dialog, "CB_Update")->setChecked(update);
        QTest::mouseClick(Control<QPushButton>(dialog, confirm ? "Btn_OK" : "Btn_Cancel"), Qt::LeftButton);
    });
    QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Opz"), Qt::LeftButton);
}

} // namespace

class Test_Version_Timer : public QObject
{
    Q_OBJECT

private slots:
    void options_ok_switches_the_timer()
    {
        Program_Folder folder;
        folder.Start();
        FTessalyFirmWare->show();
        const QTimer* timer = FTessalyFirmWare->findChild<QTimer*>("Timer_Update");
        QVERIFY(timer);
        QVERIFY(!timer->isActive());

        struct Step
        {
            bool internet, update, confirm, running;
        };
        // clang-format off
        const Step steps[] = {
            {true,  true,  true,  true},  // both on, OK: runs
            {false, false, false, true},  // Cancel changes nothing
            {true,  false, true,  false}, // update check off: stops
            {true,  true,  false, false}, // Cancel changes nothing
            {true,  true,  true,  true},  // on again
            {false, true,  true,  false}, // internet off, update still ticked: stops
        };
        // clang-format on
        for (const Step& step : steps) {
            Set_Connection_Options(step.internet, step.update, step.confirm);
            QVERIFY(!FSoftOptions->isVisible());
            QCOMPARE(timer->isActive(), step.running);
            if (step.running) {
                QCOMPARE(timer->interval(), 60000);
            }
        }
        QVERIFY(folder.Read("Tessaly.xml").contains("<enable_internet>0</enable_internet><enable_update>1"));
    }

    void a_tick_shows_a_newer_version_on_the_main_window_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("link_shown");
        QTest::newRow("newer") << QByteArray("VER. 2.105") << true;
        QTest::newRow("same") << QByteArray("VER. 2.100") << false;
    }

    void a_tick_shows_a_newer_version_on_the_main_window()
    {
        QFETCH(QByteArray, version);
        QFETCH(bool, link_shown);
        Local_Http_Server server(Local_Http_Server::Answer(200, "OK", version));
        QVERIFY(server.Listen());
        Program_Folder folder;
        folder.Write("Tessaly.xml", "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                                    "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
        folder.Start();
        FSoftOptions->Version_Server = server.Url();
        FTessalyFirmWare->show();
        QTimer* timer = FTessalyFirmWare->findChild<QTimer*>("Timer_Update");
        auto* link = Control<QLabel>(FTessalyFirmWare, "LL_Update");
        QVERIFY(timer->isActive());
        QVERIFY(link->isHidden());

        // Let the first tick come at once instead of after a minute.
        timer->start(1);
        QTRY_VERIFY(server.Request.startsWith("GET "));
        QTRY_COMPARE(timer->interval(), 7200000);
        QTRY_COMPARE(!link->isHidden(), link_shown);
        QVERIFY(timer->isActive());
        if (link_shown) {
            QVERIFY(link->text().contains("New Version Available. Click Here for more Details"));
        }
    }
};

QTEST_MAIN(Test_Version_Timer)
#include "test_version_timer.moc"
