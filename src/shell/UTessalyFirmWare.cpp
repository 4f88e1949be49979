#include "shell/UTessalyFirmWare.h"

#include "check/DeviceCheckEntry.h"
#include "common/BusyWork.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MakerSite.h"
#include "common/MessageBox.h"
#include "common/PathNames.h"
#include "common/ShellOpen.h"
#include "image/USaveBincc.h"
#include "language/ULanguage.h"
#include "options/USoftOptions.h"
#include "options/VersionCheck.h"
#include "report/ReportActions.h"
#include "settings/UParGen.h"
#include "shell/ConfigurationFolders.h"
#include "shell/Forms.h"
#include "shell/ProgramSettings.h"
#include "shell/UAbout.h"
#include "shell/UComon.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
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

constexpr int kClientWidth = 694;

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

void TFTessalyFirmWare::FormCreate()
{
    // The table exists, empty, before anything else of the window.
    Text_Table().Clear();
    Create_Controls();
    Prepare_Folders();

    TApplication_State& app = App();
    app.Conf_Name.clear();
    app.Last_Read_Back = true;
    if (Read_Program_Settings(Settings_File(), app) == Settings_Read::Unusable) {
        Keep_Unusable_Settings();
    }
    Enable_Timer_By_Options();

    app.Main_Caption = QStringLiteral("Norvex - Configurator SW58302 - Modbus Master / Modbus MultiSlave ");
    app.SW_Code = QStringLiteral("SW58302");
    app.SW_Desc = QStringLiteral("Modbus Master / Modbus MultiSlave - Converter");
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

void TFTessalyFirmWare::Create_Controls()
{
    Look::Apply_Window(this);
    resize(kClientWidth, 352);
    // Smaller than designed would cut off the buttons at the top right.
    setMinimumSize(kClientWidth, 352);

    L_SW_Code = Look::Make_Label(this, QStringLiteral("L_SW_Code"), 32);
    L_SW_Code->move(16, 8);
    L_SW_Desc = Look::Make_Label(this, QStringLiteral("L_SW_Desc"), 11, true);
    L_SW_Desc->move(16, 42);
    L_Begin = Look::Make_Label(this, QStringLiteral("L_Begin"), 11, true);
    L_Begin->move(16, 84);
    Shape2 = Make_Rectangle(this, QStringLiteral("Shape2"), QRect(80, 70, 348, 36), QColor(Qt::lightGray));
    L_Name_Conf = Look::Make_Label(this, QStringLiteral("L_Name_Conf"));
    L_Name_Conf->move(87, 75);
    L_Name_Conf_L2 = Look::Make_Label(this, QStringLiteral("L_Name_Conf_L2"));
    L_Name_Conf_L2->move(87, 88);
    Install_Device_Check_Entry(this);

    for (int i = 0; i < 8; ++i) {
        L_Step[i] = Look::Make_Label(this, QStringLiteral("L_Step_%1").arg(i + 1), 11, true);
        L_Step[i]->move(16, 128 + 44 * i);
        L_Step[i]->setVisible(i < 3);
    }

    using Hot = TLbButton::Hot_Track;
    const auto make_step_button = [this](const QString& name, const QString& glyph, Hot hot, int left, int top) {
        auto* button = new TLbButton(this, name, glyph, hot);
        button->setGeometry(left, top, 170, 36);
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
        return button;
    };
    Btn_New = make_step_button(QStringLiteral("Btn_New"), QStringLiteral("new"), Hot::Sky_Blue, 80, 112);
    Btn_Open = make_step_button(QStringLiteral("Btn_Open"), QStringLiteral("open"), Hot::Sky_Blue, 258, 112);
    Btn_Prm_Gen = make_step_button(QStringLiteral("Btn_Prm_Gen"), QStringLiteral("settings"), Hot::Yellow, 80, 156);
    Btn_CreateBin = make_step_button(QStringLiteral("Btn_CreateBin"), QStringLiteral("update"), Hot::Sky_Blue, 80, 200);

    const auto make_icon_button = [this](const QString& name, const QString& glyph, int left) {
        auto* button = new TLbButton(this, name, glyph, TLbButton::Hot_Track::Yellow);
        button->setGeometry(left, 8, 50, 50);
        button->setIconSize(QSize(32, 32));
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
        return button;
    };
    Btn_Info = make_icon_button(QStringLiteral("Btn_Info"), QStringLiteral("info"), 516);
    Btn_Opz = make_icon_button(QStringLiteral("Btn_Opz"), QStringLiteral("options"), 574);
    Btn_Close = make_icon_button(QStringLiteral("Btn_Close"), QStringLiteral("close"), 632);

    // The maker's address sits in the bottom right corner, inside the window's first size.
    L_Norvex = new TClickLabel(this);
    L_Norvex->setObjectName(QStringLiteral("L_Norvex"));
    L_Norvex->setFont(Look::Font(11, true));
    L_Norvex->setStyleSheet(QStringLiteral("color: %1;").arg(Look::Grey_Text().name()));
    L_Norvex->setText(Maker_Host);
    L_Norvex->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_Norvex->setGeometry(kClientWidth - 16 - 250, 352 - 30, 250, 17);
    L_Norvex->setCursor(Qt::PointingHandCursor);
    connect(L_Norvex, &TClickLabel::clicked, this, &TFTessalyFirmWare::L_NorvexClick);

    LL_Update = new QLabel(this);
    LL_Update->setObjectName(QStringLiteral("LL_Update"));
    LL_Update->setGeometry(208, 19, 294, 17);
    LL_Update->setTextFormat(Qt::RichText);
    LL_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &TFTessalyFirmWare::LL_UpdateLinkClick);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(10, 200 + 51, 674, 1);
    Shape1->setStyleSheet(QStringLiteral("background-color: silver;"));

    // The configuration box (its frame and both labels) has a context menu.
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
    Shortcut_Report = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    Shortcut_Report->setObjectName(QStringLiteral("Shortcut_Report"));
    connect(Shortcut_Report, &QShortcut::activated, this, [this] {
        if (App().Conf_Path.isEmpty()) {
            Message_Box::Error(this, Text_Table()[18]);
            return;
        }
        Report_Actions::Preview(this, App().Conf_Path);
    });

    Timer_Update = new QTimer(this);
    Timer_Update->setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update->setInterval(60000);
    connect(Timer_Update, &QTimer::timeout, this, &TFTessalyFirmWare::Timer_UpdateTimer);
    m_version_query = new Version_Query(this);
    connect(m_version_query, &Version_Query::Finished, this, &TFTessalyFirmWare::Version_Check_Done);
    connect(&Busy_Work::Instance(), &Busy_Work::Idle, this, &TFTessalyFirmWare::Busy_Work_Ended);

    // Centred on the screen, ordinary sizeable frame; the controls keep their places.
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
        Message_Box::Warning(this, Text_Table()[kept_aside ? 60 : 61] + shown);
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
    const QString first = open ? Text_Table()[11] : Text_Table()[9];
    const QString second = open ? app.Conf_Name : Text_Table()[10];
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
    const TText_Table& texts = Text_Table();
    L_Begin->setText(texts[0]);
    for (int i = 0; i < 8; ++i) {
        L_Step[i]->setText(texts[1 + i]);
        L_Step[i]->adjustSize();
    }
    L_Begin->adjustSize();
    Btn_Info->setToolTip(texts[12]);
    Btn_Opz->setToolTip(texts[13]);
    Btn_Close->setToolTip(texts[14]);
    Btn_New->setText(texts[15]);
    Btn_Open->setText(texts[16]);
    Btn_CreateBin->setText(texts[17]);
    Btn_Prm_Gen->setText(texts[20]);
    Btn_New->setToolTip(texts[22]);
    Btn_Open->setToolTip(texts[23]);
    Btn_Prm_Gen->setToolTip(texts[24]);
    Btn_CreateBin->setToolTip(texts[26]);
    Show_Configuration_Box();
    L_SW_Code->adjustSize();
    L_SW_Desc->adjustSize();
}

void TFTessalyFirmWare::Set_Files()
{
    Set_Conf_Files(App());
    Show_Configuration_Box();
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
        FAbout->exec();
        return;
    }
    if (sender == Btn_Opz) {
        if (FSoftOptions->exec() == QDialog::Accepted) {
            Save_Setting();
            Enable_Timer_By_Options();
        }
        return;
    }
    if (App().Conf_Path.isEmpty()) {
        Message_Box::Error(this, Text_Table()[18]);
        return;
    }
    if (sender == Btn_Prm_Gen) {
        FParGen->Execute();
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
    const Result written = Write_Program_Settings(Settings_File(), App());
    if (!written.ok()) {
        Show_Error_Report(this, written.error());
    }
}

void TFTessalyFirmWare::Create_New_Project()
{
    // On OK the dialog itself opens the configuration it created and calls Set_Files, which
    // refreshes the configuration box.
    FNew_Project->exec();
}

void TFTessalyFirmWare::Open_Project()
{
    if (FOpenConf->exec() != QDialog::Accepted) {
        return;
    }
    Set_Open_Configuration(App(), FOpenConf->Name_Conf);
    Set_Files();
}

void TFTessalyFirmWare::Change_Language()
{
    Set_Lang();
    FNew_Project->Set_Lang();
    FOpenConf->Set_Lang();
    FSoftOptions->Set_Lang();
    FParGen->Set_Lang();
    Device_Check_Set_Lang();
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
    const QUrl server = FSoftOptions != nullptr ? FSoftOptions->Version_Server : Maker_Server_Url();
    const int timeout_ms = FSoftOptions != nullptr ? FSoftOptions->Version_Timeout_Ms : Version_Check_Timeout_Ms;
    m_version_query->Start(server, timeout_ms);
}

void TFTessalyFirmWare::Version_Check_Done()
{
    Show_Update_Link(LL_Update, m_version_query->Newer());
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
    Add_Device_Check_Action(menu, this);
    menu->addSeparator();
    Report_Actions::Add_To_Menu(menu, this, [] { return App().Conf_Path; });
    const bool open = !App().Conf_Path.isEmpty();
    for (QAction* action : menu->actions()) {
        action->setEnabled(open);
    }
}

void TFTessalyFirmWare::Update_Device()
{
    // Stale images must never reach a device: a build or write that failed ends Step 3 here.
    const Result built = Build_Configuration_Images(App().Conf_Path, App().ParGen_File);
    if (!built.ok()) {
        // A damaged settings file is told in the user's language, as Step 2 tells it.
        Show_Error_Report(this, built.kind() == Build_Failure::Settings_Damaged
                                    ? Text_Table()[525] + QStringLiteral("\n\n") + built.error()
                                    : built.error());
        return;
    }
    int DevType = 0;
    const int mode = Get_DevideType(DevType);
    FBoot->Show_For_Mode(mode, DevType);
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
    if (FBoot != nullptr && FBoot->Updater_Still_Running() && !Message_Box::Confirm(this, Text_Table()[1052])) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}
