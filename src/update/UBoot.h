#pragma once

#include "common/AtomicFile.h"
#include "history/UpdateHistory.h"
#include "update/EchoTest.h"
#include "update/UpdateContext.h"
#include "update/UpdateSequence.h"
#include "update/UpdaterRun.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class TLbButton;
class TText_Table;

// The update dialog: sends firmware and/or configuration to the converter through the external
// updater, over a serial port (Form_Type 0) or over Ethernet (Form_Type 1). The update button
// leaves the dialog open, so several updates can follow each other.
class TFBoot : public QDialog
{
    Q_OBJECT

public:
    explicit TFBoot(const TText_Table& texts, QWidget* parent = nullptr);
    ~TFBoot() override;

signals:
    // The link beside an update's outcome asks for the device check of the open configuration.
    void Device_Check_Requested();
    // The update option and read-back of an update that started; the next update offers them.
    void Choices_Remembered(int option, bool read_back);
    // The address whose device answered the echo test; the next Ethernet update offers it.
    void Address_Answered(const QString& address);

public:
    // Set by the main window before each showing.
    int Form_Type = 0; // 0 serial, 1 Ethernet (UDP)
    int DevType = 0;   // Device_Type_Type of the configuration
    // Result of the last echo test (Ping_Result).
    int ping_res = Ping_No_Reply_Yet;

    // Sets the mode and the device type (as Get_DevideType gives them) and what the update works
    // on, and shows the dialog modally.
    int Show_For_Mode(int form_type, int dev_type, const Update_Context& context);
    // What the next showing works on (Show_For_Mode sets it).
    void Set_Context(const Update_Context& context);

    // Runs the updaters; tests shorten its wait limit.
    Updater_Run& Updater() { return *m_updater; }
    // An updater left running after the wait limit still runs.
    bool Updater_Still_Running() const { return m_updater->Is_Running(); }
    // An echo test or an updater run is in progress: the user's input is dropped meanwhile.
    bool Is_Busy() const { return m_busy; }
    // The serial ports present (Get_COM_Ports by default).
    void Set_COM_Ports_Function(std::function<QStringList()> ports);
    // The echo client and the clock of the echo test (the real ICMP client and clock by default).
    void Set_Echo_Test(std::unique_ptr<Echo_Client> client, std::unique_ptr<Ping_Clock> clock);

    void Set_Lang();
    // Starts the echo test of the address in E_IP1 .. E_IP4 alone; its end sets ping_res.
    void Send_Ping();
    // s_opt followed by the operation codes of the current option and read-back choice.
    QString Update_Options(const QString& s_opt) const;
    // Writes Ethernet_Update.xml beside the program from the controls and DevType.
    Result Compile_XML_Parameter_New_Boot();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void update_ComPort();
    void Btn_COM_ListClick();
    void Btn_UpdateClick();
    void Btn_HistoryClick();

    const TText_Table& m_texts;
    Update_Context m_context;
    std::function<QStringList()> m_com_ports;

    QWidget* P_Title = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QWidget* P_IP_Address = nullptr;
    QLabel* L_IP_Address = nullptr;
    QLineEdit* E_IP1 = nullptr;
    QLineEdit* E_IP2 = nullptr;
    QLineEdit* E_IP3 = nullptr;
    QLineEdit* E_IP4 = nullptr;
    QWidget* P_Serial = nullptr;
    QLabel* L_COM_Port = nullptr;
    QComboBox* CB_COM_Port = nullptr;
    TLbButton* Btn_COM_List = nullptr;
    QWidget* P_Options = nullptr;
    QLabel* L_Update_Option = nullptr;
    QComboBox* CB_Update_Options = nullptr;
    QCheckBox* CB_Update_Option_Read_Back = nullptr;
    QWidget* P_Eth_Search = nullptr;
    QLabel* L_Eth_Search = nullptr;
    TLbButton* Btn_Eth_Search = nullptr;
    QTableWidget* G_Eth_Devices = nullptr;
    QCheckBox* CB_Find_All_NVX = nullptr;
    QWidget* P_Button = nullptr;
    TLbButton* Btn_Cancel = nullptr;
    TLbButton* Btn_Update = nullptr;
    QLabel* LL_Device_Check = nullptr; // beside an update's outcome: opens the device check
    // The progress of the current run and the outcome of the last one; hidden while empty.
    QWidget* P_Status = nullptr;
    QLabel* L_Update_Status = nullptr;
    TLbButton* Btn_History = nullptr; // the last updates of the open configuration

    // The builders, one per strip and panel; the mode decides which panels are stacked.
    void Create_Controls();
    void Create_Title_Strip();
    void Create_IP_Address_Panel();
    void Create_Serial_Panel();
    void Create_Options_Panel();
    void Create_Eth_Search_Panel();
    void Create_Button_Strip();
    void Create_Status_Panel();
    void Stack_Panels(const QList<QWidget*>& stacked);
    void Set_Panel_Tab_Order(const QList<QWidget*>& panels);
    void Restore_Remembered_Choices();
    void Remember_Choices();
    QString Typed_IP_Address() const;
    // The update the controls describe now.
    Update_Order Current_Order() const;
    void Show_Step_Progress(Update_Step step, int seconds, int limit_seconds);
    void Update_Finished(const Update_Record& record, const Result& history);
    void Left_Running_Ended(const Update_Record& record, const Result& history);
    // The status line; after_update adds the link to the device check beside an outcome.
    void Show_Status(const QString& text, bool after_update = false);
    void Set_Busy(bool busy);
    void Show_Port_State();

    std::unique_ptr<Echo_Client> m_echo_client;
    std::unique_ptr<Ping_Clock> m_clock;
    std::unique_ptr<Echo_Test> m_echo_test;
    Updater_Run* m_updater = nullptr;
    std::unique_ptr<Update_Sequence> m_sequence; // the update a press of Btn_Update runs
    QList<QWidget*> m_stacked;                   // the panels below the title, as the mode stacks them
    bool m_busy = false;
};
