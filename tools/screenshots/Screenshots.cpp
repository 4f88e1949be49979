// sw58302-screenshots: renders every window of the configurator to PNG files.
//
// The windows are the real ones, created by Create_Forms() in a fresh program folder (a temporary
// folder with LANGUAGE filled from --language-dir and a Tessaly.xml naming the language), and they
// are driven through their named controls the way a user would: a new configuration is created
// with Step 1, its communication settings are confirmed for each device type with Step 2, and
// Step 3 opens the update dialog in the mode of that type, Step 4 the device check; the update
// history shows the lines of a sample history. Neither the update nor the check is started, so
// nothing is sent anywhere.

#include "check/DeviceCheckEntry.h"
#include "check/UDeviceCheck.h"
#include "common/MessageBox.h"
#include "common/ProductIdentity.h"
#include "configurations/ProgramSettings.h"
#include "options/USoftOptions.h"
#include "report/UReportDetails.h"
#include "settings/UParGen.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "support/ProgramWindows.h"
#include "update/UBoot.h"
#include "update/UHistory.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int kDialogWaitMs = 10000;

QTextStream& Err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Lets pending layout, show and paint events run so that a grab sees the settled window.
void Settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

class Shooter
{
public:
    explicit Shooter(const QString& out_dir)
        : m_out(out_dir)
    {
    }

    void Shoot(QWidget* window, const QString& name)
    {
        Settle();
        const QString path = m_out.filePath(name + QStringLiteral(".png"));
        if (!window->grab().save(path, "PNG")) {
            Fail(QStringLiteral("cannot write %1").arg(path));
            return;
        }
        Err() << "  " << path << "\n";
        Err().flush();
    }

    void Fail(const QString& message)
    {
        Err() << "error: " << message << "\n";
        Err().flush();
        m_failed = true;
    }

    bool Failed() const { return m_failed; }

    // Runs open(), which shows dialog modally and returns once it is closed; while the dialog is up,
    // inside() runs once. The dialog is rejected afterwards unless inside() closed it.
    void Drive_Modal(QDialog* dialog, const QString& what, const std::function<void()>& open,
                     const std::function<void()>& inside)
    {
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (dialog->isVisible() && QApplication::activeModalWidget() == dialog) {
                poll.stop();
                ran = true;
                Settle();
                inside();
                if (dialog->isVisible()) {
                    dialog->reject();
                }
            } else if (waited.elapsed() > kDialogWaitMs) {
                poll.stop();
                if (dialog->isVisible()) {
                    dialog->reject();
                }
            }
        });
        poll.start();
        open();
        poll.stop();
        if (!ran) {
            Fail(QStringLiteral("%1 did not open").arg(what));
        }
    }

private:
    QDir m_out;
    bool m_failed = false;
};

template <typename Control> Control* Find(QWidget* window, const char* name)
{
    auto* control = window->findChild<Control*>(QString::fromLatin1(name));
    if (!control) {
        Err() << "error: control " << name << " not found in " << window->objectName() << "\n";
        Err().flush();
        std::exit(2);
    }
    return control;
}

void Click(QWidget* window, const char* name)
{
    Find<QPushButton>(window, name)->click();
}

// The boxes a run shows are recorded instead; any box means a step did not go as planned.
void Report_Boxes(Shooter& shooter, const QString& step)
{
    for (const Message_Box::Shown& shown : Message_Box::Recorded()) {
        shooter.Fail(QStringLiteral("%1 showed a message: %2").arg(step, shown.text));
    }
    Message_Box::Clear_Recorded();
}

// A first run's settings, but in the given language.
bool Write_Settings(const QDir& program, const QString& language)
{
    TApplication_State settings;
    Apply_Settings_Defaults(settings);
    settings.Language_Name = language;
    return Write_Program_Settings(program.filePath(QStringLiteral("Tessaly.xml")), settings).ok();
}

bool Prepare_Program_Folder(const QString& prog_path, const QString& language_dir, const QString& language)
{
    const QDir program(prog_path);
    if (!program.mkpath(QStringLiteral("LANGUAGE"))) {
        return false;
    }
    if (language_dir.isEmpty()) {
        return Write_Settings(program, language);
    }
    const QDir source(language_dir);
    const QStringList files = source.entryList({QStringLiteral("*.lng"), QStringLiteral("*.bmp")}, QDir::Files);
    for (const QString& file : files) {
        const QString target = program.filePath(QStringLiteral("LANGUAGE/") + file);
        if (!QFile::copy(source.filePath(file), target)) {
            return false;
        }
        // Shipped files may come read-only; the options dialog offers only files their owner may write.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return Write_Settings(program, language);
}

void Shoot_Settings_And_Update(Shooter& shooter, int device_type)
{
    const QString suffix = QString::number(device_type);
    shooter.Drive_Modal(
        FParGen, QStringLiteral("settings dialog"), [] { Click(FTessalyFirmWare, "Btn_Prm_Gen"); },
        [&] {
            Find<QComboBox>(FParGen, "CB_Device_Type_Type")->setCurrentIndex(device_type);
            if (device_type == 0) {
                // A few slave device IDs, so that the lists show what they hold.
                for (const char* id : {"1", "2", "17"}) {
                    Find<QLineEdit>(FParGen, "E_Slave0_Add_Dev")->setText(QString::fromLatin1(id));
                    Click(FParGen, "Btn_Slave0_Add_Dev");
                }
                for (const char* id : {"5", "6"}) {
                    Find<QLineEdit>(FParGen, "E_Slave1_Add_Dev")->setText(QString::fromLatin1(id));
                    Click(FParGen, "Btn_Slave1_Add_Dev");
                }
                Find<QLineEdit>(FParGen, "E_Slave0_Add_Dev")->clear();
                Find<QLineEdit>(FParGen, "E_Slave1_Add_Dev")->clear();
            }
            shooter.Shoot(FParGen, QStringLiteral("settings-type") + suffix);
            // The dialog scrolls; the whole column of panels shows what the device type lays out.
            shooter.Shoot(Find<QScrollArea>(FParGen, "CPG")->widget(),
                          QStringLiteral("settings-type") + suffix + QStringLiteral("-panels"));
            // OK writes ParGen.xml with this device type, which decides the update mode of Step 3.
            Click(FParGen, "Btn_OK");
        });
    Report_Boxes(shooter, QStringLiteral("Step 2, device type ") + suffix);

    if (device_type == 2) {
        return; // types 1 and 2 share the Ethernet mode of the update dialog
    }
    const QString mode = device_type == 0 ? QStringLiteral("serial") : QStringLiteral("ethernet");
    shooter.Drive_Modal(
        FBoot, QStringLiteral("update dialog"), [] { Click(FTessalyFirmWare, "Btn_CreateBin"); },
        [&] {
            shooter.Shoot(FBoot, QStringLiteral("update-") + mode);
            Click(FBoot, "Btn_Cancel");
        });
    Report_Boxes(shooter, QStringLiteral("Step 3, ") + mode);
}

int Run(const QString& out_dir, const QString& language_dir, const QString& language, const QString& keep_dir,
        const QString& history_file)
{
    QTemporaryDir temporary;
    QString prog_path = keep_dir;
    if (prog_path.isEmpty()) {
        if (!temporary.isValid()) {
            Err() << "error: no temporary folder\n";
            return 1;
        }
        prog_path = temporary.path();
    }
    if (!QDir().mkpath(out_dir) || !Prepare_Program_Folder(prog_path, language_dir, language)) {
        Err() << "error: cannot prepare the program folder " << prog_path << " or " << out_dir << "\n";
        return 1;
    }

    Message_Box::Start_Recording();
    App().Prog_Path = QDir(prog_path).absolutePath();
    Create_Forms();
    // Fixed serial ports, so that the picture does not depend on the machine it is taken on.
    FBoot->Set_COM_Ports_Function([] {
#ifdef Q_OS_WIN
        return QStringList{QStringLiteral("1"), QStringLiteral("3")};
#else
        return QStringList{QStringLiteral("ttyUSB0"), QStringLiteral("ttyS0")};
#endif
    });
    FTessalyFirmWare->show();

    Shooter shooter(out_dir);
    Err() << language << ":\n";
    shooter.Shoot(FTessalyFirmWare, QStringLiteral("main-empty"));

    // The open dialog before any configuration exists shows its hint.
    shooter.Drive_Modal(
        FOpenConf, QStringLiteral("open-configuration dialog"), [] { Click(FTessalyFirmWare, "Btn_Open"); },
        [&] {
            shooter.Shoot(FOpenConf, QStringLiteral("open-empty"));
            Click(FOpenConf, "Btn_Cancel");
        });

    // Step 1: a new configuration, which the dialog opens at once.
    shooter.Drive_Modal(
        FNew_Project, QStringLiteral("new-configuration dialog"), [] { Click(FTessalyFirmWare, "Btn_New"); },
        [&] {
            Find<QLineEdit>(FNew_Project, "E_New_Proj")->setText(QStringLiteral("Plant_North"));
            shooter.Shoot(FNew_Project, QStringLiteral("new"));
            Click(FNew_Project, "Btn_OK");
        });
    Report_Boxes(shooter, QStringLiteral("Step 1"));
    if (App().Conf_Path.isEmpty()) {
        shooter.Fail(QStringLiteral("the new configuration was not opened"));
    }
    QDir(App().Projects_Path).mkdir(QStringLiteral("Plant_South"));

    shooter.Drive_Modal(
        FOpenConf, QStringLiteral("open-configuration dialog"), [] { Click(FTessalyFirmWare, "Btn_Open"); },
        [&] {
            auto* list = Find<QListWidget>(FOpenConf, "ListBox1");
            const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("Plant_North"), Qt::MatchExactly);
            if (!found.isEmpty()) {
                list->setCurrentItem(found.first());
            }
            shooter.Shoot(FOpenConf, QStringLiteral("open"));
            Click(FOpenConf, "Btn_Cancel");
        });

    for (int device_type = 0; device_type <= 2; ++device_type) {
        Shoot_Settings_And_Update(shooter, device_type);
    }
    shooter.Shoot(FTessalyFirmWare, QStringLiteral("main-open"));

    // What a report asks before it is made; its file is left as it was.
    {
        TFReport_Details details(Text_Table(), App().Conf_Path, FTessalyFirmWare);
        Find<QLineEdit>(&details, "E_Customer")->setText(QStringLiteral("Stadtwerke Nord"));
        Find<QLineEdit>(&details, "E_Site")->setText(QStringLiteral("Pump station 3, hall B"));
        Find<QLineEdit>(&details, "E_Technician")->setText(QStringLiteral("A. Meier"));
        Find<QLineEdit>(&details, "E_Notes")->setText(QStringLiteral("Converter in panel B, left"));
        details.show();
        shooter.Shoot(&details, QStringLiteral("report-details"));
        details.close();
    }

    // Step 4: the device check of the open configuration (shown, never started).
    Click(FTessalyFirmWare, "Btn_Check_Devices");
    Report_Boxes(shooter, QStringLiteral("Step 4, device check"));
    if (TFDevice_Check* check = FTessalyFirmWare->Device_Check().Window()) {
        shooter.Shoot(check, QStringLiteral("device-check"));
        check->close();
    } else {
        shooter.Fail(QStringLiteral("the device check window did not open"));
    }

    // The update history, with the lines of a sample history when one is given.
    if (!history_file.isEmpty()
        && !QFile::copy(history_file, QDir(App().Conf_Path).filePath(QStringLiteral("history.csv")))) {
        shooter.Fail(QStringLiteral("cannot copy %1").arg(history_file));
    }
    {
        TFHistory history(Text_Table(), FTessalyFirmWare);
        history.Set_Lang();
        history.Fill(App().Conf_Path);
        history.show();
        shooter.Shoot(&history, QStringLiteral("history"));
        history.close();
    }
    Report_Boxes(shooter, QStringLiteral("update history"));

    // The options dialog: each page; the version check is not pressed.
    shooter.Drive_Modal(
        FSoftOptions, QStringLiteral("options dialog"), [] { Click(FTessalyFirmWare, "Btn_Opz"); },
        [&] {
            auto* pages = Find<QTabWidget>(FSoftOptions, "PC_Options");
            const char* names[] = {"options-language", "options-connection", "options-software"};
            for (int i = 0; i < pages->count() && i < 3; ++i) {
                pages->setCurrentIndex(i);
                shooter.Shoot(FSoftOptions, QString::fromLatin1(names[i]));
            }
            Click(FSoftOptions, "Btn_Cancel");
        });

    shooter.Drive_Modal(
        FAbout, QStringLiteral("about box"), [] { Click(FTessalyFirmWare, "Btn_Info"); },
        [&] {
            shooter.Shoot(FAbout, QStringLiteral("about"));
            Click(FAbout, "LbButton1");
        });
    Report_Boxes(shooter, QStringLiteral("options and about"));

    FTessalyFirmWare->close();
    Destroy_Forms();
    Message_Box::Stop_Recording();
    return shooter.Failed() ? 1 : 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Offscreen unless the caller chose a platform: the pictures never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(Product_Code);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders every window of the configurator to PNG files."));
    parser.addHelpOption();
    const QCommandLineOption out_option(QStringLiteral("out"), QStringLiteral("Folder for the PNG files."),
                                        QStringLiteral("dir"));
    const QCommandLineOption language_option(QStringLiteral("language"),
                                             QStringLiteral("Language name (default English)."), QStringLiteral("name"),
                                             QStringLiteral("English"));
    const QCommandLineOption language_dir_option(
        QStringLiteral("language-dir"), QStringLiteral("Folder with the .lng and .bmp files to put in LANGUAGE."),
        QStringLiteral("dir"));
    const QCommandLineOption keep_option(QStringLiteral("program-dir"),
                                         QStringLiteral("Use and keep this program folder instead of a temporary one."),
                                         QStringLiteral("dir"));
    const QCommandLineOption history_option(QStringLiteral("history"),
                                            QStringLiteral("A history.csv for the history window's picture."),
                                            QStringLiteral("file"));
    parser.addOptions({out_option, language_option, language_dir_option, keep_option, history_option});
    parser.process(application);
    if (!parser.isSet(out_option)) {
        Err() << "error: --out is required\n";
        return 2;
    }
    return Run(parser.value(out_option), parser.value(language_dir_option), parser.value(language_option),
               parser.value(keep_option), parser.value(history_option));
}
