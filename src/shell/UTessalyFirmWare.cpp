#include "shell/UTessalyFirmWare.h"

#include "check/DeviceCheckEntry.h"
#include "common/BusyWork.h"
#include "common/ConfigurationWork.h"
#include "common/ErrorReport.h"
#include "common/FolderLock.h"
#include "common/ImageFiles.h"
#include "common/Look.h"
#include "common/MakerSite.h"
#include "common/MessageBox.h"
#include "common/PathNames.h"
#include "common/ProductIdentity.h"
#include "common/ShellOpen.h"
#include "common/TextApplier.h"
#include "configurations/ConfigurationFolders.h"
#include "configurations/ProgramSettings.h"
#include "configurations/StagingFolder.h"
#include "image/USaveBincc.h"
#include "language/ULanguage.h"
#include "language/texts/MainWindowTexts.h"
#include "language/texts/SettingsTexts.h"
#include "language/texts/SharedFileTexts.h"
#include "language/texts/UpdateTexts.h"
#include "options/USoftOptions.h"
#include "options/VersionCheck.h"
#include "report/ReportActions.h"
#include "settings/UParGen.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "update/UBatchUpdate.h"
#include "update/UBoot.h"
#include "update/UpdateParameters.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <initializer_list>
#include <utility>

namespace {

// One step row more than the three designed ones (the way to the device check and the report);
// everything under the steps moves down by that row.
constexpr int kStepPitch = 44;
constexpr int kClientWidth = 694;
constexpr int kClientHeight = 352 + kStepPitch;

constexpr QPoint kCodePlace(16, 8);
constexpr QPoint kDescriptionPlace(16, 42);
constexpr QPoint kBeginPlace(16, 84);

// The configuration box: a frame with two lines of text inside.
constexpr QRect kConfigurationBox(80, 70, 348, 36);
constexpr QPoint kConfigurationLine1(87, 75);
constexpr QPoint kConfigurationLine2(87, 88);

// The steps, one row each: a caption on the left and the step's buttons beside it.
constexpr int kStepRowTop = 112;
constexpr int kStepCaptionLeft = 16;
constexpr int kStepCaptionOffset = 16; // below the top of its row
constexpr int kStepButtonLeft = 80;
constexpr int kSecondStepButtonLeft = 258;
constexpr QSize kStepButtonSize(170, 36);
// The report button ends its row, so it takes the room its longer caption needs on every
// system's fonts.
constexpr int kReportButtonWidth = 200;
constexpr int kShownSteps = 4;

// The glyph buttons at the top right.
constexpr int kIconButtonTop = 8;
constexpr int kInfoButtonLeft = 516;
constexpr int kOptionsButtonLeft = 574;
constexpr int kCloseButtonLeft = 632;
constexpr QSize kIconButtonSize(50, 50);
constexpr QSize kIconGlyphSize(32, 32);

constexpr QRect kUpdateLinkGeometry(208, 19, 294, 17);
constexpr QRect kRuleGeometry(10, 251 + kStepPitch, kClientWidth - 2 * 10, 1);

// The maker's address, right-aligned in the bottom right corner.
constexpr QSize kMakerAddressSize(250, 17);
constexpr int kMakerAddressRightMargin = 16;
constexpr int kMakerAddressBottomOffset = 30;

QFrame* Make_Rectangle(QWidget* parent, const QString& name, const QRect& geometry, const QColor& frame)
{
    auto* shape = new QFrame(parent);
    shape->setObjectName(name);
    shape->setGeometry(geometry);
    shape->setStyleSheet(
        QStringLiteral("QFrame#%1 { border: 1px solid %2; background: transparent; }").arg(name, frame.name()));
    return shape;
}

} // namespace

TFTessalyFirmWare::TFTessalyFirmWare(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FTessalyFirmWare"));
    FormCreate();
}

// The dialogs go before the window's own controls, the update dialog first.
TFTessalyFirmWare::~TFTessalyFirmWare()
{
    delete m_boot;
    delete m_pargen;
    delete m_soft_options;
    delete m_about;
    delete m_open_conf;
    delete m_new_project;
}

TFNew_Project& TFTessalyFirmWare::New_Project_Form()
{
    if (m_new_project == nullptr) {
        m_new_project = new TFNew_Project(Text_Table(), App().Projects_Path, this);
        // The dialog created the folder; the new configuration is open from now on.
        connect(m_new_project, &TFNew_Project::Configuration_Created, this, [this](const QString& name) {
            Set_Open_Configuration(App(), name);
            Set_Files();
        });
    }
    return *m_new_project;
}

TFOpenConf& TFTessalyFirmWare::Open_Conf_Form()
{
    if (m_open_conf == nullptr) {
        m_open_conf = new TFOpenConf(Text_Table(), App().Projects_Path, this);
        m_open_conf->Set_Open_Name(Open_Configuration_Name(App()));
        // Renaming or deleting the open configuration in the open dialog changes what is open at
        // once, in this window and in Tessaly.xml.
        connect(m_open_conf, &TFOpenConf::Open_Configuration_Renamed, this,
                &TFTessalyFirmWare::Open_Configuration_Changed);
        connect(m_open_conf, &TFOpenConf::Open_Configuration_Deleted, this,
                [this] { Open_Configuration_Changed(QString()); });
        connect(m_open_conf, &TFOpenConf::Choices_Remembered, this, &TFTessalyFirmWare::Keep_Update_Choices);
    }
    m_open_conf->Set_Update_Context(Update_Context_Of(App()));
    return *m_open_conf;
}

TFAbout& TFTessalyFirmWare::About_Form()
{
    if (m_about == nullptr) {
        m_about = new TFAbout(Text_Table(), this);
    }
    return *m_about;
}

TFSoftOptions& TFTessalyFirmWare::Soft_Options_Form()
{
    if (m_soft_options == nullptr) {
        m_soft_options = new TFSoftOptions(Text_Table(), App().Language_Path, this);
        connect(m_soft_options, &TFSoftOptions::Language_Changed, this, &TFTessalyFirmWare::Change_Language);
    }
    return *m_soft_options;
}

TFParGen& TFTessalyFirmWare::ParGen_Form()
{
    if (m_pargen == nullptr) {
        m_pargen = new TFParGen(Text_Table(), this);
    }
    return *m_pargen;
}

TFBoot& TFTessalyFirmWare::Boot_Form()
{
    if (m_boot == nullptr) {
        m_boot = new TFBoot(Text_Table(), this);
        connect(m_boot, &TFBoot::Device_Check_Requested, this, [this] { m_device_check->Open(m_boot); });
        connect(m_boot, &TFBoot::Choices_Remembered, this, &TFTessalyFirmWare::Keep_Update_Choices);
        connect(m_boot, &TFBoot::Address_Answered, this,
                [](const QString& address) { App().Last_IP_Address = address; });
    }
    return *m_boot;
}

void TFTessalyFirmWare::Open_Configuration_Changed(const QString& name)
{
    Set_Open_Configuration(App(), name);
    Set_Files();
    Save_Setting();
}

void TFTessalyFirmWare::FormCreate()
{
    // The table exists, empty, before anything else of the window.
    Text_Table().Clear();
    Create_Controls();
    Prepare_Folders();
    // Imports that were cut off left their staging folders; one that another program is filling stays.
    Remove_Abandoned_Staging_Folders(App().Projects_Path);

    TApplication_State& app = App();
    app.Conf_Name.clear();
    app.Last_Read_Back = true;
    const Result read = Read_Program_Settings(Settings_File(), app);
    if (!read.ok() && read.kind() == Settings_Read::Unusable) {
        // The user is told which file; the reason goes to the log.
        qWarning().noquote() << read.error();
        Keep_Unusable_Settings();
    }
    Enable_Timer_By_Options();

    app.Main_Caption = Product_Main_Caption;
    app.SW_Code = Product_Code;
    app.SW_Desc = Product_Description;
    setWindowTitle(app.Main_Caption);
    L_SW_Code->setText(app.SW_Code);
    L_SW_Desc->setText(app.SW_Desc);

    Load_Language();

    // A remembered name that is not a plain folder name (a hand-edited settings file) is not
    // reopened: it could point outside PROJECTS.
    const bool reopen =
        Is_Single_Path_Component(app.Conf_Name) && QFileInfo(QDir(app.Projects_Path).filePath(app.Conf_Name)).isDir();
    Set_Open_Configuration(app, reopen ? app.Conf_Name : QString());
    Set_Lang();
    Set_Files();
}

// The controls, built strip by strip in the order they stack (a later one lies above an earlier one).
void TFTessalyFirmWare::Create_Controls()
{
    Look::Apply_Window(this);
    resize(kClientWidth, kClientHeight);
    Create_Title();
    Create_Configuration_Box();
    Create_Step_Rows();
    Create_Glyph_Buttons();
    Create_Links_And_Rule();
    Create_Shortcut_And_Timer();
    Finish_Window();
}

// The product's code and description, and the line that invites to begin.
void TFTessalyFirmWare::Create_Title()
{
    L_SW_Code = Look::Make_Label(this, QStringLiteral("L_SW_Code"), 32);
    L_SW_Code->move(kCodePlace);
    L_SW_Desc = Look::Make_Label(this, QStringLiteral("L_SW_Desc"), 11, true);
    L_SW_Desc->move(kDescriptionPlace);
    L_Begin = Look::Make_Label(this, QStringLiteral("L_Begin"), 11, true);
    L_Begin->move(kBeginPlace);
}

// The frame with the open configuration's two lines, and its context menu (the device check and
// the report of that configuration).
void TFTessalyFirmWare::Create_Configuration_Box()
{
    Shape2 = Make_Rectangle(this, QStringLiteral("Shape2"), kConfigurationBox, QColor(Qt::lightGray));
    L_Name_Conf = Look::Make_Label(this, QStringLiteral("L_Name_Conf"));
    L_Name_Conf->move(kConfigurationLine1);
    L_Name_Conf_L2 = Look::Make_Label(this, QStringLiteral("L_Name_Conf_L2"));
    L_Name_Conf_L2->move(kConfigurationLine2);
    m_device_check = new Device_Check_Entry(Text_Table(), this);
    m_device_check->Set_Before_Open([this] { return Open_Configuration_Present(); });
    m_report_actions = new Report_Actions(Text_Table(), this);

    for (QWidget* part :
         {static_cast<QWidget*>(Shape2), static_cast<QWidget*>(L_Name_Conf), static_cast<QWidget*>(L_Name_Conf_L2)}) {
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(part, &QWidget::customContextMenuRequested, this, [this, part](const QPoint& at) {
            auto* menu = new QMenu(part);
            menu->setObjectName(QStringLiteral("M_Configuration_Box"));
            menu->setAttribute(Qt::WA_DeleteOnClose);
            Fill_Configuration_Box_Menu(menu);
            menu->popup(part->mapToGlobal(at));
        });
    }
}

// The steps, one row each: the caption on the left, the step's buttons beside it.
void TFTessalyFirmWare::Create_Step_Rows()
{
    for (int i = 0; i < 8; ++i) {
        L_Step[i] = Look::Make_Label(this, QStringLiteral("L_Step_%1").arg(i + 1), 11, true);
        L_Step[i]->move(kStepCaptionLeft, kStepRowTop + kStepCaptionOffset + kStepPitch * i);
        L_Step[i]->setVisible(i < kShownSteps);
    }

    using Hot = TLbButton::Hot_Track;
    const auto make_step_button = [this](const QString& name, const QString& glyph, Hot hot, int left, int row) {
        auto* button = new TLbButton(this, name, glyph, hot);
        button->setGeometry(QRect(QPoint(left, kStepRowTop + kStepPitch * row), kStepButtonSize));
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
        return button;
    };
    Btn_New = make_step_button(QStringLiteral("Btn_New"), QStringLiteral("new"), Hot::Sky_Blue, kStepButtonLeft, 0);
    Btn_Open =
        make_step_button(QStringLiteral("Btn_Open"), QStringLiteral("open"), Hot::Sky_Blue, kSecondStepButtonLeft, 0);
    Btn_Prm_Gen =
        make_step_button(QStringLiteral("Btn_Prm_Gen"), QStringLiteral("settings"), Hot::Yellow, kStepButtonLeft, 1);
    Btn_CreateBin =
        make_step_button(QStringLiteral("Btn_CreateBin"), QStringLiteral("update"), Hot::Sky_Blue, kStepButtonLeft, 2);
    Btn_Check_Devices =
        make_step_button(QStringLiteral("Btn_Check_Devices"), QStringLiteral("check"), Hot::Yellow, kStepButtonLeft, 3);
    Btn_Report =
        make_step_button(QStringLiteral("Btn_Report"), QStringLiteral("report"), Hot::Yellow, kSecondStepButtonLeft, 3);
    Btn_Report->resize(kReportButtonWidth, kStepButtonSize.height());
}

// About, options and close at the top right.
void TFTessalyFirmWare::Create_Glyph_Buttons()
{
    const auto make_icon_button = [this](const QString& name, const QString& glyph, int left) {
        auto* button = new TLbButton(this, name, glyph, TLbButton::Hot_Track::Yellow);
        button->setGeometry(QRect(QPoint(left, kIconButtonTop), kIconButtonSize));
        button->setIconSize(kIconGlyphSize);
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
        return button;
    };
    Btn_Info = make_icon_button(QStringLiteral("Btn_Info"), QStringLiteral("info"), kInfoButtonLeft);
    Btn_Opz = make_icon_button(QStringLiteral("Btn_Opz"), QStringLiteral("options"), kOptionsButtonLeft);
    Btn_Close = make_icon_button(QStringLiteral("Btn_Close"), QStringLiteral("close"), kCloseButtonLeft);
}

// The maker's address, the new-version link (hidden until a check finds one) and the rule above
// the bottom.
void TFTessalyFirmWare::Create_Links_And_Rule()
{
    // The maker's address sits in the bottom right corner, inside the window's first size.
    L_Norvex = new TClickLabel(this);
    L_Norvex->setObjectName(QStringLiteral("L_Norvex"));
    L_Norvex->setFont(Look::Font(11, true));
    L_Norvex->setStyleSheet(QStringLiteral("color: %1;").arg(Look::Grey_Text().name()));
    L_Norvex->setText(Maker_Host);
    L_Norvex->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_Norvex->setGeometry(QRect(QPoint(kClientWidth - kMakerAddressRightMargin - kMakerAddressSize.width(),
                                       kClientHeight - kMakerAddressBottomOffset),
                                kMakerAddressSize));
    L_Norvex->setCursor(Qt::PointingHandCursor);
    connect(L_Norvex, &TClickLabel::clicked, this, &TFTessalyFirmWare::L_NorvexClick);

    LL_Update = new QLabel(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->setGeometry(kUpdateLinkGeometry);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &TFTessalyFirmWare::LL_UpdateLinkClick);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(kRuleGeometry);
    Shape1->setStyleSheet(QStringLiteral("background-color: silver;"));
}

// Ctrl+R for the report's preview, and the timer of the version check with its query.
void TFTessalyFirmWare::Create_Shortcut_And_Timer()
{
    Shortcut_Report = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    Shortcut_Report->setObjectName(QStringLiteral("Shortcut_Report"));
    // With no configuration open the report action says what to do first.
    connect(Shortcut_Report, &QShortcut::activated, this, [this] {
        if (Open_Configuration_Present()) {
            m_report_actions->Preview(App().Conf_Path);
        }
    });

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(60000);
    connect(Timer_Update, &QTimer::timeout, this, &TFTessalyFirmWare::Timer_UpdateTimer);
    m_version_query = new Version_Query(this);
    connect(m_version_query, &Version_Query::Finished, this, &TFTessalyFirmWare::Version_Check_Done);
    connect(&Busy_Work::Instance(), &Busy_Work::Idle, this, &TFTessalyFirmWare::Busy_Work_Ended);
}

void TFTessalyFirmWare::Finish_Window()
{
    // Tab walks the steps first, in reading order, then the glyph buttons at the top right.
    QWidget* const tab_order[] = {Btn_New,    Btn_Open, Btn_Prm_Gen, Btn_CreateBin, Btn_Check_Devices,
                                  Btn_Report, Btn_Info, Btn_Opz,     Btn_Close};
    for (size_t i = 1; i < std::size(tab_order); ++i) {
        setTabOrder(tab_order[i - 1], tab_order[i]);
    }
    Btn_New->setFocus();

    // Centred on the screen. The layout is fixed by design, so the window keeps its size: a
    // maximised window would leave the controls in its corner.
    setFixedSize(kClientWidth, kClientHeight);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void TFTessalyFirmWare::Prepare_Folders()
{
    TApplication_State& app = App();
    const QDir program(app.Prog_Path);
    app.Master_Path = program.filePath(QStringLiteral("MASTER"));
    app.Projects_Path = program.filePath(QStringLiteral("PROJECTS"));
    app.Language_Path = program.filePath(QStringLiteral("LANGUAGE"));
    // One level only; a folder that cannot be created shows up where it is used.
    for (const QString& folder : {app.Master_Path, app.Projects_Path, app.Language_Path}) {
        if (!QFileInfo(folder).isDir()) {
            QDir().mkdir(folder);
        }
    }
}

QString TFTessalyFirmWare::Settings_File() const
{
    return QDir(App().Prog_Path).filePath(QStringLiteral("Tessaly.xml"));
}

void TFTessalyFirmWare::Keep_Unusable_Settings()
{
    // The program goes on as without a file, but the next write must not destroy what the user
    // had: the file is moved aside first, and the user is told once.
    const QString kept = Keep_Unusable_Settings_File(Settings_File());
    m_keep_settings_file = kept.isEmpty();
    const QString shown = QDir::toNativeSeparators(kept.isEmpty() ? Settings_File() : kept);
    // Shown over the window once the event loop runs; the text table is filled by then.
    QTimer::singleShot(0, this, [this, shown, kept_aside = !kept.isEmpty()] {
        Message_Box::Warning(
            this, Text_Table()[kept_aside ? Main_Window_Text::Settings_Kept_Aside : Main_Window_Text::Settings_Not_Read]
                      + shown);
    });
}

void TFTessalyFirmWare::Enable_Timer_By_Options()
{
    const TApplication_State& app = App();
    if (app.Enable_Internet && app.Enable_Update) {
        // A running timer keeps its countdown and its current interval.
        if (!Timer_Update->isActive()) {
            Timer_Update->start();
        }
    } else {
        Timer_Update->stop();
    }
}

void TFTessalyFirmWare::Show_Configuration_Box()
{
    const TApplication_State& app = App();
    const bool open = !app.Conf_Path.isEmpty();
    const QString first =
        Text_Table()[open ? Main_Window_Text::Opened_Configuration : Main_Window_Text::No_Configuration_Open];
    const QString second = open ? app.Conf_Name : Text_Table()[Main_Window_Text::No_Configuration_Open_L2];
    // Both lines stay inside the box: a long name ends in "…" and the box's tool tip holds it whole.
    const int width = Shape2->width() - 2 * (L_Name_Conf->x() - Shape2->x());
    for (const auto& [label, text] : {std::pair{L_Name_Conf, first}, std::pair{L_Name_Conf_L2, second}}) {
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, width));
        label->adjustSize();
    }
    const QString whole = open ? app.Conf_Name : QString();
    for (QWidget* part : std::initializer_list<QWidget*>{Shape2, L_Name_Conf, L_Name_Conf_L2}) {
        part->setToolTip(whole);
    }
}

void TFTessalyFirmWare::Set_Lang()
{
    Apply_Texts(this, Main_Window_Text::Set_Lang_Table, Text_Table());
    Show_Configuration_Box();
    L_SW_Code->adjustSize();
    L_SW_Desc->adjustSize();
}

void TFTessalyFirmWare::Set_Files()
{
    Set_Conf_Files(App());
    Settle_Open_Configuration();
    Show_Configuration_Box();
    // The windows that work on the open configuration are told which it is now.
    m_device_check->Configuration_Changed(App().Conf_Path);
    if (m_open_conf != nullptr) {
        m_open_conf->Set_Open_Name(Open_Configuration_Name(App()));
    }
}

// A save of the images that was cut off (a killed program) is finished or undone before anything
// of this program reads them. Another program that holds the folder is saving them itself.
void TFTessalyFirmWare::Settle_Open_Configuration()
{
    if (App().Conf_Path.isEmpty()) {
        return;
    }
    if (const Result settled = Settle_Image_Files(App().Conf_Path);
        !settled.ok() && settled.kind() != Folder_Lock::Busy) {
        Show_Error_Report(this, settled.error());
    }
}

void TFTessalyFirmWare::Btn_Click(QObject* sender)
{
    if (sender == Btn_New) {
        Create_New_Project();
        return;
    }
    if (sender == Btn_Open) {
        Open_Project();
        return;
    }
    if (sender == Btn_Close) {
        close();
        return;
    }
    if (sender == Btn_Info) {
        About_Form().exec();
        return;
    }
    if (sender == Btn_Opz) {
        TFSoftOptions& options = Soft_Options_Form();
        options.Set_Options(App());
        if (options.exec() == QDialog::Accepted) {
            Take_Options(options.Options());
            Save_Setting();
            Enable_Timer_By_Options();
        }
        return;
    }
    if (sender == Btn_Check_Devices) {
        // The same way as Ctrl+D; it says itself what to do when no configuration is open.
        m_device_check->Open(this);
        return;
    }
    if (!Open_Configuration_Present()) {
        return;
    }
    if (sender == Btn_Report) {
        m_report_actions->Preview(App().Conf_Path);
        return;
    }
    if (App().Conf_Path.isEmpty()) {
        Message_Box::Error(this, Text_Table()[Main_Window_Text::Project_Not_Valid]);
        return;
    }
    if (sender == Btn_Prm_Gen) {
        ParGen_Form().Show_For(App().ParGen_File, App().Conf_Name);
        return;
    }
    if (sender == Btn_CreateBin) {
        Update_Device();
    }
}

void TFTessalyFirmWare::L_NorvexClick()
{
    Shell_Open(Maker_Home_Page());
}

void TFTessalyFirmWare::LL_UpdateLinkClick(const QString& link)
{
    Shell_Open(QUrl(link));
}

void TFTessalyFirmWare::Save_Setting()
{
    if (m_keep_settings_file) {
        // Told at start-up; try once more, and never write over the unread file.
        if (QFileInfo::exists(Settings_File()) && Keep_Unusable_Settings_File(Settings_File()).isEmpty()) {
            return;
        }
        m_keep_settings_file = false;
    }
    Forget_Vanished_Configuration();
    const Result written = Write_Program_Settings(Settings_File(), App());
    if (!written.ok()) {
        Show_Error_Report(this, written.error());
    }
}

bool TFTessalyFirmWare::Open_Configuration_Present()
{
    TApplication_State& app = App();
    if (app.Conf_Path.isEmpty() || QFileInfo(app.Conf_Path).isDir()) {
        return true;
    }
    const QString name = app.Conf_Name;
    Set_Open_Configuration(app, QString());
    Set_Files();
    Save_Setting();
    Message_Box::Error(this, Text_Table()[Shared_File_Text::Configuration_Vanished].arg(name));
    return false;
}

void TFTessalyFirmWare::Forget_Vanished_Configuration()
{
    TApplication_State& app = App();
    if (app.Conf_Path.isEmpty() || QFileInfo(app.Conf_Path).isDir()) {
        return;
    }
    TProgram_Settings on_disk;
    // A missing or unusable file names none.
    static_cast<void>(Read_Program_Settings(Settings_File(), on_disk));
    const bool follow = Is_Single_Path_Component(on_disk.Conf_Name)
                        && QFileInfo(QDir(app.Projects_Path).filePath(on_disk.Conf_Name)).isDir();
    Set_Open_Configuration(app, follow ? on_disk.Conf_Name : QString());
    Set_Files();
}

void TFTessalyFirmWare::Create_New_Project()
{
    // On OK the dialog itself opens the configuration it created and says so; Set_Files then
    // refreshes the configuration box.
    New_Project_Form().exec();
}

void TFTessalyFirmWare::Open_Project()
{
    TFOpenConf& dialog = Open_Conf_Form();
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    Set_Open_Configuration(App(), dialog.Name_Conf);
    Set_Files();
}

void TFTessalyFirmWare::Keep_Update_Choices(int option, bool read_back)
{
    App().Last_Update_Option = option;
    App().Last_Read_Back = read_back;
}

void TFTessalyFirmWare::Take_Options(const TProgram_Settings& options)
{
    TApplication_State& app = App();
    app.Language_Name = options.Language_Name;
    app.Enable_Internet = options.Enable_Internet;
    app.Enable_Update = options.Enable_Update;
    app.Enable_Jump_Field_Tables = options.Enable_Jump_Field_Tables;
    app.Double_Click_Auto_Size = options.Double_Click_Auto_Size;
}

void TFTessalyFirmWare::Change_Language(const QString& language_name)
{
    // The table and Qt's own texts take the language; the settings keep their language name until
    // the options dialog is confirmed, and a fallback to English is not carried into them.
    Load_Language(language_name);
    // A dialog not created yet takes the texts when it is.
    Set_Lang();
    if (m_new_project != nullptr) {
        m_new_project->Set_Lang();
    }
    if (m_open_conf != nullptr) {
        m_open_conf->Set_Lang();
    }
    if (m_about != nullptr) {
        m_about->Set_Lang();
    }
    if (m_soft_options != nullptr) {
        m_soft_options->Set_Lang();
    }
    if (m_pargen != nullptr) {
        m_pargen->Set_Lang();
    }
    m_device_check->Set_Lang();
}

void TFTessalyFirmWare::Timer_UpdateTimer()
{
    // Stopped while the check runs, so checks never overlap.
    Timer_Update->stop();
    if (Busy_Work::Instance().Active()) {
        // Not during an echo test or an updater run: the request would compete with it. The check
        // follows as soon as that work ends.
        m_version_check_due = true;
        return;
    }
    m_version_check_due = false;
    const QUrl server = m_soft_options != nullptr ? m_soft_options->Version_Server : Maker_Server_Url();
    const int timeout_ms = m_soft_options != nullptr ? m_soft_options->Version_Timeout_Ms : Version_Check_Timeout_Ms;
    m_version_query->Start(server, timeout_ms);
}

void TFTessalyFirmWare::Version_Check_Done()
{
    Show_Update_Link(LL_Update, m_version_query->Newer(), Text_Table());
    Timer_Update->setInterval(Version_Timer_Interval_Ms);
    Enable_Timer_By_Options();
}

void TFTessalyFirmWare::Busy_Work_Ended()
{
    const TApplication_State& app = App();
    if (m_version_check_due && app.Enable_Internet && app.Enable_Update) {
        Timer_UpdateTimer();
    }
}

void TFTessalyFirmWare::Fill_Configuration_Box_Menu(QMenu* menu)
{
    // The entries stay enabled with no configuration open: each then says what to do first.
    Open_Configuration_Present();
    m_device_check->Add_Action(menu);
    menu->addSeparator();
    m_report_actions->Add_To_Menu(menu, App().Conf_Path);
    // The preview is Ctrl+R on this window; the menu shows it as it shows Ctrl+D.
    if (auto* preview = menu->findChild<QAction*>(QStringLiteral("Act_Report_Preview"))) {
        preview->setShortcut(Shortcut_Report->key());
    }
}

void TFTessalyFirmWare::Update_Device()
{
    // Without ParGen.xml the images hold the builder's defaults, which fit no real plant.
    if (!QFileInfo::exists(App().ParGen_File)
        && !Message_Box::Confirm(this, Text_Table()[Main_Window_Text::Send_Default_Settings])) {
        return;
    }
    // Stale images must never reach a device: a build or write that failed ends Step 3 here.
    const Result built = Build_Configuration_Images(App().Conf_Path, App().ParGen_File);
    if (built.kind() == Configuration_Frozen) {
        // Its update or device check runs, here or in another program: told, not an error report.
        Message_Box::Error(this, built.error());
        return;
    }
    if (!built.ok()) {
        // A damaged settings file is told in the user's language, as Step 2 tells it.
        Show_Error_Report(this,
                          built.kind() == Build_Failure::Settings_Damaged
                              ? Text_Table()[Settings_Text::Settings_Damaged] + QStringLiteral("\n\n") + built.error()
                              : built.error());
        return;
    }
    int DevType = 0;
    const int mode = Get_DevideType(DevType);
    Boot_Form().Show_For_Mode(mode, DevType, Update_Context_Of(App()));
}

int TFTessalyFirmWare::Get_DevideType(int& DevType) const
{
    return ::Get_DevideType(App().ParGen_File, DevType);
}

void TFTessalyFirmWare::FormClose()
{
    Save_Setting();
}

void TFTessalyFirmWare::closeEvent(QCloseEvent* event)
{
    // An updater of the update dialog or of the several-converters window, left running.
    TFBatch_Update* batch = m_open_conf != nullptr ? m_open_conf->Batch_Update_Window() : nullptr;
    const bool updater_running =
        (m_boot != nullptr && m_boot->Updater_Still_Running()) || (batch != nullptr && batch->Updater().Is_Running());
    if (updater_running && !Message_Box::Confirm(this, Text_Table()[Update_Text::Close_While_Running])) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}
