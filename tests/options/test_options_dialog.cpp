/*
 * Tests the software options dialog against a temporary LANGUAGE folder, the application state,
 * recorded message boxes and a local HTTP server. init resets the state, reloads the English
 * texts, starts recording message boxes and points the program and language paths at a fresh
 * temporary folder. Each test then writes just the language files it needs, and cleanup stops the
 * recording and keeps the folder if the test failed. Options_Dialog builds the dialog as the main
 * window does and loads a chosen language when Language_Changed fires. A shell-open handler set
 * once in initTestCase records the links the dialog would open.
 */
#include "LocalHttpServer.h"
#include "common/Look.h"
#include "common/MessageBox.h"
#include "common/ShellOpen.h"
#include "language/ULanguage.h"
#include "options/LanguageList.h"
#include "options/USoftOptions.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <memory>

namespace {

// Any file counts as a language file; its contents do not matter here.
const QByteArray kAnyLanguage = "STR0 = x\n";

// Holds Deutsch.lng, Deutsch.bmp and DefaultFlag.bmp, which tests copy into the temporary folder
// when they need a real language or real pictures.
const QString kFixtureLanguages = QStringLiteral(SW58302_FIXTURES "/options/LANGUAGE");

// The options dialog as the main window makes and shows it: the run's table, the program's
// language folder, the application state's settings; a chosen language is loaded and applied as
// the main window's Change_Language does.
class Options_Dialog : public TFSoftOptions
{
public:
    // Text_Table() and App().Language_Path are read when each dialog is made. init has pointed the
    // path at the temporary folder by then, so the dialog lists only that test's files.
    Options_Dialog()
        : TFSoftOptions(Text_Table(), App().Language_Path)
    {
        Set_Options(App());
        // Load_Language loads the named language into the run's table, and Set_Lang applies the
        // texts to the dialog again. The fallback test reads the outcome of both from entry 300
        // and the dialog's labels.
        connect(this, &TFSoftOptions::Language_Changed, this, [this](const QString& name) {
            Load_Language(name);
            Set_Lang();
        });
    }
};

// The flag and the name of a language slot counted from 0: I_L1 and L_L1 for slot 0.
QLabel* Slot_Picture(const TFSoftOptions& dialog, int slot)
{
    // Object names count from 1, while slots count from 0. For example, slot 2 is the picture I_L3
    // and the name L_L3.
    return Control<QLabel>(&dialog, QByteArray("I_L" + QByteArray::number(slot + 1)).constData());
}

QLabel* Slot_Name(const TFSoftOptions& dialog, int slot)
{
    return Control<QLabel>(&dialog, QByteArray("L_L" + QByteArray::number(slot + 1)).constData());
}

} // namespace

class Test_Options_Dialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void created_with_its_controls_and_texts();
    void language_pages_data();
    void language_pages();
    void empty_folder_offers_nothing();
    void sorted_names_leave_out_read_only();
    void flag_pictures();
    void question_names_language_in_use_first();
    void vanished_language_falls_back_without_touching_state();
    void enabling_rule_data();
    void enabling_rule();
    void ok_stores_choices();
    void each_showing_refills();
    void check_update_button_data();
    void check_update_button();
    void update_link_shows_and_hides();

private:
    // A dialog shown without blocking, as the main window's modal showing would fill it.
    void Show(TFSoftOptions& dialog);
    // The name labels in a page's slots that are not explicitly hidden, in slot order.
    QList<QLabel*> Visible_Slot_Labels(const TFSoftOptions& dialog) const;

    // A new folder is made in init and dropped in cleanup, so no test sees another test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_languages;
    // Filled by the shell-open handler and cleared in init.
    QList<QUrl> m_opened;
};

void Test_Options_Dialog::initTestCase()
{
    // The handler outlives any single test; each test only clears the list.
    Set_Shell_Open_Handler([this](const QUrl& url) { m_opened.append(url); });
}

void Test_Options_Dialog::init()
{
    // The state is reset first; the fields set below then override it for every test.
    Reset_App_State();
    Load_Default_Texts();
    // From here the dialog's questions can be read back with Recorded and answered ahead with
    // Queue_Answer.
    Message_Box::Start_Recording();
    m_opened.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_languages = QDir(m_dir->path()).filePath(QStringLiteral("LANGUAGE"));
    QVERIFY(QDir().mkdir(m_languages));
    TApplication_State& app = App();
    app.Prog_Path = m_dir->path();
    app.Language_Path = m_languages;
    // Every test starts with English in use; the confirmation texts checked later name it as the
    // language being left.
    app.Language_Name = QStringLiteral("English");
    app.SW_Code = QStringLiteral("SW58302");
}

void Test_Options_Dialog::cleanup()
{
    Message_Box::Stop_Recording();
    // A failed test keeps its folder on disk for inspection; a passing one removes it.
    m_dir->setAutoRemove(!QTest::currentTestFailed());
    m_dir.reset();
}

void Test_Options_Dialog::Show(TFSoftOptions& dialog)
{
    // show() rather than exec(), so the test continues at once. Waiting for the window to be
    // exposed lets later mouse clicks reach the controls.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

QList<QLabel*> Test_Options_Dialog::Visible_Slot_Labels(const TFSoftOptions& dialog) const
{
    QList<QLabel*> shown;
    for (int slot = 0; slot < Language_Slots_Per_Page; ++slot) {
        QLabel* label = Slot_Name(dialog, slot);
        // isHidden reflects only an explicit hide. It works even when the language tab is not the
        // current one, where isVisible would be false for every slot.
        if (!label->isHidden()) {
            shown.append(label);
        }
    }
    return shown;
}

void Test_Options_Dialog::created_with_its_controls_and_texts()
{
    Options_Dialog dialog;
    // The size and the geometries below are pixel-exact, so any change to the layout breaks them.
    QCOMPARE(dialog.size(), QSize(509, 373));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Software Options"));
    QCOMPARE(Control<QLabel>(&dialog, "L_SW_Code")->text(), QStringLiteral("SW58302"));
    for (const char* name : {"P_Title",
                             "L_SW_Desc",
                             "P_Button",
                             "Btn_OK",
                             "Btn_Cancel",
                             "PC_Options",
                             "TS_Language",
                             "L_Sel_Lang",
                             "I_L1",
                             "L_L6",
                             "Btn_Prev",
                             "L_Page_Lang",
                             "Btn_Next",
                             "TS_Con_Options",
                             "CB_En_Con",
                             "CB_Update",
                             "Btn_Check_Update",
                             "LL_Check_Update",
                             "TS_Soft_Settings",
                             "CB_Soft_Set_Jump_Table",
                             "CB_DoubleClick_Auto_Size"}) {
        // Each control is found by its object name; the name is printed if it is missing.
        QVERIFY2(dialog.findChild<QWidget*>(QString::fromLatin1(name)), name);
    }
    QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("Btn_OK"))->geometry(), QRect(16, 6, 110, 28));
    QCOMPARE(Control<QPushButton>(&dialog, "Btn_Next")->geometry(), QRect(379, 205, 110, 28));
    QCOMPARE(Slot_Picture(dialog, 1)->geometry(), QRect(26, 94, 48, 48));
    QCOMPARE(Control<QLabel>(&dialog, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 1"));
    QCOMPARE(Control<QTabWidget>(&dialog, "PC_Options")->tabText(2), QStringLiteral("Software Settings"));
    QCOMPARE(Control<QCheckBox>(&dialog, "CB_DoubleClick_Auto_Size")->text(),
             QStringLiteral("Enable Auto Size of Table Columns by Double Click"));
    // With the reset state, no check box starts ticked.
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        QVERIFY(!box->isChecked());
    }
}

void Test_Options_Dialog::language_pages_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QList<int>>("slots_per_page");

    // Pages hold six slots. For example, 13 files give pages of 6, 6 and 1.
    QTest::newRow("six files, one page") << 6 << QList<int>{6};
    QTest::newRow("seven files, two pages") << 7 << QList<int>{6, 1};
    QTest::newRow("twelve files, two full pages") << 12 << QList<int>{6, 6};
    QTest::newRow("thirteen files, three pages") << 13 << QList<int>{6, 6, 1};
}

void Test_Options_Dialog::language_pages()
{
    QFETCH(int, files);
    QFETCH(QList<int>, slots_per_page);
    for (int i = 1; i <= files; ++i) {
        // The names Lang01 to Lang13 are zero-padded so that sorted order matches numeric order.
        // The first name on page p is therefore Lang((p - 1) * 6 + 1), so page 3 starts with
        // Lang13.
        QVERIFY(Write_File(QDir(m_languages).filePath(QStringLiteral("Lang%1.lng").arg(i, 2, 10, QLatin1Char('0'))),
                           kAnyLanguage));
    }
    Options_Dialog dialog;
    Show(dialog);

    const int pages = static_cast<int>(slots_per_page.size());
    for (int page = 1; page <= pages; ++page) {
        QCOMPARE(Control<QLabel>(&dialog, "L_Page_Lang")->text(), QStringLiteral("Page %1 / %2").arg(page).arg(pages));
        // Previous is hidden on the first page and Next on the last; both show on any middle page.
        QCOMPARE(Control<QPushButton>(&dialog, "Btn_Prev")->isHidden(), page == 1);
        QCOMPARE(Control<QPushButton>(&dialog, "Btn_Next")->isHidden(), page == pages);
        const QList<QLabel*> shown = Visible_Slot_Labels(dialog);
        QCOMPARE(shown.size(), slots_per_page.at(page - 1));
        QCOMPARE(shown.first()->text(), QStringLiteral("Lang%1").arg((page - 1) * 6 + 1, 2, 10, QLatin1Char('0')));
        if (page < pages) {
            QTest::mouseClick(Control<QPushButton>(&dialog, "Btn_Next"), Qt::LeftButton);
        }
    }
    // Next on the last page and Previous on the first stay where they are.
    emit Control<QPushButton>(&dialog, "Btn_Next")->clicked();
    // Show_Page counts from 1.
    QCOMPARE(dialog.Show_Page, pages);
    for (int page = pages - 1; page >= 1; --page) {
        QTest::mouseClick(Control<QPushButton>(&dialog, "Btn_Prev"), Qt::LeftButton);
        QCOMPARE(dialog.Show_Page, page);
    }
    emit Control<QPushButton>(&dialog, "Btn_Prev")->clicked();
    QCOMPARE(dialog.Show_Page, 1);
    QCOMPARE(Visible_Slot_Labels(dialog).size(), slots_per_page.first());
}

void Test_Options_Dialog::empty_folder_offers_nothing()
{
    Options_Dialog dialog;
    Show(dialog);
    // With no files there are 0 pages, yet page 1 is shown. Next stays visible because page 1 is
    // not the page count, 0.
    QCOMPARE(Control<QLabel>(&dialog, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 0"));
    QVERIFY(Control<QPushButton>(&dialog, "Btn_Prev")->isHidden());
    QVERIFY(!Control<QPushButton>(&dialog, "Btn_Next")->isHidden());
    // The first name slot stays shown but empty, with its flag hidden; the other five slots are
    // hidden.
    QVERIFY(!Slot_Name(dialog, 0)->isHidden());
    QVERIFY(Slot_Name(dialog, 0)->text().isEmpty());
    QVERIFY(Slot_Picture(dialog, 0)->isHidden());
    QCOMPARE(Visible_Slot_Labels(dialog).size(), 1);

    // Next changes nothing when there are no pages.
    QTest::mouseClick(Control<QPushButton>(&dialog, "Btn_Next"), Qt::LeftButton);
    QCOMPARE(dialog.Show_Page, 1);
    QCOMPARE(Control<QLabel>(&dialog, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 0"));

    QSignalSpy language_changes(&dialog, &TFSoftOptions::Language_Changed);
    // Clicking the empty slot asks no question and changes no language.
    QTest::mouseClick(Slot_Name(dialog, 0), Qt::LeftButton);
    QVERIFY(Message_Box::Recorded().isEmpty());
    QCOMPARE(language_changes.count(), 0);
    QCOMPARE(dialog.Language_In_Use, QStringLiteral("English"));
}

void Test_Options_Dialog::sorted_names_leave_out_read_only()
{
    const QDir folder(m_languages);
    // The names are in mixed case on purpose, to test the sort.
    for (const char* name : {"zulu.lng", "English.lng", "deutsch.lng", "Italiano.lng", "Francais.lng"}) {
        QVERIFY(Write_File(folder.filePath(QString::fromLatin1(name)), kAnyLanguage));
    }
    // With only the owner's read permission, Francais.lng is not writable, and the dialog leaves
    // it out.
    QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("Francais.lng")), QFileDevice::ReadOwner));
    Options_Dialog dialog;
    Show(dialog);

    QStringList names;
    for (QLabel* label : Visible_Slot_Labels(dialog)) {
        names.append(label->text());
    }
    // The order is case-insensitive: a plain code-point sort would put English and Italiano before
    // deutsch.
    QCOMPARE(names, (QStringList{QStringLiteral("deutsch"), QStringLiteral("English"), QStringLiteral("Italiano"),
                                 QStringLiteral("zulu")}));
    QCOMPARE(Control<QLabel>(&dialog, "L_Page_Lang")->text(), QStringLiteral("Page 1 / 1"));
    // The label names App().Language_Name, which init set to English.
    QCOMPARE(Control<QLabel>(&dialog, "L_Sel_Lang")->text(), QStringLiteral("Selected Language : English"));
}

void Test_Options_Dialog::flag_pictures()
{
    const QDir folder(m_languages);
    for (const char* name : {"Deutsch.lng", "Deutsch.bmp", "DefaultFlag.bmp"}) {
        QVERIFY(QFile::copy(QDir(kFixtureLanguages).filePath(QString::fromLatin1(name)),
                            folder.filePath(QString::fromLatin1(name))));
    }
    for (const char* name : {"Broken.lng", "Huge.lng", "Plain.lng"}) {
        QVERIFY(Write_File(folder.filePath(QString::fromLatin1(name)), kAnyLanguage));
    }
    // Broken.bmp exists but is no bitmap; Huge.bmp has a header that claims 100000 x 100000
    // pixels and nothing after it.
    QVERIFY(Write_File(folder.filePath(QStringLiteral("Broken.bmp")), "not a picture"));
    QByteArray huge = QByteArray::fromHex("424d 36000000 00000000 36000000 28000000");
    huge += QByteArray::fromHex("a0860100 a0860100 0100 1800 00000000 00000000 130b0000 130b0000 00000000 00000000");
    QVERIFY(Write_File(folder.filePath(QStringLiteral("Huge.bmp")), huge));

    Options_Dialog dialog;
    Show(dialog);
    // Broken, Deutsch, Huge, Plain: a flag that cannot be read shows the default flag.
    QCOMPARE(Slot_Name(dialog, 1)->text(), QStringLiteral("Deutsch"));
    for (const int slot : {0, 2, 3}) {
        QVERIFY(!Slot_Picture(dialog, slot)->isHidden());
        // The 16x16 and 24x15 sizes are those of the fixture's default flag and Deutsch flag
        // pictures.
        QCOMPARE(Slot_Picture(dialog, slot)->pixmap().size(), QSize(16, 16));
    }
    QVERIFY(!Slot_Picture(dialog, 1)->isHidden());
    QCOMPARE(Slot_Picture(dialog, 1)->pixmap().size(), QSize(24, 15));

    // Without the default picture a language without a readable flag shows its name alone.
    dialog.hide();
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("DefaultFlag.bmp"))));
    Show(dialog);
    for (const int slot : {0, 2, 3}) {
        QVERIFY(Slot_Picture(dialog, slot)->isHidden());
        QVERIFY(!Slot_Name(dialog, slot)->isHidden());
    }
    QVERIFY(!Slot_Picture(dialog, 1)->isHidden());

    // The name label still chooses the language.
    Message_Box::Queue_Answer(false);
    QTest::mouseClick(Slot_Name(dialog, 3), Qt::LeftButton);
    QCOMPARE(Message_Box::Recorded().size(), 1);
}

void Test_Options_Dialog::question_names_language_in_use_first()
{
    // With Deutsch and English in the folder, slot 0 is Deutsch and slot 1 is English.
    QVERIFY(QFile::copy(QDir(kFixtureLanguages).filePath(QStringLiteral("Deutsch.lng")),
                        QDir(m_languages).filePath(QStringLiteral("Deutsch.lng"))));
    QVERIFY(Write_File(QDir(m_languages).filePath(QStringLiteral("English.lng")), kAnyLanguage));
    Options_Dialog dialog;
    // The spy is made before showing, so every emission is counted.
    QSignalSpy language_changes(&dialog, &TFSoftOptions::Language_Changed);
    Show(dialog);

    Message_Box::Queue_Answer(false);
    // Clicking the flag picture asks the same question as clicking the name.
    QTest::mouseClick(Slot_Picture(dialog, 0), Qt::LeftButton);
    QCOMPARE(Message_Box::Recorded().size(), 1);
    QCOMPARE(Message_Box::Recorded().first().kind, Message_Box::Kind::Confirm);
    QCOMPARE(Message_Box::Recorded().first().text,
             QStringLiteral("Do you want to change the Language from English to Deutsch?"));
    // No: nothing changes.
    QCOMPARE(language_changes.count(), 0);
    QCOMPARE(dialog.Language_In_Use, QStringLiteral("English"));
    // Entry 300 still holds the English title, so the table was not touched.
    QCOMPARE(Text_Table()[300], QStringLiteral("Software Options"));

    // The question comes even for the language in use.
    Message_Box::Clear_Recorded();
    Message_Box::Queue_Answer(false);
    QTest::mouseClick(Slot_Name(dialog, 1), Qt::LeftButton);
    QCOMPARE(Message_Box::Recorded().first().text,
             QStringLiteral("Do you want to change the Language from English to English?"));
}

void Test_Options_Dialog::vanished_language_falls_back_without_touching_state()
{
    QVERIFY(QFile::copy(QDir(kFixtureLanguages).filePath(QStringLiteral("Deutsch.lng")),
                        QDir(m_languages).filePath(QStringLiteral("Deutsch.lng"))));
    // Gone.lng is listed when the dialog is shown, then deleted before it is chosen.
    QVERIFY(Write_File(QDir(m_languages).filePath(QStringLiteral("Gone.lng")), kAnyLanguage));
    App().Language_Name = QStringLiteral("Deutsch");
    Load_Language();
    Options_Dialog dialog;
    QSignalSpy language_changes(&dialog, &TFSoftOptions::Language_Changed);
    Show(dialog);
    QCOMPARE(Slot_Name(dialog, 1)->text(), QStringLiteral("Gone"));
    QVERIFY(QFile::remove(QDir(m_languages).filePath(QStringLiteral("Gone.lng"))));

    // Yes is queued, so the change goes ahead, yet the file no longer exists when it is loaded.
    Message_Box::Queue_Answer(true);
    QTest::mouseClick(Slot_Name(dialog, 1), Qt::LeftButton);
    QCOMPARE(language_changes.count(), 1);
    // The table falls back to the English text for entry 300.
    QCOMPARE(Text_Table()[300], QStringLiteral("Software Options"));
    // The application state keeps Deutsch; only the dialog's own choice moves to Gone.
    QCOMPARE(App().Language_Name, QStringLiteral("Deutsch"));
    QCOMPARE(dialog.Language_In_Use, QStringLiteral("Gone"));
    QCOMPARE(Control<QLabel>(&dialog, "L_Sel_Lang")->text(), QStringLiteral("Selected Language : Gone"));
}

void Test_Options_Dialog::enabling_rule_data()
{
    QTest::addColumn<bool>("internet");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("update_enabled");
    QTest::addColumn<bool>("check_enabled");

    // The Update box is enabled exactly when internet is on. Check Update is enabled only when
    // both are on.
    QTest::newRow("both off") << false << false << false << false;
    QTest::newRow("internet only") << true << false << true << false;
    QTest::newRow("update only") << false << true << false << false;
    QTest::newRow("both on") << true << true << true << true;
}

void Test_Options_Dialog::enabling_rule()
{
    QFETCH(bool, internet);
    QFETCH(bool, update);
    QFETCH(bool, update_enabled);
    QFETCH(bool, check_enabled);

    // Through the flags at showing.
    App().Enable_Internet = internet;
    App().Enable_Update = update;
    Options_Dialog dialog;
    Show(dialog);
    QCOMPARE(Control<QCheckBox>(&dialog, "CB_En_Con")->isChecked(), internet);
    QCOMPARE(Control<QCheckBox>(&dialog, "CB_Update")->isChecked(), update);
    QCOMPARE(Control<QCheckBox>(&dialog, "CB_Update")->isEnabled(), update_enabled);
    QCOMPARE(Control<QPushButton>(&dialog, "Btn_Check_Update")->isEnabled(), check_enabled);

    // And through the user's clicks from the opposite state.
    Control<QTabWidget>(&dialog, "PC_Options")->setCurrentWidget(Control<QWidget>(&dialog, "TS_Con_Options"));
    // The internet box is ticked first, so the Update box is enabled and can be clicked. Update
    // starts from the opposite of the row's value, so one click brings it back.
    Control<QCheckBox>(&dialog, "CB_En_Con")->setChecked(true);
    Control<QCheckBox>(&dialog, "CB_Update")->setChecked(!update);
    // The click lands 4 pixels from the left edge at half height, inside the box.
    QTest::mouseClick(Control<QCheckBox>(&dialog, "CB_Update"), Qt::LeftButton, {},
                      QPoint(4, Control<QCheckBox>(&dialog, "CB_Update")->height() / 2));
    QCOMPARE(Control<QCheckBox>(&dialog, "CB_Update")->isChecked(), update);
    // When the row has internet off, one click unticks it again; when it is on, it is already
    // ticked.
    if (!internet) {
        QTest::mouseClick(Control<QCheckBox>(&dialog, "CB_En_Con"), Qt::LeftButton, {},
                          QPoint(4, Control<QCheckBox>(&dialog, "CB_En_Con")->height() / 2));
    }
    QCOMPARE(Control<QCheckBox>(&dialog, "CB_En_Con")->isChecked(), internet);
    QCOMPARE(Control<QCheckBox>(&dialog, "CB_Update")->isEnabled(), update_enabled);
    QCOMPARE(Control<QCheckBox>(&dialog, "CB_Update")->isChecked(), update);
    QCOMPARE(Control<QPushButton>(&dialog, "Btn_Check_Update")->isEnabled(), check_enabled);
}

void Test_Options_Dialog::ok_stores_choices()
{
    QVERIFY(QFile::copy(QDir(kFixtureLanguages).filePath(QStringLiteral("Deutsch.lng")),
                        QDir(m_languages).filePath(QStringLiteral("Deutsch.lng"))));
    App().Enable_Internet = true;
    App().Enable_Update = true;
    Options_Dialog dialog;
    bool update_enabled = true, update_ticked = false, check_enabled = true;
    // exec() blocks, so a zero-delay timer runs this lambda once exec's event loop has started. It
    // drives the dialog and clicks OK, and the locals it writes by reference outlive exec.
    QTimer::singleShot(0, this, [&] {
        Message_Box::Queue_Answer(true);
        // Deutsch is the only file, so it fills slot 0; Yes lets the change go ahead.
        QTest::mouseClick(Slot_Name(dialog, 0), Qt::LeftButton);
        // Unticking the connection keeps the update box ticked, only disabled.
        Control<QCheckBox>(&dialog, "CB_En_Con")->setChecked(false);
        update_enabled = Control<QCheckBox>(&dialog, "CB_Update")->isEnabled();
        update_ticked = Control<QCheckBox>(&dialog, "CB_Update")->isChecked();
        check_enabled = Control<QPushButton>(&dialog, "Btn_Check_Update")->isEnabled();
        Control<QCheckBox>(&dialog, "CB_Soft_Set_Jump_Table")->setChecked(true);
        QTest::mouseClick(Control<QPushButton>(&dialog, "Btn_OK"), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(!update_enabled);
    QVERIFY(update_ticked);
    QVERIFY(!check_enabled);

    // The choices go back to the main window; the run's settings are its to change.
    QCOMPARE(App().Language_Name, QStringLiteral("English"));
    const TProgram_Settings& app = dialog.Options();
    QCOMPARE(app.Language_Name, QStringLiteral("Deutsch"));
    QCOMPARE(app.Enable_Internet, false);
    QCOMPARE(app.Enable_Update, true);
    QCOMPARE(app.Enable_Jump_Field_Tables, true);
    // This box was never ticked, and the state's value after the reset was not set otherwise.
    QCOMPARE(app.Double_Click_Auto_Size, false);
}

void Test_Options_Dialog::each_showing_refills()
{
    App().Enable_Internet = true;
    App().Enable_Update = true;
    App().Double_Click_Auto_Size = true;
    // Listen takes any free local port, and Url() reads that port, so Url is only valid after
    // Listen succeeds.
    Local_Http_Server server(Local_Http_Server::Answer(200, "OK", "VER. 2.100"));
    QVERIFY(server.Listen());
    Options_Dialog dialog;
    // The server is set before the dialog is shown, so the check button uses this local server.
    dialog.Version_Server = server.Url();
    Show(dialog);
    // Each showing opens on the Language tab.
    QCOMPARE(Control<QTabWidget>(&dialog, "PC_Options")->currentWidget(), Control<QWidget>(&dialog, "TS_Language"));
    QVERIFY(Control<QCheckBox>(&dialog, "CB_DoubleClick_Auto_Size")->isChecked());
    QVERIFY(!Control<QCheckBox>(&dialog, "CB_Soft_Set_Jump_Table")->isChecked());

    Control<QTabWidget>(&dialog, "PC_Options")->setCurrentWidget(Control<QWidget>(&dialog, "TS_Con_Options"));
    QTest::mouseClick(Control<QPushButton>(&dialog, "Btn_Check_Update"), Qt::LeftButton);
    // The answer is awaited on signals; the dialog takes input meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(!Control<QLabel>(&dialog, "LL_Check_Update")->isHidden(), 5000);
    Control<QCheckBox>(&dialog, "CB_En_Con")->setChecked(false);
    // reject() cancels, so unticking the internet box is not stored.
    dialog.reject();

    // Cancelled: the flags stay, and the next showing starts from them again.
    QVERIFY(App().Enable_Internet);
    Show(dialog);
    // The second showing hides the link label again and ticks the boxes from the App() flags.
    QVERIFY(Control<QLabel>(&dialog, "LL_Check_Update")->isHidden());
    QCOMPARE(Control<QTabWidget>(&dialog, "PC_Options")->currentWidget(), Control<QWidget>(&dialog, "TS_Language"));
    QVERIFY(Control<QCheckBox>(&dialog, "CB_En_Con")->isChecked());
    QVERIFY(Control<QPushButton>(&dialog, "Btn_Check_Update")->isEnabled());
}

void Test_Options_Dialog::check_update_button_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("newer");

    using Server = Local_Http_Server;
    // The row named same takes 2.100 as the program's own version. A 500 status is ignored even
    // with a newer body. An empty answer means the connection is accepted but never answered.
    QTest::newRow("newer") << Server::Answer(200, "OK", "VER. 2.105") << true;
    QTest::newRow("same") << Server::Answer(200, "OK", "VER. 2.100") << false;
    QTest::newRow("server error") << Server::Answer(500, "Internal Server Error", "VER. 2.105") << false;
    QTest::newRow("no answer") << QByteArray() << false;
    // "closed" is only a marker: the server gets an empty answer, and the dialog is pointed at a
    // port where nothing listens.
    QTest::newRow("closed port") << QByteArray("closed") << false;
}

void Test_Options_Dialog::check_update_button()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, newer);

    App().Enable_Internet = true;
    App().Enable_Update = true;
    const bool closed = answer == "closed";
    Local_Http_Server server(closed ? QByteArray() : answer);
    QVERIFY(server.Listen());
    Options_Dialog dialog;
    dialog.Version_Server = closed ? Local_Http_Server::Closed_Port_Url() : server.Url();
    // The short timeout lets the row that gets no answer end well within the 5000 ms wait.
    dialog.Version_Timeout_Ms = 300;
    Show(dialog);
    Control<QTabWidget>(&dialog, "PC_Options")->setCurrentWidget(Control<QWidget>(&dialog, "TS_Con_Options"));
    // Before any check, the label is hidden.
    QVERIFY(Control<QLabel>(&dialog, "LL_Check_Update")->isHidden());

    QTest::mouseClick(Control<QPushButton>(&dialog, "Btn_Check_Update"), Qt::LeftButton);
    // The answer is awaited on signals; the dialog takes input meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(!Control<QLabel>(&dialog, "LL_Check_Update")->isHidden(), 5000);
    if (newer) {
        QCOMPARE(Control<QLabel>(&dialog, "LL_Check_Update")->text(),
                 QStringLiteral("<a href=\"http://www.norvex.example/Home/download/download.asp#HD58302\">"
                                "New Version Available. Click Here for more Details</a>"));
        // The label hands over the anchor's target when its link is clicked.
        QTextDocument document;
        document.setHtml(Control<QLabel>(&dialog, "LL_Check_Update")->text());
        const QString target = document.begin().begin().fragment().charFormat().anchorHref();
        QCOMPARE(target, QStringLiteral("http://www.norvex.example/Home/download/download.asp#HD58302"));
        // The signal is emitted as a click on the link would emit it. The handler from
        // initTestCase records the URL instead of opening it.
        emit Control<QLabel>(&dialog, "LL_Check_Update")->linkActivated(target);
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().path(), QStringLiteral("/Home/download/download.asp"));
        QCOMPARE(m_opened.first().fragment(), QStringLiteral("HD58302"));
    } else {
        QCOMPARE(Control<QLabel>(&dialog, "LL_Check_Update")->text(), QStringLiteral("No Update Available"));
        // Plain text format keeps the message from being read as rich text.
        QCOMPARE(Control<QLabel>(&dialog, "LL_Check_Update")->textFormat(), Qt::PlainText);
    }
    // No row, including the error, no-answer and closed-port rows, raises a message box.
    QVERIFY(Message_Box::Recorded().isEmpty());

    // The dialog is still usable after the check.
    Control<QCheckBox>(&dialog, "CB_Update")->setChecked(false);
    // Unticking Update disables Check Update again, even after a finished check.
    QVERIFY(!Control<QPushButton>(&dialog, "Btn_Check_Update")->isEnabled());
    QTest::mouseClick(Control<QPushButton>(&dialog, "Btn_Cancel"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void Test_Options_Dialog::update_link_shows_and_hides()
{
    // The link helper is tested on a bare label in a plain window, without the dialog around it.
    QWidget window;
    auto* link = new QLabel(&window);
    link->hide();
    // True shows the label with the link text from the table; false hides it again.
    Show_Update_Link(link, true, Text_Table());
    QVERIFY(!link->isHidden());
    QCOMPARE(link->text(), QStringLiteral("<a href=\"http://www.norvex.example/Home/download/download.asp#HD58302\">"
                                          "New Version Available. Click Here for more Details</a>"));
    Show_Update_Link(link, false, Text_Table());
    QVERIFY(link->isHidden());
}

// Runs under a full application, because the tests show widgets and click them.
QTEST_MAIN(Test_Options_Dialog)

#include "test_options_dialog.moc"
