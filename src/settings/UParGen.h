#pragma once

#include "common/FileStamp.h"
#include "settings/CategoryPanel.h"
#include "settings/ParGenModel.h"
#include "settings/ParGenRules.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QVBoxLayout;
class QWheelEvent;
class TLbButton;
class TText_Table;

// The controls of one slave port's panel; their object names carry the port ("CB_Slave1_Baudrate").
struct Slave_Panel_Controls
{
    TCategoryPanel* CP = nullptr;
    QLabel* L_Baudrate = nullptr;
    QComboBox* CB_Baudrate = nullptr;
    QLabel* L_Parity = nullptr;
    QComboBox* CB_Parity = nullptr;
    QLabel* L_StopBits = nullptr;
    QComboBox* CB_StopBits = nullptr;
    QLabel* L_List_Devices = nullptr;
    QListWidget* LB_List_Devices = nullptr;
    QLabel* L_Add_Dev = nullptr;
    QLineEdit* E_Add_Dev = nullptr;
    TLbButton* Btn_Add_Dev = nullptr;
    QLabel* L_Remove_Dev = nullptr;
    TLbButton* Btn_Remove_Dev = nullptr;
};

// The communication settings dialog: edits ParGen.xml of the open configuration. Its controls
// are reached from outside by their object names only. It reads its texts from the table it is
// given, which outlives it, and works on the file that its opener names before each showing.
class TFParGen : public QDialog
{
    Q_OBJECT

public:
    explicit TFParGen(const TText_Table& texts, QWidget* parent = nullptr);

    // Shows the dialog modally (exec) for pargen_file of the configuration called conf_name.
    int Show_For(const QString& pargen_file, const QString& conf_name);
    // The file the next showing loads and OK writes, and the configuration's name (told when its
    // folder vanishes meanwhile).
    void Set_Configuration(const QString& pargen_file, const QString& conf_name);

    // Loads ParGen.xml (or the defaults) and shows the dialog modally. A file that is not
    // well-formed is reported and the dialog is not shown, so that the user's file is never
    // replaced by defaults; the result is then Rejected.
    int exec() override;

    // Loads the file into the controls and lays the panels out; false (after the error report)
    // when the file exists but cannot be read.
    bool FormShow();
    void Set_Lang();

    // The device type as the dialog holds it (a value loaded outside the list is kept).
    int Device_Type() const;
    // The values the controls hold, as they would be written.
    TParGen_Values Values() const;
    void Set_Values(const TParGen_Values& values);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void Btn_OKClick();
    // Add and remove of both slave ports' ID lists.
    void Btn_SlaveFunCLick(QObject* sender);
    void On_Change(QObject* sender);
    bool Controllo_Dati();
    void Order_TAB_Panels();
    void Move_GroupBoxs();
    void Order_TAB_Panels_58302();
    void RePosition_Objects_58302();

    // True when OK may write: the folder still exists and the file is as this window read it, or
    // the user agreed to overwrite what another program wrote meanwhile.
    bool May_Overwrite();

    const TText_Table& m_texts;
    QString m_pargen_file;
    QString m_conf_name;
    // ParGen.xml as FormShow read it.
    File_Stamp m_loaded;

    QWidget* P_Title = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QScrollArea* CPG = nullptr;
    QWidget* P_Button = nullptr;
    TLbButton* Btn_OK = nullptr;
    TLbButton* Btn_Cancel = nullptr;

    TCategoryPanel* CP_Device_Type = nullptr;
    QLabel* L_Device_Type_Type = nullptr;
    QComboBox* CB_Device_Type_Type = nullptr;

    Slave_Panel_Controls m_slave1; // CP_Slave1 and its controls
    Slave_Panel_Controls m_slave0; // CP_Slave0 and its controls

    TCategoryPanel* CP_Master = nullptr;
    QLabel* L_Master_Serial = nullptr;
    QComboBox* CB_Master_Serial = nullptr;
    QLabel* L_Master_Baudrate = nullptr;
    QComboBox* CB_Master_Baudrate = nullptr;
    QLabel* L_Master_Parity = nullptr;
    QComboBox* CB_Master_Parity = nullptr;
    QLabel* L_Master_StopBits = nullptr;
    QComboBox* CB_Master_StopBits = nullptr;
    QLabel* L_Master_TimeOut = nullptr;
    QLineEdit* E_Master_TimeOut = nullptr;

    TCategoryPanel* CP_Ethernet = nullptr;
    QLabel* L_Ethernet_IP = nullptr;
    QLineEdit* E_Ethernet_IP[4] = {};
    QLabel* L_Ethernet_SM = nullptr;
    QLineEdit* E_Ethernet_SM[4] = {};
    QCheckBox* CB_Ethernet_En_GAT = nullptr;
    QLineEdit* E_Ethernet_GAT[4] = {};
    QCheckBox* CB_Ethernet_DNS = nullptr;
    QLineEdit* E_Ethernet_DNS[4] = {};
    QLabel* L_Ethernet_DNS_Dot[3] = {};
    QLabel* L_Ethernet_TCP_Port = nullptr;
    QLineEdit* E_Ethernet_TCP_Port = nullptr;
    QLabel* L_Ethernet_UDP_Port = nullptr;
    QLineEdit* E_Ethernet_UDP_Port = nullptr;

    TCategoryPanel* CP_Ethernet_Connection = nullptr;
    QLabel* L_EthConn_Device_Name = nullptr;
    QLineEdit* E_EthConn_Device_Name = nullptr;
    QCheckBox* CB_EthConn_En_DHCP_Cable = nullptr;
    QCheckBox* CB_EthConn_En_DHCP_WiFi = nullptr;
    QCheckBox* CB_EthConn_Enable_DNS = nullptr;
    QLabel* L_EthConn_Primary_DNS = nullptr;
    QLineEdit* E_EthConn_Pri_DNS_IP[4] = {};
    QLabel* L_EthConn_Secondary_DNS = nullptr;
    QLineEdit* E_EthConn_Sec_DNS_IP[4] = {};

    // The builders, one per strip and panel, in the order of the controls from top to bottom.
    void Create_Controls();
    void Create_Title_Strip(QVBoxLayout* column);
    void Create_Panel_Group(QVBoxLayout* column);
    TCategoryPanel* Create_Panel(const QString& name);
    void Create_Device_Type_Panel();
    // The panel CP_<port> with its controls, named after port ("Slave1").
    Slave_Panel_Controls Create_Slave_Panel(const QString& port);
    void Create_Master_Panel();
    void Create_Ethernet_Panel();
    void Create_Ethernet_Connection_Panel();
    void Create_Button_Strip(QVBoxLayout* column);
    QComboBox* Make_Combo(QWidget* parent, const QString& name, const QStringList& items);
    QLineEdit* Make_Edit(QWidget* parent, const QString& name, const QString& text = {});
    void Make_Octet_Row(QWidget* parent, const QString& prefix, QLineEdit* (&edits)[4], int top,
                        QLabel** dots = nullptr);
    void Set_Combo_Value(QComboBox* combo, int value);
    int Combo_Value(const QComboBox* combo) const;
    void RePosition_Object_Device_Type();
    void RePosition_Object_Slave(const Slave_Panel_Controls& slave);
    void RePosition_Object_Master();
    void RePosition_Object_Ethernet();
    void KeyPress(QLineEdit* sender);
    // The field a rule's message is about (null when none): after the message it gets the focus
    // and is scrolled into view, its panel opened.
    QWidget* Field_Of_Message(int entry) const;
    void Show_Field(QWidget* field);
    // The gateway's octets can be edited only while their check box is on.
    void Follow_Gateway_Check();
    // Enter confirms as OK does, except on a button (which it presses) and in an ID field (which
    // it adds).
    bool Return_Pressed(QObject* watched);
    bool FormMouseWheel(QWheelEvent* event);

    QVBoxLayout* m_panel_column = nullptr;
    // List values loaded from the file that lie outside their list: the list shows no item and
    // the loaded value is written back until the user picks an item.
    QHash<const QComboBox*, int> m_kept_index;
    QList<QLineEdit*> m_dot_edits;
    int m_wheel_rest = 0;
};
