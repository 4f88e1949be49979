/*
 * Checks what the user meets around the main window: Qt's standard buttons in the language whose
 * code the language file gives, the window titles, dialogs centred at every showing, grey disabled
 * glyph buttons, long configuration names elided, a fixed main window size, configurations in
 * natural order, keys in the open and settings dialogs, and settings errors in the user's
 * language. When_Modal defers an action with a zero timer until the dialog that a click opens is
 * modal, then hands it that dialog. Measure reads a grabbed widget's pixels so the look can be
 * compared as numbers. cleanup restores the English texts and Qt translator after each slot, so a
 * language that one test loads never reaches the next.
 */
#include "ProgramFolder.h"
#include "common/Look.h"
#include "configurations/ConfigurationFolders.h"
#include "language/QtTranslations.h"
#include "language/ULanguage.h"
#include "options/USoftOptions.h"
#include "settings/UParGen.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <functional>

namespace {

// Language files shipped with the sources, copied into a test's folder by Copy_Shipped_Language.
const QString kShippedLanguages = QStringLiteral(SW58302_SOURCE_DIR "/languages");

// Runs action once the next modal dialog is up, then lets the test go on.
void When_Modal(std::function<void(QWidget*)> action)
{
    // The zero timer fires only once the click's modal loop runs its events, and QTRY_VERIFY then
    // polls until a modal widget exists, failing after its timeout.
    QTimer::singleShot(0, [action] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        action(dialog);
        // A failed check inside the action must not leave the test waiting on an open dialog.
        if (QTest::currentTestFailed() && dialog->isVisible()) {
            dialog->reject();
        }
    });
}

void Copy_Shipped_Language(const Program_Folder& folder, const QString& name)
{
    // The LANGUAGE folder is made first, because QFile::copy does not create the target folder.
    QDir(folder.Path()).mkpath("LANGUAGE");
    QFile::copy(QDir(kShippedLanguages).filePath(name + ".lng"), folder.Path("LANGUAGE/" + name + ".lng"));
}

// The text of the Yes button that a message box shows now.
QString Yes_Button_Text()
{
    // A throwaway box with arbitrary title and text: its Yes button shows whatever text the Qt
    // translator installed now gives.
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

// Pixels of a rendered widget that carry colour (a clearly saturated hue), and the darkest grey.
struct Look_Of
{
    // Counts pixels whose HSV saturation is above 80 and value above 60, both on a 0 to 255 scale.
    int coloured = 0;
    // Starts at 255, the highest lightness, so the first pixel read lowers it to its own value.
    int darkest = 255;
};

Look_Of Measure(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    Look_Of look;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The bool adds as 0 or 1, counting each coloured pixel once.
            look.coloured += c.hsvSaturation() > 80 && c.value() > 60;
            look.darkest = qMin(look.darkest, c.lightness());
        }
    }
    return look;
}

QString Existing_Path(const QString& folder, const QString& file)
{
    const QString path = QDir(folder).filePath(file);
    // An empty string marks a missing file, which the tests use to skip.
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace

class Test_Usability : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Qt's English texts again for the next test.
        Load_Default_Texts();
        // The empty path installs the translator for English again, as the comment above says.
        Install_Qt_Translator(QString());
    }

    // ---- Language of Qt's own buttons -------------------------------------------------------

    void standard_buttons_follow_the_language_code_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("yes");
        QTest::newRow("English") << "English"
                                 << "&Yes";
        QTest::newRow("Deutsch") << "Deutsch"
                                 << "&Ja";
        QTest::newRow("Italiano") << "Italiano"
                                  << "&Sì";
        // The literal is split because a hex escape takes every hex digit after it: "\xA7ais"
        // would read the a as part of the escape.
        QTest::newRow("Français") << QString::fromUtf8("Fran\xC3\xA7"
                                                       "ais")
                                  << "&Oui";
        QTest::newRow("Español") << QString::fromUtf8("Espa\xC3\xB1ol") << QString::fromUtf8("&S\xC3\xAD");
    }

    void standard_buttons_follow_the_language_code()
    {
        QFETCH(QString, language);
        QFETCH(QString, yes);
        const QString system = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // qtbase_de.qm stands for all of Qt's translations; without it every row but English is
        // skipped.
        if (language != "English" && Existing_Path(system, "qtbase_de.qm").isEmpty()) {
            QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
        }
        Program_Folder folder;
        Copy_Shipped_Language(folder, language);
        QDir(folder.Path()).mkpath("LANGUAGE");
        // Tessaly.xml names the last language and is written before Start, which must then set
        // Language_Name to it.
        folder.Write("Tessaly.xml",
                     "<Tessaly><lastlang><language>" + language.toUtf8() + "</language></lastlang></Tessaly>");
        folder.Start();
        QCOMPARE(App().Language_Name, language);
        // The ampersand and case are ignored, so "&Sì" and "Sì" count as the same text.
        QCOMPARE(QString(Yes_Button_Text()).remove('&').toLower(), QString(yes).remove('&').toLower());
    }

    void translation_beside_the_program_comes_first()
    {
        const QString system = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        const QString french = Existing_Path(system, "qtbase_fr.qm");
        if (french.isEmpty()) {
            QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
        }
        Program_Folder folder;
        // A French file under the German name shows which folder was read.
        QDir(folder.Path()).mkpath("translations");
        // A French file under the German name: if "Oui" shows, the file in the program's own
        // translations folder was read, not the system one.
        QVERIFY(QFile::copy(french, folder.Path("translations/qtbase_de.qm")));
        App().Language_Path = folder.Path("LANGUAGE");
        QDir(folder.Path()).mkpath("LANGUAGE");
        // STR1199 carries the language code, here de, which picks qtbase_de.qm.
        folder.Write("LANGUAGE/Deutsch.lng", "STR1199 = de\n");
        App().Language_Name = "Deutsch";
        Load_Language();
        QCOMPARE(Yes_Button_Text().remove('&'), QString("Oui"));
        // Install_Qt_Translator returns the path of the file it installed, which must be the one
        // in the program's folder.
        QCOMPARE(Install_Qt_Translator(folder.Path()), folder.Path("translations/qtbase_de.qm"));
    }

    void file_without_a_known_code_keeps_english_buttons_data()
    {
        QTest::addColumn<QByteArray>("file");
        // A file with no STR1199, one with the unknown code deu, and one with ../de as code must
        // each leave English buttons.
        QTest::newRow("no code") << QByteArray("STR0 = Anfang\n");
        QTest::newRow("unknown code") << QByteArray("STR1199 = deu\n");
        QTest::newRow("path as code") << QByteArray("STR1199 = ../de\n");
    }

    void file_without_a_known_code_keeps_english_buttons()
    {
        QFETCH(QByteArray, file);
        Program_Folder folder;
        App().Language_Path = folder.Path("LANGUAGE");
        folder.Write("LANGUAGE/Deutsch.lng", "STR1199 = de\n");
        folder.Write("LANGUAGE/Other.lng", file);
        App().Language_Name = "Deutsch";
        // Deutsch is loaded first so a German translator is in place before the switch.
        Load_Language();
        // Switching from a translated language to one without a code drops the translation.
        App().Language_Name = "Other";
        Load_Language();
        // Language_Code falls back to en for each of the three files.
        QCOMPARE(Language_Code(Text_Table()), QString("en"));
        QCOMPARE(Yes_Button_Text(), QString("&Yes"));
    }

    // ---- Windows ------------------------------------------------------------------------------

    void titles_are_the_captions()
    {
        Program_Folder folder;
        folder.Start();
        // The main window title is compared in full, trailing space included.
        QCOMPARE(FTessalyFirmWare->windowTitle(),
                 QString("Norvex - Configurator SW58302 - Modbus Master / Modbus MultiSlave "));
        QCOMPARE(FNew_Project->windowTitle(), QString("Create New Configuration"));
        QCOMPARE(FOpenConf->windowTitle(), QString("Open Configuration"));
        QCOMPARE(FSoftOptions->windowTitle(), QString("Software Options"));
        QCOMPARE(FParGen->windowTitle(), QString("Set Communication"));
    }

    void dialogs_are_centred_at_every_showing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("new") << "Btn_New";
        QTest::newRow("open") << "Btn_Open";
        QTest::newRow("about") << "Btn_Info";
        QTest::newRow("options") << "Btn_Opz";
        QTest::newRow("settings") << "Btn_Prm_Gen";
    }

    void dialogs_are_centred_at_every_showing()
    {
        QFETCH(QString, button);
        Program_Folder folder;
        QDir(folder.Path()).mkpath("PROJECTS/Plant");
        folder.Start();
        Set_Open_Configuration(App(), "Plant");
        FTessalyFirmWare->Set_Files();
        // The available geometry of the primary screen leaves out areas reserved by the desktop.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The main window away from the centre: centring on it would be wrong.
        FTessalyFirmWare->move(screen.topLeft());
        FTessalyFirmWare->show();

        QList<QRect> shown;
        for (int showing = 0; showing < 3; ++showing) {
            When_Modal([&shown](QWidget* dialog) {
                shown.append(dialog->geometry());
                // Moving the dialog by 37 and 21 pixels before rejecting it checks that the next
                // showing centres it again and does not reopen it where it was left.
                dialog->move(dialog->pos() + QPoint(37, 21)); // the user drags it away
                static_cast<QDialog*>(dialog)->reject();
            });
            QTest::mouseClick(FTessalyFirmWare->findChild<QPushButton*>(button), Qt::LeftButton);
        }
        QCOMPARE(shown.size(), 3);
        for (const QRect& geometry : shown) {
            // Within one pixel of the screen centre, allowing for odd sizes; the geometry is
            // printed when the check fails.
            QVERIFY2(qAbs(geometry.center().x() - screen.center().x()) <= 1
                         && qAbs(geometry.center().y() - screen.center().y()) <= 1,
                     qPrintable(QString("%1,%2 %3x%4")
                                    .arg(geometry.x())
                                    .arg(geometry.y())
                                    .arg(geometry.width())
                                    .arg(geometry.height())));
            // Every showing must have the same geometry as the first.
            QCOMPARE(geometry, shown.front());
        }
    }

    void update_dialog_shows_again_after_a_drop_down_list_was_open()
    {
        Program_Folder folder;
        QDir(folder.Path()).mkpath("PROJECTS/Plant/bin");
        folder.Start();
        Set_Open_Configuration(App(), "Plant");
        FTessalyFirmWare->Set_Files();
        FTessalyFirmWare->show();
        // An opened list leaves its popup window among the panel's children.
        QTest::failOnWarning(QRegularExpression("setTabOrder"));
        for (int showing = 0; showing < 2; ++showing) {
            // A Yes is queued before each showing, since the configuration has no ParGen.xml and
            // Step 3 asks first.
            Message_Box::Queue_Answer(true); // send the defaults: the configuration has no settings
            When_Modal([](QWidget* dialog) {
                auto* options = dialog->findChild<QComboBox*>("CB_Update_Options");
                // Opening and closing the list creates its popup, which is what the second showing
                // must survive.
                options->showPopup();
                options->hidePopup();
                static_cast<QDialog*>(dialog)->reject();
            });
            QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_CreateBin"), Qt::LeftButton);
        }
    }

    void disabled_glyph_buttons_are_grey()
    {
        Program_Folder folder;
        folder.Start();
        auto* button = FSoftOptions->findChild<TLbButton*>("Btn_Check_Update");
        QVERIFY(button);
        // A fixed size makes both grabs cover the same area, so the counts can be compared.
        button->resize(204, 28);
        button->setEnabled(true);
        const Look_Of enabled = Measure(button);
        button->setEnabled(false);
        const Look_Of disabled = Measure(button);
        // The enabled button must have more than 20 coloured pixels; the count is printed when it
        // has not.
        QVERIFY2(enabled.coloured > 20, qPrintable(QString::number(enabled.coloured)));
        QCOMPARE(disabled.coloured, 0);                    // the glyph has lost its colour
        // The darkest pixel of the disabled button is at least 40 lighter than the darkest of the
        // enabled one.
        QVERIFY(disabled.darkest >= enabled.darkest + 40); // the caption is a light grey
    }

    void long_configuration_name_is_elided_with_the_whole_name_as_tool_tip()
    {
        // Sixty W characters make a name far wider than the Shape2 frame.
        const QString name = "Pumping station " + QString(60, 'W') + " north";
        Program_Folder folder;
        QDir(folder.Path()).mkpath("PROJECTS/" + name);
        QDir(folder.Path()).mkpath("PROJECTS/Short");
        folder.Start();
        FTessalyFirmWare->show();
        auto* shape = FTessalyFirmWare->findChild<QFrame*>("Shape2");
        auto* line = FTessalyFirmWare->findChild<QLabel*>("L_Name_Conf_L2");

        // The long name is opened first, then Short, so the label must shrink back as well as
        // elide.
        for (const QString& open : {name, QString("Short")}) {
            When_Modal([open](QWidget* dialog) {
                auto* list = dialog->findChild<QListWidget*>("ListBox1");
                list->setCurrentItem(list->findItems(open, Qt::MatchExactly).value(0));
                QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
            });
            QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
            QCOMPARE(App().Conf_Name, open);
            // The name label's right edge stays inside the frame, and both carry the whole name as
            // tool tip.
            QVERIFY(line->geometry().right() <= shape->geometry().right());
            QCOMPARE(line->toolTip(), open);
            QCOMPARE(shape->toolTip(), open);
        }
        // After Short the label holds the name as it is, not elided.
        QCOMPARE(line->text(), QString("Short"));

        When_Modal([name](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("ListBox1");
            list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QVERIFY(line->text().startsWith("Pumping station W"));
        // U+2026 is the ellipsis added at the end of the elided name.
        QVERIFY(line->text().endsWith(QChar(0x2026)));
    }

    void main_window_keeps_its_designed_size()
    {
        Program_Folder folder;
        folder.Start();
        FTessalyFirmWare->show();
        // Its layout is fixed: neither smaller (the buttons at the top right) nor larger (the
        // controls would stay in the corner).
        FTessalyFirmWare->resize(300, 200);
        // Neither shrinking nor growing changes the size: both attempts leave 694 by 396 pixels.
        QCOMPARE(FTessalyFirmWare->size(), QSize(694, 352 + 44));
        FTessalyFirmWare->resize(900, 500);
        QCOMPARE(FTessalyFirmWare->size(), QSize(694, 352 + 44));
    }

    // ---- Keyboard and the open dialog -------------------------------------------------------

    void configurations_in_natural_order_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("sorted");
        // Digits compare by value, so 2 sorts before 10.
        QTest::newRow("numbers by value")
            << QStringList{"Line 10", "Line 2", "Line 1"} << QStringList{"Line 1", "Line 2", "Line 10"};
        QTest::newRow("case ignored") << QStringList{"beta", "Alpha", "gamma", "Delta"}
                                      << QStringList{"Alpha", "beta", "Delta", "gamma"};
        // Leading zeros do not count: P009 is 9, so it falls between P1 and P10.
        QTest::newRow("leading zeros") << QStringList{"P10", "P009", "P1"} << QStringList{"P1", "P009", "P10"};
        // A shorter name sorts first, so "a" comes before "a1", and the digit comes before the
        // letter in "ab".
        QTest::newRow("number before letters") << QStringList{"ab", "a1", "a"} << QStringList{"a", "a1", "ab"};
        QTest::newRow("locale collation")
            << QStringList{"Zeta", QString::fromUtf8("ärger Süd"), "Plant 10", "Plant 9", "apfel"}
            << QStringList{"apfel", QString::fromUtf8("ärger Süd"), "Plant 9", "Plant 10", "Zeta"};
        // The 21 digits exceed what a 64-bit integer holds, yet the name still sorts after x99.
        QTest::newRow("long numbers") << QStringList{"x123456789012345678901", "x99"}
                                      << QStringList{"x99", "x123456789012345678901"};
    }

    void configurations_in_natural_order()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, sorted);
        QTemporaryDir projects;
        for (const QString& name : names) {
            // Each name is a folder in a fresh temporary directory, which Existing_Configurations
            // then lists in order.
            QVERIFY(QDir(projects.path()).mkdir(name));
        }
        QCOMPARE(Existing_Configurations(projects.path()), sorted);
        // Names differing only in case must not compare equal, so their order stays fixed.
        QCOMPARE(Natural_Compare("Line 2", "line 2") == 0, false); // a fixed order even then
        QCOMPARE(Natural_Compare("a", "a"), 0);
    }

    void open_dialog_keys()
    {
        Program_Folder folder;
        for (const char* name : {"Line 10", "line 2", "Line 1"}) {
            QDir(folder.Path()).mkpath(QString("PROJECTS/") + name);
        }
        folder.Start();
        FTessalyFirmWare->show();

        // The list has the focus at every showing, even after the user left it last time.
        QStringList listed;
        for (int showing = 0; showing < 2; ++showing) {
            When_Modal([&listed](QWidget* dialog) {
                auto* list = dialog->findChild<QListWidget*>("ListBox1");
                // The list has the focus when the dialog comes up, at each showing.
                QCOMPARE(dialog->focusWidget(), list);
                listed.clear();
                for (int i = 0; i < list->count(); ++i) {
                    listed << list->item(i)->text();
                }
                // With configurations present, the hint stays hidden.
                QVERIFY(!dialog->findChild<QLabel*>("L_No_Configuration")->isVisibleTo(dialog));
                // Focus is left on Cancel before rejecting, so the second showing proves the list
                // gets it back.
                dialog->findChild<QPushButton*>("Btn_Cancel")->setFocus();
                static_cast<QDialog*>(dialog)->reject();
            });
            QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        }
        QCOMPARE(listed, (QStringList{"Line 1", "line 2", "Line 10"}));

        // Down, then Enter opens the entry.
        When_Modal([](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("ListBox1");
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QCOMPARE(App().Conf_Name, QString("line 2"));

        // A double click on an entry opens it.
        When_Modal([](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>("ListBox1");
            const QRect last = list->visualItemRect(list->item(2));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, last.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, last.center());
            QVERIFY(!dialog->isVisible());
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QCOMPARE(App().Conf_Name, QString("Line 10"));
    }

    void open_dialog_with_no_configuration_shows_a_hint()
    {
        Program_Folder folder;
        folder.Start();
        FTessalyFirmWare->show();
        bool stayed_open = false;
        When_Modal([&stayed_open](QWidget* dialog) {
            auto* hint = dialog->findChild<QLabel*>("L_No_Configuration");
            QVERIFY(hint->isVisibleTo(dialog));
            QCOMPARE(hint->text(),
                     QString("There is no configuration yet.\nCreate one with New Configuration in Step 1."));
            // Enter has no entry to open.
            QTest::keyClick(dialog->findChild<QListWidget*>("ListBox1"), Qt::Key_Return);
            stayed_open = dialog->isVisible();
            static_cast<QDialog*>(dialog)->reject();
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Open"), Qt::LeftButton);
        QVERIFY(stayed_open);
    }

    void enter_in_the_add_field_adds_the_id_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("slave port 1") << "Slave1";
        QTest::newRow("slave port 0") << "Slave0";
    }

    void enter_in_the_add_field_adds_the_id()
    {
        QFETCH(QString, port);
        Program_Folder folder;
        QDir(folder.Path()).mkpath("PROJECTS/Plant");
        folder.Start();
        Set_Open_Configuration(App(), "Plant");
        FTessalyFirmWare->Set_Files();
        FTessalyFirmWare->show();
        QStringList entries;
        bool stayed_open = false;
        // The port is captured by value and the rest by reference; the field and list names are
        // built from it, such as E_Slave1_Add_Dev.
        When_Modal([&, port](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>("E_" + port + "_Add_Dev");
            edit->setText("12");
            QTest::keyClick(edit, Qt::Key_Return);
            edit->setText("12");
            // Key_Return is the main Enter key and Key_Enter the keypad one; both must add, and
            // the second 12 is a duplicate.
            QTest::keyClick(edit, Qt::Key_Enter); // the same ID again: refused like the button does
            auto* list = dialog->findChild<QListWidget*>("LB_" + port + "_List_Devices");
            for (int i = 0; i < list->count(); ++i) {
                entries << list->item(i)->text();
            }
            stayed_open = dialog->isVisible();
            static_cast<QDialog*>(dialog)->reject();
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"), Qt::LeftButton);
        // Only the first 12 is listed, the dialog stays open, and one box reports the duplicate.
        QCOMPARE(entries, QStringList{"12"});
        QVERIFY(stayed_open);
        QCOMPARE(Message_Box::Recorded().size(), 1); // the duplicate message
    }

    void damaged_settings_file_is_reported_in_the_users_language()
    {
        Program_Folder folder;
        Copy_Shipped_Language(folder, "Deutsch");
        folder.Write("Tessaly.xml", "<Tessaly><lastlang><language>Deutsch</language></lastlang></Tessaly>");
        // The closing tag does not match the opening one, so the file cannot be parsed.
        folder.Write("PROJECTS/Plant/ParGen.xml", "<Par_Gen><Port_1_Baud>3</Port_Baud></Par_Gen>");
        folder.Start();
        Set_Open_Configuration(App(), "Plant");
        FTessalyFirmWare->Set_Files();
        FTessalyFirmWare->show();
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Prm_Gen"), Qt::LeftButton);
        const QList<Message_Box::Shown> shown = Message_Box::Recorded();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].kind == Message_Box::Kind::Report);
        // Split again because "\xA4digt" would read d as a hex digit; the German text is followed
        // by a blank line and the parser's detail.
        QVERIFY2(shown[0].text.startsWith(QString::fromUtf8("Die Einstellungsdatei dieser Konfiguration ist "
                                                            "besch\xC3\xA4"
                                                            "digt und wurde nicht ge\xC3\xA4"
                                                            "ndert.\n\n")),
                 qPrintable(shown[0].text));
        // The parser's detail names the mismatched tag.
        QVERIFY(shown[0].text.contains("mismatch"));
        // The damaged file is left byte for byte as written.
        QCOMPARE(folder.Read("PROJECTS/Plant/ParGen.xml"), QByteArray("<Par_Gen><Port_1_Baud>3</Port_Baud></Par_Gen>"));
    }

    void options_page_names_the_language_of_the_windows_after_cancel()
    {
        Program_Folder folder;
        Copy_Shipped_Language(folder, "English");
        Copy_Shipped_Language(folder, "Deutsch");
        folder.Start();
        FTessalyFirmWare->show();
        QCOMPARE(App().Language_Name, QString("English"));

        When_Modal([](QWidget* dialog) {
            // The Yes is queued inside the dialog, before the click on the language label.
            Message_Box::Queue_Answer(true);
            // Deutsch comes first in the sorted list.
            QTest::mouseClick(dialog->findChild<QLabel*>("L_L1"), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Opz"), Qt::LeftButton);
        // After Cancel the stored language is still English, yet the main window's buttons are
        // German.
        QCOMPARE(App().Language_Name, QString("English"));
        QCOMPARE(Control<QPushButton>(FTessalyFirmWare, "Btn_New")->text(), QString("Neue Konfiguration"));

        QString selected;
        When_Modal([&selected](QWidget* dialog) {
            selected = dialog->findChild<QLabel*>("L_Sel_Lang")->text();
            QTest::mouseClick(dialog->findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Opz"), Qt::LeftButton);
        // The options page opened again names Deutsch, after the table text, as the language now
        // shown.
        QCOMPARE(selected, Text_Table()[304] + "Deutsch");
    }
};

// QTEST_MAIN makes the application object and runs every slot of Test_Usability, with cleanup
// after each one.
QTEST_MAIN(Test_Usability)

#include "test_usability.moc"
