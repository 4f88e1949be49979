// The shipped languages in the real windows: picked in the options dialog, every window that
// holds texts speaks the new language at once.
#include "ProgramFolder.h"
#include "check/UDeviceCheck.h"
#include "common/Look.h"
#include "configurations/ConfigurationFolders.h"
#include "configurations/ProgramSettings.h"
#include "language/ULanguage.h"
#include "language/WindowEntries.h"
#include "language/texts/OpenConfTexts.h"
#include "options/USoftOptions.h"
#include "report/UReportDetails.h"
#include "settings/UParGen.h"
#include "shell/ConfigurationNameDialog.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/Controls.h"
#include "support/ModalDriver.h"
#include "update/UBatchUpdate.h"
#include "update/UBoot.h"
#include "update/UHistory.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

namespace {

void Install_Shipped_Languages(const Program_Folder& folder)
{
    const QDir shipped(QStringLiteral(SW58302_SOURCE_DIR "/languages"));
    QDir().mkpath(folder.Path("LANGUAGE"));
    for (const QString& file : shipped.entryList({"*.lng", "*.bmp"}, QDir::Files)) {
        QVERIFY(QFile::copy(shipped.filePath(file), folder.Path("LANGUAGE/" + file)));
    }
}

void Open_Configuration(const Program_Folder& folder, const QString& name)
{
    QDir(folder.Path()).mkpath("PROJECTS/" + name + "/bin");
    Set_Open_Configuration(App(), name);
    FTessalyFirmWare->Set_Files();
}

QString Text(QWidget* window, const char* name)
{
    if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(name))) {
        return label->text();
    }
    return Control<QAbstractButton>(window, name)->text();
}

// What the options dialog shows right after the language click, while it is still open.
struct Shown_While_Open
{
    QString selected;
    QString page;
};

// Opens the options dialog from the main window, clicks language (answering the question with
// Yes) and closes the dialog with OK or Cancel.
Shown_While_Open Choose_Language(const QString& language, bool confirm = true)
{
    Shown_While_Open shown;
    When_Modal([&](QWidget* dialog) {
        QCOMPARE(dialog, static_cast<QWidget*>(FSoftOptions));
        // Page through until the language shows, then click its name.
        for (int page = 0; page < 10; ++page) {
            for (int slot = 1; slot <= 6; ++slot) {
                auto* name = Control<QLabel>(dialog, qPrintable(QStringLiteral("L_L%1").arg(slot)));
                if (name->isVisible() && name->text() == language) {
                    Message_Box::Queue_Answer(true);
                    QTest::mouseClick(name, Qt::LeftButton);
                    shown.selected = Text(dialog, "L_Sel_Lang");
                    shown.page = Text(dialog, "L_Page_Lang");
                    QTest::mouseClick(Control<QPushButton>(dialog, confirm ? "Btn_OK" : "Btn_Cancel"), Qt::LeftButton);
                    return;
                }
            }
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Next"), Qt::LeftButton);
        }
        QFAIL("language not listed");
    });
    QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Opz"), Qt::LeftButton);
    return shown;
}

// The texts that tell the language of every window that holds texts.
QStringList Window_Texts()
{
    return {Text(FTessalyFirmWare, "L_Begin"),
            Text(FTessalyFirmWare, "L_Name_Conf"),
            Text(FTessalyFirmWare, "L_Name_Conf_L2"),
            Text(FNew_Project, "Label1"),
            Text(FNew_Project, "Btn_Cancel"),
            Text(FOpenConf, "Label1"),
            Text(FOpenConf, "Btn_Cancel"),
            Text(FSoftOptions, "CB_En_Con"),
            Text(FSoftOptions, "Btn_Cancel"),
            Text(FParGen, "L_SW_Desc"),
            Text(FParGen, "Btn_Cancel")};
}

const QStringList kEnglish = {"Begin",  "Opened Configuration of the Converter : ",
                              "Line1",  "Name of the new Configuration",
                              "Cancel", "List of Avaliable Configurations",
                              "Cancel", "Enable Internet Connection",
                              "Cancel", "Set Communication Setting",
                              "Cancel"};

const QStringList kGerman = {"Start",     QString::fromUtf8("Geöffnete Konfiguration des Konverters: "),
                             "Line1",     "Name der neuen Konfiguration",
                             "Abbrechen", QString::fromUtf8("Verfügbare Konfigurationen"),
                             "Abbrechen", "Internetverbindung aktivieren",
                             "Abbrechen", "Kommunikationseinstellungen",
                             "Abbrechen"};

// Every text a window shows from the table, as captions, hints, titles and tab names.
QStringList Shown_Texts(const QWidget* window)
{
    QStringList texts{window->windowTitle(), window->toolTip()};
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        texts << widget->windowTitle() << widget->toolTip();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (const auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                texts << tabs->tabText(i);
            }
        }
    }
    return texts;
}

// Each entry marks itself ("#12#"); the windows then show which entries they read, and where.
void Mark_Every_Entry()
{
    TText_Table marks = Text_Table(); // every entry there, replaced below
    for (int index = 0; index < TText_Table::Size; ++index) {
        marks.Replace(index, QStringLiteral("#%1#").arg(index));
    }
    QVERIFY(Change_Language_To_Table(marks, QStringLiteral("Marks")));
    FBoot->Set_Lang();
}

// What control shows as property: the text Set_Lang put there.
QString Shown_As(const QObject* control, Text_Property property)
{
    const auto* widget = qobject_cast<const QWidget*>(control);
    const auto* action = qobject_cast<const QAction*>(control);
    switch (property) {
    case Text_Property::Title:
        return widget ? widget->windowTitle() : QString();
    case Text_Property::Caption:
    case Text_Property::Fitted_Caption:
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            return label->text();
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            return button->text();
        }
        return action ? action->text() : QString();
    case Text_Property::Hint:
        return widget ? widget->toolTip() : action ? action->toolTip() : QString();
    case Text_Property::Tab:
        for (const QWidget* parent = widget ? widget->parentWidget() : nullptr; parent;
             parent = parent->parentWidget()) {
            if (const auto* tabs = qobject_cast<const QTabWidget*>(parent); tabs && tabs->indexOf(widget) >= 0) {
                return tabs->tabText(tabs->indexOf(widget));
            }
        }
        return QString();
    }
    return QString();
}

// The controls called name that belong to window itself, not to a dialog it holds.
QList<QObject*> Own_Controls(QWidget* window, const char* name)
{
    QList<QObject*> own;
    for (QObject* object : window->findChildren<QObject*>(QString::fromLatin1(name))) {
        QObject* holder = object;
        while (holder && !holder->isWidgetType()) {
            holder = holder->parent();
        }
        if (holder && static_cast<QWidget*>(holder)->window() == window) {
            own.append(object);
        }
    }
    return own;
}

} // namespace

class Test_Languages : public QObject
{
    Q_OBJECT

private slots:
    // Starts with shipped languages installed and the configuration Line1 open before the window
    // shows, so the main window's box lines match kEnglish, name included, from the first check.
    void switching_between_shipped_languages()
    {
        Program_Folder folder;
        Install_Shipped_Languages(folder);
        folder.Start();
        Open_Configuration(folder, "Line1");
        FTessalyFirmWare->show();
        QCOMPARE(Window_Texts(), kEnglish);

        // Choosing Deutsch must take effect in every window, set Language_Name, and be written
        // into Tessaly.xml as the language element.
        Choose_Language(QStringLiteral("Deutsch"));
        QCOMPARE(App().Language_Name, QString("Deutsch"));
        // The configuration stays named in the main window's box.
        QCOMPARE(Window_Texts(), kGerman);
        QVERIFY(folder.Read("Tessaly.xml").contains("<language>Deutsch</language>"));

        // The Spanish texts are not spelled out here; each slot must differ from both the English
        // and the German text, except the Line1 slot, which holds the configuration name in every
        // language.
        Choose_Language(QString::fromUtf8("Español"));
        QCOMPARE(App().Language_Name, QString::fromUtf8("Español"));
        const QStringList spanish = Window_Texts();
        for (int i = 0; i < spanish.size(); ++i) {
            if (kEnglish[i] != "Line1") {
                QVERIFY2(spanish[i] != kEnglish[i] && spanish[i] != kGerman[i], qPrintable(spanish[i]));
            }
        }
        // Screenshots are written only when the environment variable names a folder.
        if (qEnvironmentVariableIsSet("SW58302_SCREENSHOTS")) {
            FTessalyFirmWare->grab().save(qEnvironmentVariable("SW58302_SCREENSHOTS") + "/main_window_es.png");
        }

        // Going back to English must give exactly kEnglish again, so no German or Spanish text
        // remains in any of the eleven places.
        Choose_Language(QStringLiteral("English"));
        QCOMPARE(Window_Texts(), kEnglish);
    }

    void cancel_after_a_language_change_keeps_the_new_texts()
    {
        Program_Folder folder;
        Install_Shipped_Languages(folder);
        folder.Start();
        Open_Configuration(folder, "Line1");
        FTessalyFirmWare->show();

        // confirm false answers the question Yes, then closes the dialog with Cancel instead of
        // OK.
        const Shown_While_Open shown = Choose_Language(QStringLiteral("Deutsch"), false);
        // Exactly one message is recorded: the confirmation question, naming the old and the new
        // language.
        QCOMPARE(Message_Box::Recorded().size(), 1);
        QCOMPARE(Message_Box::Recorded().first().text,
                 QStringLiteral("Do you want to change the Language from English to Deutsch?"));
        // The dialog's labels that carry data show the new texts and the chosen language.
        QCOMPARE(shown.selected, QString::fromUtf8("Gewählte Sprache: Deutsch"));
        // The page label is already in German and reads 1 / 1, so every shipped language fits on
        // the dialog's first page of six slots.
        QCOMPARE(shown.page, QString("Seite 1 / 1"));

        // The texts stay in the new language, but the choice is not stored.
        QCOMPARE(Window_Texts(), kGerman);
        // Cancel keeps the German texts in the windows, but the stored name stays English and no
        // settings file is written.
        QCOMPARE(App().Language_Name, QString("English"));
        QVERIFY(!QFileInfo::exists(folder.Path("Tessaly.xml")));

        // The next showing names the language the windows are in.
        QString selected;
        // The handler only reads L_Sel_Lang; the reopened dialog names Deutsch, the language the
        // windows show, not the stored English.
        When_Modal([&selected](QWidget* dialog) { selected = Text(dialog, "L_Sel_Lang"); });
        QTest::mouseClick(Control<QPushButton>(FTessalyFirmWare, "Btn_Opz"), Qt::LeftButton);
        QCOMPARE(selected, QString::fromUtf8("Gewählte Sprache: Deutsch"));
    }

    // The main window creates a dialog on its first use: one first opened after the language was
    // loaded, or changed, speaks that language.
    void dialogs_made_on_first_use_speak_the_current_language()
    {
        Program_Folder folder;
        Install_Shipped_Languages(folder);
        // The settings file is written before the main window is built, so the window loads
        // Deutsch while it is constructed.
        TProgram_Settings settings;
        Apply_Settings_Defaults(settings);
        settings.Language_Name = "Deutsch";
        folder.Write("Tessaly.xml", Program_Settings_Bytes(settings));
        TFTessalyFirmWare main_window;
        main_window.show();
        // None of the three dialogs exists as a child yet; each is created by the click that first
        // needs it.
        QVERIFY(main_window.findChild<TFNew_Project*>() == nullptr);
        QVERIFY(main_window.findChild<TFOpenConf*>() == nullptr);
        QVERIFY(main_window.findChild<TFSoftOptions*>() == nullptr);

        QString label;
        When_Modal([&label](QWidget* dialog) {
            label = Text(dialog, "Label1");
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(&main_window, "Btn_New"), Qt::LeftButton);
        QCOMPARE(label, QString("Name der neuen Konfiguration"));

        // Only the first page is searched here, which is enough since all shipped languages fit on
        // one page; Yes is queued before the click that asks the question.
        When_Modal([](QWidget* dialog) {
            for (int slot = 1; slot <= 6; ++slot) {
                auto* name = Control<QLabel>(dialog, qPrintable(QStringLiteral("L_L%1").arg(slot)));
                if (name->isVisible() && name->text() == QString::fromUtf8("Español")) {
                    Message_Box::Queue_Answer(true);
                    QTest::mouseClick(name, Qt::LeftButton);
                }
            }
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(&main_window, "Btn_Opz"), Qt::LeftButton);
        QCOMPARE(App().Language_Name, QString::fromUtf8("Español"));
        // The open-configuration dialog is still not created, so the Btn_Open click below builds
        // it after the switch to Spanish.
        QVERIFY(main_window.findChild<TFOpenConf*>() == nullptr);
        When_Modal([&label](QWidget* dialog) {
            label = Text(dialog, "Label1");
            QTest::mouseClick(Control<QPushButton>(dialog, "Btn_Cancel"), Qt::LeftButton);
        });
        QTest::mouseClick(Control<QPushButton>(&main_window, "Btn_Open"), Qt::LeftButton);
        // The label must equal the current table's entry and be neither the English nor the German
        // text, so the dialog took the language active when it was created.
        QCOMPARE(label, Text_Table()[Open_Conf_Text::Label1]);
        QVERIFY(label != QString("List of Avaliable Configurations"));
        QVERIFY(label != QString::fromUtf8("Verfügbare Konfigurationen"));
    }

    void every_entry_a_window_shows_is_listed_for_translators()
    {
        Program_Folder folder;
        folder.Start();
        // Every entry now shows its own marker, and the windows are then shown or built so they
        // read the marked table.
        Mark_Every_Entry();
        FParGen->Set_Configuration(App().ParGen_File, App().Conf_Name);
        // FParGen sets its panel captions only when it is shown, so FormShow runs after the marks
        // are in place.
        QVERIFY(FParGen->FormShow()); // the panel captions come with each showing
        TFBatch_Update batch(Text_Table());

        // One text can hold several markers; globalMatch collects each one, for example "#3# and
        // #7#" gives 3 and 7.
        const QRegularExpression marker(QStringLiteral("#(\\d+)#"));
        for (QWidget* window :
             {static_cast<QWidget*>(FTessalyFirmWare), static_cast<QWidget*>(FNew_Project),
              static_cast<QWidget*>(FOpenConf), static_cast<QWidget*>(FSoftOptions), static_cast<QWidget*>(FParGen),
              static_cast<QWidget*>(FBoot), static_cast<QWidget*>(&batch)}) {
            QSet<int> shown;
            for (const QString& text : Shown_Texts(window)) {
                for (const QRegularExpressionMatch& match : marker.globalMatch(text)) {
                    shown.insert(match.captured(1).toInt());
                }
            }
            // Each window must show at least one marked entry, and every entry it shows must be
            // flagged by Is_Read_By_Window, or the message names the window class and the index.
            QVERIFY2(!shown.isEmpty(), window->metaObject()->className());
            for (const int index : shown) {
                QVERIFY2(
                    Is_Read_By_Window(index),
                    qPrintable(QStringLiteral("%1 shows entry %2").arg(window->metaObject()->className()).arg(index)));
            }
        }
    }

    // Every row of every window's Set_Lang table names a control that its real window holds once,
    // and the entry arrives there as the row says.
    void every_set_lang_row_reaches_its_control()
    {
        Program_Folder folder;
        folder.Start();
        Mark_Every_Entry();
        // These windows are built after the marks, from the marked table, so their Set_Lang rows
        // can be checked alongside the shared windows.
        TFHistory history(Text_Table());
        TFDevice_Check check(Text_Table());
        TFBatch_Update batch(Text_Table());
        TFConfiguration_Name name_dialog(Text_Table(), nullptr, "caption", "label", "name",
                                         [](const QString&) { return true; });
        TFReport_Details details(Text_Table(), folder.Path(QStringLiteral("PROJECTS")));
        // Windows are looked up by object name, which must equal the window field of the
        // Window_Entries rows.
        QHash<QString, QWidget*> windows;
        for (QWidget* window :
             std::initializer_list<QWidget*>{FTessalyFirmWare, FNew_Project, FOpenConf, FSoftOptions, FParGen, FBoot,
                                             FAbout, &history, &check, &batch, &name_dialog, &details}) {
            windows.insert(window->objectName(), window);
        }

        for (const Window_Entries* entries : All_Window_Entries()) {
            // Tables with no Set_Lang rows need no window and are skipped.
            if (entries->set_lang.empty()) {
                continue;
            }
            QWidget* window = windows.value(QString::fromLatin1(entries->window));
            QVERIFY2(window, entries->window);
            for (const Text_Assignment& row : entries->set_lang) {
                const QString where = QStringLiteral("%1 %2 entry %3").arg(entries->window, row.control).arg(row.entry);
                const QString marker = QStringLiteral("#%1#").arg(row.entry);
                // A title row reads the window's own title, so no control is searched for.
                if (row.property == Text_Property::Title) {
                    QVERIFY2(window->windowTitle() == marker, qPrintable(where));
                    continue;
                }
                const QList<QObject*> controls = Own_Controls(window, row.control);
                // Exactly one control of that name must belong to the window itself; zero or
                // several fail, and the message reports the count.
                QVERIFY2(controls.size() == 1, qPrintable(where + QStringLiteral(": found %1").arg(controls.size())));
                QVERIFY2(Shown_As(controls.first(), row.property) == marker, qPrintable(where));
                if (row.property == Text_Property::Fitted_Caption) {
                    // A control placed by hand takes the size of its new text, or a longer
                    // translation would be cut off.
                    const auto* widget = qobject_cast<const QWidget*>(controls.first());
                    QVERIFY2(widget && widget->size() == widget->sizeHint(), qPrintable(where));
                }
            }
        }
    }
};

QTEST_MAIN(Test_Languages)

#include "test_languages.moc"
