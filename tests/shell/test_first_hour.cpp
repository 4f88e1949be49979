// What a technician finds in the first hour, in English, German and French: the fourth step row,
// the texts of the About box, the settings lists and the update dialog in the user's language,
// room for the translated texts, and the keys of the main window and the About box.
#include "ProgramFolder.h"
#include "check/DeviceCheckEntry.h"
#include "check/UDeviceCheck.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"
#include "settings/UParGen.h"
#include "shell/UAbout.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/RunContext.h"
#include "update/UBoot.h"
#include "update/UHistory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include <functional>

namespace {

// Language files sit in the source tree's languages folder, one per language, named as the
// language plus ".lng", so a language name plus that suffix gives its path.
const QString kLanguages = QStringLiteral(SW58302_SOURCE_DIR "/languages/");
// The literal is split so that the "a" after the escaped bytes is not read as another hex digit of
// the last escape; the result names the French language file and row.
const QString kFrench = QString::fromUtf8("Fran\xC3\xA7"
                                          "ais");

// The windows in the shipped language, changed to as the options dialog changes it.
void Use_Language(const QString& language)
{
    // English is the text set already loaded, so no file is read for it; cleanup reloads the
    // default texts after every row so a language never carries over into the next test.
    if (language != QLatin1String("English")) {
        // A failing QVERIFY here only returns from this helper; the failure is still logged
        // against the running test, which goes on.
        QVERIFY(Change_Language_To_File(kLanguages + language + QStringLiteral(".lng")));
    }
}

// Runs action once the next modal dialog is up.
void When_Modal(std::function<void(QDialog*)> action)
{
    // A zero timer fires only once an event loop runs, so it runs inside the exec of the dialog
    // that the caller opens next; When_Modal must therefore be called before the click that opens
    // it. QTRY_VERIFY keeps processing events until the dialog is up or the wait times out.
    QTimer::singleShot(0, [action] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        action(dialog);
        // Rejecting any dialog the action left open lets the caller's exec return, so a failed
        // check cannot hang the test.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
}

// Whether a control shows its whole text: it is at least as wide as it asks to be.
bool Fits(const QWidget* control)
{
    // For example, a button 170 pixels wide whose text asks for 182 does not fit and fails the
    // check.
    return control->sizeHint().width() <= control->width();
}

// Adds one "language" column with one row per shipped window language; the row name is the
// language in UTF-8.
void Add_Language_Rows()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("Deutsch"), kFrench}) {
        QTest::newRow(language.toUtf8().constData()) << language;
    }
}

// A program folder with one configuration, open.
void Open_Plant(Program_Folder& folder)
{
    // The configuration folder has to exist before it is set as the open one; Set_Files then runs
    // on the main window after the open configuration is set.
    QDir(folder.Path()).mkpath(QStringLiteral("PROJECTS/Plant/bin"));
    folder.Start();
    Set_Open_Configuration(App(), QStringLiteral("Plant"));
    FTessalyFirmWare->Set_Files();
}

} // namespace

// Each test builds its own Program_Folder and drives the single main window FTessalyFirmWare,
// checking layout, texts, keys and written files.
class Test_First_Hour : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls cleanup after every test function and every data row, so each row starts from
    // the default texts.
    void cleanup() { Load_Default_Texts(); }

    // ---- Main window ------------------------------------------------------------------------

    void step_4_row_under_the_three_steps_data() { Add_Language_Rows(); }

    // Runs once per row of Add_Language_Rows, so geometry and texts are checked in English, German
    // and French.
    void step_4_row_under_the_three_steps()
    {
        QFETCH(QString, language);
        Program_Folder folder;
        folder.Start();
        Use_Language(language);
        FTessalyFirmWare->show();
        QVERIFY(QTest::qWaitForWindowExposed(FTessalyFirmWare));

        // The designed rows keep their places; the window grows by one row of 44 pixels.
        QCOMPARE(Control<QWidget>(FTessalyFirmWare, "Btn_CreateBin")->geometry(), QRect(80, 200, 170, 36));
        // The designed height is 352; the step-4 row adds 44, so the fixed window must be 396
        // high.
        QCOMPARE(FTessalyFirmWare->size(), QSize(694, 352 + 44));
        // The separator line moves down by the same 44 pixels, from y 251 to 295.
        QCOMPARE(Control<QWidget>(FTessalyFirmWare, "Shape1")->geometry(), QRect(10, 251 + 44, 674, 1));
        auto* caption = Control<QLabel>(FTessalyFirmWare, "L_Step_4");
        QVERIFY(caption->isVisible());
        // The caption stands at y 260, inside the button row that runs from y 244 to 279 (244 plus
        // height 36).
        QCOMPARE(caption->pos(), QPoint(16, 260));
        // Text_Table is indexed by text number; entry 4 holds the step-4 caption in the language
        // just loaded.
        QCOMPARE(caption->text(), Text_Table()[4]);
        QVERIFY(!Control<QLabel>(FTessalyFirmWare, "L_Step_5")->isVisible());

        auto* check = Control<QPushButton>(FTessalyFirmWare, "Btn_Check_Devices");
        auto* report = Control<QPushButton>(FTessalyFirmWare, "Btn_Report");
        // Both buttons share the row at y 244; the report button starts at 258, which is 80 plus
        // the 170-pixel width plus an 8-pixel gap.
        QCOMPARE(check->geometry(), QRect(80, 244, 170, 36));
        QCOMPARE(report->geometry(), QRect(258, 244, 200, 36));
        // The expected button texts per language, in the order check, report.
        const QStringList expected = language == QLatin1String("English")
                                         ? QStringList{"Check Devices", "Commissioning Report"}
                                     : language == QLatin1String("Deutsch")
                                         ? QStringList{QString::fromUtf8("Geräte prüfen"), "IBN-Protokoll"}
                                         : QStringList{QString::fromUtf8("Vérifier les appareils"), "Rapport de MES"};
        QCOMPARE(check->text(), expected[0]);
        QCOMPARE(report->text(), expected[1]);
        // Only the tail of the tooltip is compared, so the translated name of the modifier key may
        // differ while the D and R keys stay fixed.
        QVERIFY(check->toolTip().endsWith("+D)"));
        QVERIFY(report->toolTip().endsWith("+R)"));
        // The maker's address stays in the bottom right corner, under the new row.
        QVERIFY(Control<QWidget>(FTessalyFirmWare, "L_Norvex")->geometry().bottom() < FTessalyFirmWare->height());
        // The label must lie wholly inside the window and start below the bottom of the new button
        // row.
        QVERIFY(Control<QWidget>(FTessalyFirmWare, "L_Norvex")->y() > check->geometry().bottom());
    }

    void step_captions_fit_in_every_language_data()
    {
        QTest::addColumn<QString>("language");
        // Every .lng file in the folder becomes a row; chopped(4) strips ".lng", so "Deutsch.lng"
        // gives the row "Deutsch".
        for (const QString& file : QDir(kLanguages).entryList({QStringLiteral("*.lng")})) {
            const QString language = file.chopped(4);
            QTest::newRow(language.toUtf8().constData()) << language;
        }
    }

    void step_captions_fit_in_every_language()
    {
        QFETCH(QString, language);
        Program_Folder folder;
        folder.Start();
        Use_Language(language);
        FTessalyFirmWare->show();
        // Every step button and caption shows its whole text in the language.
        for (const char* name : {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_CreateBin", "Btn_Check_Devices",
                                 "Btn_Report", "L_Step_1", "L_Step_4"}) {
            auto* control = Control<QWidget>(FTessalyFirmWare, name);
            // On failure the message gives the name, the actual width and the asked-for width,
            // such as "Btn_Report 200 < 214".
            QVERIFY2(
                Fits(control),
                qPrintable(
                    QStringLiteral("%1 %2 < %3").arg(name).arg(control->width()).arg(control->sizeHint().width())));
        }
    }

    void step_4_buttons_do_what_the_keys_do()
    {
        Program_Folder folder;
        folder.Start();
        FTessalyFirmWare->show();
        // No configuration open: both say what to do first, as Ctrl+D and Ctrl+R do.
        for (const char* name : {"Btn_Check_Devices", "Btn_Report"}) {
            // The recorded messages are cleared before each click so each button's single message
            // is compared alone.
            Message_Box::Clear_Recorded();
            QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, name), Qt::LeftButton);
            QCOMPARE(Program_Folder::Recorded_Texts(), QStringList{"Open or create a configuration first"});
        }
        // With no configuration open, clicking must not create the device-check window.
        QVERIFY(FTessalyFirmWare->Device_Check().Window() == nullptr);

        Message_Box::Clear_Recorded();
        // The open configuration is cleared, its folder made and then opened, the same order
        // Open_Plant keeps, here on a window that is already running.
        Set_Open_Configuration(App(), QString());
        QDir(folder.Path()).mkpath(QStringLiteral("PROJECTS/Plant/bin"));
        Set_Open_Configuration(App(), QStringLiteral("Plant"));
        FTessalyFirmWare->Set_Files();
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Check_Devices"), Qt::LeftButton);
        QVERIFY(FTessalyFirmWare->Device_Check().Window() != nullptr);
        QVERIFY(FTessalyFirmWare->Device_Check().Window()->isVisible());
        // The device-check window is opened on the path of the configuration that is now open.
        QCOMPARE(FTessalyFirmWare->Device_Check().Window()->Conf_Path(), App().Conf_Path);
        FTessalyFirmWare->Device_Check().Window()->close();

        // The report asks its details first, then shows the preview.
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Report"), Qt::LeftButton);
        // The test goes on right after the click, so the details dialog has to be shown without
        // blocking this code; QTRY polls until it is the active modal widget.
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        QCOMPARE(QApplication::activeModalWidget()->objectName(), QString("FReport_Details"));
        QTest::mouseClick(Control<QPushButton>(QApplication::activeModalWidget(), "Btn_OK"), Qt::LeftButton);
        // While no modal widget is up the expression yields an empty string, so QTRY keeps polling
        // instead of dereferencing null.
        QTRY_COMPARE(QApplication::activeModalWidget() == nullptr ? QString()
                                                                  : QApplication::activeModalWidget()->objectName(),
                     QString("FReportPreview"));
        qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
        // The whole path from details to preview must raise no message box.
        QVERIFY(Message_Box::Recorded().isEmpty());
    }

    void configuration_box_menu_shows_the_shortcuts()
    {
        Program_Folder folder;
        folder.Start();
        QMenu menu;
        // The menu is filled by the main window; its actions are looked up by object name to read
        // their shortcuts.
        FTessalyFirmWare->Fill_Configuration_Box_Menu(&menu);
        QCOMPARE(menu.findChild<QAction*>("A_Device_Check")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QCOMPARE(menu.findChild<QAction*>("Act_Report_Preview")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    }

    void main_window_is_fixed_and_tab_starts_at_step_1()
    {
        Program_Folder folder;
        folder.Start();
        FTessalyFirmWare->show();
        FTessalyFirmWare->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(FTessalyFirmWare));
        QVERIFY(!(FTessalyFirmWare->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes fix the window, so the resize to 900 by 600 below is
        // clamped back to 694 by 396.
        QCOMPARE(FTessalyFirmWare->minimumSize(), FTessalyFirmWare->maximumSize());
        FTessalyFirmWare->resize(900, 600);
        QCOMPARE(FTessalyFirmWare->size(), QSize(694, 396));

        // Focus starts on the step-1 button; eight Tab presses then walk every other button in
        // this order, ending on Btn_Close.
        QCOMPARE(FTessalyFirmWare->focusWidget(), Control<QWidget>(FTessalyFirmWare, "Btn_New"));
        QStringList order;
        for (int i = 0; i < 8; ++i) {
            // The key goes to whichever widget holds the focus now, since each Tab moves it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"Btn_Open", "Btn_Prm_Gen", "Btn_CreateBin", "Btn_Check_Devices", "Btn_Report",
                                     "Btn_Info", "Btn_Opz", "Btn_Close"}));
    }

    // ---- About box --------------------------------------------------------------------------

    void about_box_speaks_the_language_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("code_caption");
        // Columns: the language, the expected window title and the expected caption of Label6.
        QTest::newRow("English") << "English"
                                 << "About..."
                                 << "Software Code :";
        QTest::newRow("Deutsch") << "Deutsch"
                                 << "Info..."
                                 << "Softwarecode :";
        // The French title is built from UTF-8 so its accented letter survives any source
        // encoding.
        QTest::newRow("Français") << kFrench << QString::fromUtf8("À propos...") << "Code du logiciel :";
    }

    void about_box_speaks_the_language()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, code_caption);
        Program_Folder folder;
        folder.Start();
        Use_Language(language);
        FTessalyFirmWare->show();
        bool checked = false;
        // The click below blocks in the About box's exec until the dialog closes, so the
        // references captured here stay valid; checked proves the checks ran, since a failed QTRY
        // returns from the lambda early.
        When_Modal([&](QDialog* about) {
            QCOMPARE(about->windowTitle(), title);
            QCOMPARE(Control<QLabel>(about, "Label6")->text(), code_caption);
            // The values stand right of the longest caption, in one column, inside the box.
            const int values = Control<QLabel>(about, "Label9")->x();
            for (const char* caption : {"Label6", "Label3", "Label8"}) {
                QVERIFY2(Control<QLabel>(about, caption)->geometry().right() < values, caption);
            }
            for (const char* value : {"Label10", "Label12"}) {
                QCOMPARE(Control<QLabel>(about, value)->x(), values);
                QVERIFY(Control<QLabel>(about, value)->geometry().right() < about->width());
            }
            // The software code is the same in every language.
            QCOMPARE(Control<QLabel>(about, "Label9")->text(), QString("SW58302"));
            checked = true;
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Info"), Qt::LeftButton);
        QVERIFY(checked);
    }

    void about_box_closes_on_return_and_escape_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        // Return and keypad Enter both accept the box; Escape rejects it.
        QTest::newRow("Return") << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(QDialog::Accepted);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }

    void about_box_closes_on_return_and_escape()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        Program_Folder folder;
        folder.Start();
        TFAbout& about = FTessalyFirmWare->About_Form();
        bool closed = false;
        // Queued before exec so it runs inside the dialog's loop; the key goes to the focused
        // widget, or to the dialog itself when nothing has focus.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(about.isVisible());
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &about, Qt::Key(key));
            // Visibility is read right after the key, so a box closed only by the fallback reject
            // still fails the check.
            closed = !about.isVisible();
            if (about.isVisible()) {
                about.reject();
            }
        });
        // exec returns the dialog's result code, which must match the row, such as Accepted for
        // Return.
        const int answer = about.exec();
        QVERIFY(closed);
        QCOMPARE(answer, result);
    }

    // ---- Step 2 -----------------------------------------------------------------------------

    void settings_lists_show_words_of_the_language_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("device_type_0");
        QTest::addColumn<QString>("even");
        QTest::addColumn<QString>("one_stop_bit");
        // Columns: item 0 of the device-type list, item 1 of every parity list and item 0 of every
        // stop-bits list.
        QTest::newRow("English") << "English"
                                 << "Without Ethernet Port"
                                 << "EVEN"
                                 << "1 Stop Bits";
        QTest::newRow("Deutsch") << "Deutsch"
                                 << "Ohne Ethernet-Port"
                                 << "GERADE"
                                 << "1 Stoppbit";
        QTest::newRow("Français") << kFrench << "Sans port Ethernet"
                                  << "PAIRE"
                                  << "1 bit de stop";
    }

    // Only the shown words change: ParGen.xml keeps the list index.
    void settings_lists_show_words_of_the_language()
    {
        QFETCH(QString, language);
        QFETCH(QString, device_type_0);
        QFETCH(QString, even);
        QFETCH(QString, one_stop_bit);
        Program_Folder folder;
        Open_Plant(folder);
        Use_Language(language);
        When_Modal([&](QDialog* dialog) {
            // All three ports must show the translated words at the same positions.
            QCOMPARE(Control<QComboBox>(dialog, "CB_Device_Type_Type")->itemText(0), device_type_0);
            for (const char* parity : {"CB_Slave1_Parity", "CB_Slave0_Parity", "CB_Master_Parity"}) {
                QCOMPARE(Control<QComboBox>(dialog, parity)->itemText(1), even);
            }
            for (const char* stop_bits : {"CB_Slave1_StopBits", "CB_Slave0_StopBits", "CB_Master_StopBits"}) {
                QCOMPARE(Control<QComboBox>(dialog, stop_bits)->itemText(0), one_stop_bit);
            }
            // Picks parity index 1 and device type index 2; these indices, not the shown words,
            // must reach the file.
            Control<QComboBox>(dialog, "CB_Slave1_Parity")->setCurrentIndex(1);
            Control<QComboBox>(dialog, "CB_Device_Type_Type")->setCurrentIndex(2);
            Message_Box::Queue_Answer(true); // the defaults' empty device lists are saved anyway
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"), Qt::LeftButton);
        TParGen_Values written;
        // Whatever the language, the file holds the index: 1 for the parity and 2 for the device
        // type.
        QVERIFY(Read_ParGen_File(App().ParGen_File, written).ok());
        QCOMPARE(written.Port_1_Par, 1);
        QCOMPARE(written.Device_Type_Type, 2);
        // The raw XML is checked as well, so the index is also what is written to disk.
        QVERIFY(folder.Read("PROJECTS/Plant/ParGen.xml").contains("<Port_1_Par>1</Port_1_Par>"));
    }

    void a_message_leads_to_its_field_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        // Each row pairs a field's object name with the exact message its rule must raise.
        QTest::newRow("two stop bits, slave port 1")
            << "CB_Slave1_StopBits"
            << "Error RS485 1 - Slave!! Only with None Parity is possible to select the 2 Stop Bits";
        QTest::newRow("time-out") << "E_Master_TimeOut"
                                  << "Error RS485 0 / RS232 - Master!! TimeOut must be between 0 and 65000";
        QTest::newRow("third IP octet") << "E_Ethernet_IP3"
                                        << "Error Ethernet!! IP Address 3 must be between 0 and 255";
        QTest::newRow("gateway octet") << "E_Ethernet_GAT4"
                                       << "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255";
    }

    // After the message the wrong field has the focus and is in view, even from the far end of
    // the column and in a panel that was folded away.
    void a_message_leads_to_its_field()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        Program_Folder folder;
        Open_Plant(folder);
        bool checked = false;
        When_Modal([&](QDialog* dialog) {
            // Shrinking the dialog to 300 pixels high makes the column of panels scroll, so the
            // field can start out of view.
            dialog->resize(dialog->width(), 300);
            Control<QComboBox>(dialog, "CB_Device_Type_Type")->setCurrentIndex(1);
            // Parity index 1 is EVEN, as the list test shows; with stop bits at index 1 the
            // two-stop-bits rule fails.
            if (field == QLatin1String("CB_Slave1_StopBits")) {
                Control<QComboBox>(dialog, "CB_Slave1_Parity")->setCurrentIndex(1);
                Control<QComboBox>(dialog, "CB_Slave1_StopBits")->setCurrentIndex(1);
            } else if (field == QLatin1String("E_Ethernet_GAT4")) {
                // The gateway octets are only enabled with this box ticked, so it is ticked first;
                // 300 is above the 255 limit.
                Control<QCheckBox>(dialog, "CB_Ethernet_En_GAT")->setChecked(true);
                Control<QLineEdit>(dialog, field.toLatin1().constData())->setText("300");
            } else {
                // 70000 is above both the time-out limit of 65000 and the octet limit of 255, so
                // one value serves both rows.
                Control<QLineEdit>(dialog, field.toLatin1().constData())->setText("70000");
            }
            auto* wrong = Control<QWidget>(dialog, field.toLatin1().constData());
            // Every panel that holds the field is folded, so the dialog must unfold it again to
            // show the field.
            for (TCategoryPanel* panel : dialog->findChildren<TCategoryPanel*>()) {
                if (panel->isAncestorOf(wrong)) {
                    panel->Set_Collapsed(true);
                }
            }
            auto* column = Control<QScrollArea>(dialog, "CPG");
            // Start from the far end from the field.
            column->verticalScrollBar()->setValue(
                wrong->objectName().startsWith("E_Ethernet") ? 0 : column->verticalScrollBar()->maximum());
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
            // A failed rule leaves the dialog open, with exactly one message recorded.
            QVERIFY(dialog->isVisible());
            QCOMPARE(Program_Folder::Recorded_Texts(), QStringList{message});
            QCOMPARE(dialog->focusWidget(), wrong);
            QVERIFY(wrong->isVisible());
            // The field's rectangle is mapped into viewport coordinates and must lie wholly inside
            // the visible area.
            const QRect in_view(wrong->mapTo(column->viewport(), QPoint()), wrong->size());
            QVERIFY2(column->viewport()->rect().contains(in_view), qPrintable(field));
            checked = true;
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"), Qt::LeftButton);
        QVERIFY(checked);
    }

    void device_type_stays_and_panels_open_again()
    {
        Program_Folder folder;
        Open_Plant(folder);
        // The dialog is shown twice; showing is captured by value because each callback runs after
        // the loop has moved on.
        for (int showing = 0; showing < 2; ++showing) {
            When_Modal([showing](QDialog* dialog) {
                auto* type = Control<TCategoryPanel>(dialog, "CP_Device_Type");
                // The device-type panel has no visible chevron, and neither a header click nor
                // Set_Collapsed hides its list.
                QVERIFY(!Control<QToolButton>(dialog, "CP_Device_Type_Chevron")->isVisible());
                QTest::mouseClick(Control<QWidget>(dialog, "CP_Device_Type_Header"), Qt::LeftButton);
                type->Set_Collapsed(true);
                QVERIFY(Control<QComboBox>(dialog, "CB_Device_Type_Type")->isVisible());
                // A folded slave panel is open again at the next showing.
                auto* slave = Control<TCategoryPanel>(dialog, "CP_Slave1");
                // The slave panel must be open at both showings; in the first it is folded by its
                // chevron, so the second proves it opens again.
                QCOMPARE(slave->Collapsed(), false);
                if (showing == 0) {
                    Control<QToolButton>(dialog, "CP_Slave1_Chevron")->click();
                    QVERIFY(slave->Collapsed());
                }
            });
            QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"), Qt::LeftButton);
        }
    }

    void gateway_fields_follow_their_check_box()
    {
        Program_Folder folder;
        Open_Plant(folder);
        When_Modal([](QDialog* dialog) {
            auto* gateway = Control<QCheckBox>(dialog, "CB_Ethernet_En_GAT");
            // All octets are disabled while the box is off, enabled once it is ticked and disabled
            // again when it is cleared.
            QVERIFY(!gateway->isChecked()); // the defaults leave it off
            for (const char* octet : {"E_Ethernet_GAT1", "E_Ethernet_GAT4"}) {
                QVERIFY2(!Control<QLineEdit>(dialog, octet)->isEnabled(), octet);
            }
            gateway->setChecked(true);
            for (const char* octet : {"E_Ethernet_GAT1", "E_Ethernet_GAT4"}) {
                QVERIFY2(Control<QLineEdit>(dialog, octet)->isEnabled(), octet);
            }
            gateway->setChecked(false);
            QVERIFY(!Control<QLineEdit>(dialog, "E_Ethernet_GAT2")->isEnabled());
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"), Qt::LeftButton);
    }

    void enter_confirms_as_ok()
    {
        Program_Folder folder;
        Open_Plant(folder);
        // -1 matches neither dialog result, so a run that never set it fails the comparison.
        int result = -1;
        When_Modal([](QDialog* dialog) {
            Message_Box::Queue_Answer(true); // the defaults' empty device lists are saved anyway
            // Return in a line edit must work as a click on OK, which writes the file.
            QTest::keyClick(Control<QLineEdit>(dialog, "E_Master_TimeOut"), Qt::Key_Return);
        });
        result = Execute_For_Run(FTessalyFirmWare->ParGen_Form());
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(QFileInfo::exists(App().ParGen_File));

        // Enter on Cancel cancels; on a rule's failure the dialog stays open.
        QFile::remove(App().ParGen_File);
        bool stayed_open = false;
        When_Modal([&stayed_open](QDialog* dialog) {
            auto* timeout = Control<QLineEdit>(dialog, "E_Master_TimeOut");
            timeout->setText("70000");
            // Enter with 70000 in the time-out fails its rule, so the dialog has to stay open.
            QTest::keyClick(timeout, Qt::Key_Enter);
            stayed_open = dialog->isVisible();
            // Return on the Cancel button rejects the dialog rather than confirming it.
            QTest::keyClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::Key_Return);
        });
        result = Execute_For_Run(FTessalyFirmWare->ParGen_Form());
        QVERIFY(stayed_open);
        QCOMPARE(result, int(QDialog::Rejected));
        QVERIFY(!QFileInfo::exists(App().ParGen_File));
    }

    // ---- Room for the translated texts ------------------------------------------------------

    void device_check_buttons_fit_at_the_least_size_data() { Add_Language_Rows(); }

    void device_check_buttons_fit_at_the_least_size()
    {
        QFETCH(QString, language);
        Program_Folder folder;
        Open_Plant(folder);
        Use_Language(language);
        FTessalyFirmWare->Device_Check().Open(FTessalyFirmWare);
        TFDevice_Check* check = FTessalyFirmWare->Device_Check().Window();
        QVERIFY(check);
        // A 1-by-1 resize is clamped to the window's least size, the narrowest room the buttons
        // ever get; processEvents lets the layout settle before widths are read.
        check->resize(1, 1);
        QVERIFY(QTest::qWaitForWindowExposed(check));
        QCoreApplication::processEvents();
        for (const char* name :
             {"Btn_Check_Start", "Btn_Check_Stop", "Btn_Check_Copy", "Btn_Check_Save", "Btn_Check_Close"}) {
            QVERIFY2(Fits(Control<QWidget>(check, name)), name);
        }
        check->close();
    }

    void history_result_column_is_not_cut_data() { Add_Language_Rows(); }

    void history_result_column_is_not_cut()
    {
        QFETCH(QString, language);
        Program_Folder folder;
        Open_Plant(folder);
        // A history fixture is copied into the open configuration so the table has rows to size.
        QVERIFY(QFile::copy(QStringLiteral(SW58302_SOURCE_DIR "/tests/fixtures/report/Plant_North/history.csv"),
                            folder.Path("PROJECTS/Plant/history.csv")));
        Use_Language(language);
        // The window is built with the current text table, given its language, then filled from
        // the open configuration's path.
        TFHistory history(Text_Table(), FTessalyFirmWare);
        history.Set_Lang();
        history.Fill(App().Conf_Path);
        history.show();
        QVERIFY(QTest::qWaitForWindowExposed(&history));
        auto* table = Control<QTableWidget>(&history, "G_History");
        QVERIFY(table->rowCount() > 0);
        // The last column holds the results; every other column must be as wide as the larger of
        // its header hint and its content hint.
        const int last = table->columnCount() - 1;
        for (int column = 0; column < last; ++column) {
            const int needed = std::max(table->horizontalHeader()->sectionSizeHint(column),
                                        static_cast<const QAbstractItemView*>(table)->sizeHintForColumn(column));
            QVERIFY2(table->columnWidth(column) >= needed, qPrintable(QString::number(column)));
        }
        // Nothing lies beyond the right edge, and each result is whole: on one line, or wrapped
        // onto as many as it takes.
        QVERIFY2(
            table->horizontalHeader()->length() <= table->viewport()->width(),
            qPrintable(
                QStringLiteral("%1 > %2").arg(table->horizontalHeader()->length()).arg(table->viewport()->width())));
        QVERIFY(table->columnWidth(last) >= table->horizontalHeader()->sectionSizeHint(last));
        for (int row = 0; row < table->rowCount(); ++row) {
            const QString result = table->item(row, last)->text();
            // Each result is wrapped at the column width less 8 pixels inside a 1000-pixel-high
            // box; a result needing two lines must get a row at least two lines high.
            const QRect needed = table->fontMetrics().boundingRect(QRect(0, 0, table->columnWidth(last) - 8, 1000),
                                                                   Qt::TextWordWrap, result);
            QVERIFY2(needed.height() <= table->rowHeight(row), qPrintable(result));
        }
    }
};

// QTEST_MAIN creates the application object and runs every private slot in turn; the moc include
// is needed because the Q_OBJECT class lives in this file.
QTEST_MAIN(Test_First_Hour)

#include "test_first_hour.moc"
