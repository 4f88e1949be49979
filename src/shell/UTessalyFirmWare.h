#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QFrame;
class QMenu;
class QShortcut;
class QTimer;
class TClickLabel;
class TLbButton;
class Version_Query;
class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;
class TFParGen;
class TFBoot;
class Device_Check_Entry;
class Report_Actions;
struct TProgram_Settings;

// The main window: product identity, the open configuration, and the steps:
// the three of the work and a fourth to check the devices and show the report. It owns the
// program's dialogs, each created on its first use, and wires them by signals.
class TFTessalyFirmWare : public QWidget
{
    Q_OBJECT

public:
    explicit TFTessalyFirmWare(QWidget* parent = nullptr);
    ~TFTessalyFirmWare() override;

    // The dialogs, created on first use as children of this window (so centred on it and sharing
    // its task-bar entry) and kept until it goes.
    TFNew_Project& New_Project_Form();
    TFOpenConf& Open_Conf_Form();
    TFAbout& About_Form();
    TFSoftOptions& Soft_Options_Form();
    TFParGen& ParGen_Form();
    TFBoot& Boot_Form();
    // The way to the device check window (Ctrl+D, the configuration box's menu, the update
    // dialog's link).
    Device_Check_Entry& Device_Check() { return *m_device_check; }

    void Set_Files();
    void Set_Lang();
    void Save_Setting();
    // The one way a language reaches the windows: loads the language called language_name into
    // the run's table (with Qt's own texts), then every window that exists applies it.
    void Change_Language(const QString& language_name);
    // The configuration box's context menu: its actions for the open configuration.
    void Fill_Configuration_Box_Menu(QMenu* menu);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // One handler for every button of the window.
    void Btn_Click(QObject* sender);
    void L_NorvexClick();
    void LL_UpdateLinkClick(const QString& link);
    void Create_New_Project();
    void Open_Project();
    void Update_Device();
    void Timer_UpdateTimer();
    // The update mode of the open configuration (1 Ethernet, 0 serial) and its device type.
    int Get_DevideType(int& DevType) const;
    // The options dialog's choices after OK, into the run's settings.
    void Take_Options(const TProgram_Settings& options);
    // The choices of the last update (Step 3 or several converters), offered by the next one.
    void Keep_Update_Choices(int option, bool read_back);

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* L_Begin = nullptr;
    QFrame* Shape2 = nullptr;
    QLabel* L_Name_Conf = nullptr;
    QLabel* L_Name_Conf_L2 = nullptr;
    QLabel* L_Step[8] = {};
    TLbButton* Btn_New = nullptr;
    TLbButton* Btn_Open = nullptr;
    TLbButton* Btn_Prm_Gen = nullptr;
    TLbButton* Btn_CreateBin = nullptr;
    TLbButton* Btn_Check_Devices = nullptr; // Step 4: the device check, as Ctrl+D
    TLbButton* Btn_Report = nullptr;        // Step 4: the report's preview, as Ctrl+R
    TLbButton* Btn_Info = nullptr;
    TLbButton* Btn_Opz = nullptr;
    TLbButton* Btn_Close = nullptr;
    TClickLabel* L_Norvex = nullptr;
    QLabel* LL_Update = nullptr;
    QFrame* Shape1 = nullptr;
    QTimer* Timer_Update = nullptr;
    QShortcut* Shortcut_Report = nullptr; // preview of the open configuration's report

    void FormCreate();
    void FormClose();
    void Create_Controls();
    void Create_Title();
    void Create_Configuration_Box();
    void Create_Step_Rows();
    void Create_Glyph_Buttons();
    void Create_Links_And_Rule();
    void Create_Shortcut_And_Timer();
    void Finish_Window();
    void Prepare_Folders();
    void Show_Configuration_Box();
    QString Settings_File() const;
    void Enable_Timer_By_Options();
    void Keep_Unusable_Settings();

    // The settings file could not be read and could not be moved aside: it is not written over.
    bool m_keep_settings_file = false;
    void Version_Check_Done();
    void Busy_Work_Ended();

    void Open_Configuration_Changed(const QString& name);

    // Another program (the tool, a colleague) may rename or delete the open configuration. Before
    // Step 2, Step 3, a report or a device check: true when it is still there (or none is open);
    // else it is closed with a message and false comes back.
    bool Open_Configuration_Present();
    // Before Tessaly.xml is written: a vanished configuration is never written back under its old
    // name; the name the file holds now is kept when it names a configuration (the tool's rename
    // writes the new name there), else none is open.
    void Forget_Vanished_Configuration();
    // Finishes an interrupted save of the open configuration's images.
    void Settle_Open_Configuration();

    TFNew_Project* m_new_project = nullptr;
    TFOpenConf* m_open_conf = nullptr;
    TFAbout* m_about = nullptr;
    TFSoftOptions* m_soft_options = nullptr;
    TFParGen* m_pargen = nullptr;
    TFBoot* m_boot = nullptr;
    Device_Check_Entry* m_device_check = nullptr;
    Report_Actions* m_report_actions = nullptr; // the open configuration's report

    Version_Query* m_version_query = nullptr;
    // The timer came due while an echo test or an updater run was in progress.
    bool m_version_check_due = false;
};
