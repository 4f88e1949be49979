/*
 * Builds the settings dialog's widget tree: an outer column holding the title strip, a scroll area
 * whose inner column stacks the category panels, and the button strip. Create_Panel_Group must run
 * before any panel builder, because Create_Panel adds to CPG's widget and m_panel_column; the
 * panels appear from top to bottom in the order they are built. Make_Combo and Make_Edit send
 * every change to On_Change, and Make_Combo also drops values kept in m_kept_index.
 * Create_Controls then turns off every button's default status and installs the dialog's event
 * filter on every child that exists at that moment.
 */
#include "settings/UParGen.h"

#include "common/Look.h"
#include "settings/CategoryPanel.h"
#include "settings/ParGenDialogGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

// The settings dialog's controls, built panel by panel: each builder places its controls at
// fixed positions inside its panel; the layout by device type moves them afterwards.

using namespace ParGen_Geometry;

namespace {

// Places the label at column kLabelX with its default size. Its text stays empty unless one is
// given; only the TCP and UDP port labels get a text here.
QLabel* Field_Label(QWidget* parent, const QString& name, int top, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(Look::Font(kFontSize));
    label->move(kLabelX, top);
    return label;
}

// Creates a check box with no text and its default size. Only its top-left corner is set; the
// caller chooses the column.
QCheckBox* Make_Check(QWidget* parent, const QString& name, int left, int top)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setFont(Look::Font(kFontSize));
    box->move(left, top);
    return box;
}

} // namespace

// The panel is parented to the scroll area's inner widget and appended to the stack, so CPG and
// m_panel_column must already exist.
TCategoryPanel* TFParGen::Create_Panel(const QString& name)
{
    auto* panel = new TCategoryPanel(CPG->widget(), name);
    m_panel_column->addWidget(panel);
    return panel;
}

// Every combo gets the same font and the fixed field height; its width and position are left to
// the caller.
QComboBox* TFParGen::Make_Combo(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setFont(Look::Font(kFontSize));
    combo->addItems(items);
    combo->setFixedHeight(kFieldHeight);
    // A choice made by the user replaces a value kept from the file.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int index) {
        // An index of -1 (no item shown) keeps the stored value. Any valid index, including one
        // set by code rather than by the user, discards it.
        if (index >= 0) {
            m_kept_index.remove(combo);
        }
        On_Change(combo);
    });
    return combo;
}

// textChanged also fires for setText, so the presets written during building reach On_Change as
// well.
QLineEdit* TFParGen::Make_Edit(QWidget* parent, const QString& name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setFont(Look::Font(kFontSize));
    edit->setFixedHeight(kFieldHeight);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { On_Change(edit); });
    return edit;
}

// Names the octets prefix plus 1 to 4 (E_Ethernet_IP gives E_Ethernet_IP1 to E_Ethernet_IP4). Each
// octet starts kOctetStep after the previous one, and a dot label fills the gap after each of the
// first three. Every octet is also added to m_dot_edits.
void TFParGen::Make_Octet_Row(QWidget* parent, const QString& prefix, QLineEdit* (&edits)[4], int top, QLabel** dots)
{
    for (int i = 0; i < 4; ++i) {
        edits[i] = Make_Edit(parent, prefix + QString::number(i + 1));
        edits[i]->setGeometry(kFieldX + i * kOctetStep, top, kOctetWidth, kFieldHeight);
        edits[i]->setAlignment(Qt::AlignCenter);
        m_dot_edits.append(edits[i]);
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), parent);
            // mid(2) drops the leading "E_", so the prefix E_Ethernet_DNS gives the dots
            // L_Ethernet_DNS_Dot1 to L_Ethernet_DNS_Dot3.
            dot->setObjectName(QStringLiteral("L_") + prefix.mid(2) + QStringLiteral("_Dot") + QString::number(i + 1));
            dot->setFont(Look::Font(kFontSize, true));
            dot->setAlignment(Qt::AlignCenter);
            // The dot's width is kOctetStep minus kOctetWidth, exactly the space between two
            // octets.
            dot->setGeometry(kFieldX + i * kOctetStep + kOctetWidth, top, kOctetStep - kOctetWidth, kFieldHeight);
            // Dots are always created, but they are returned only when the caller passes an array
            // of at least three entries.
            if (dots) {
                dots[i] = dot;
            }
        }
    }
}

void TFParGen::Create_Controls()
{
    // Zero margins and spacing let the strips and the scroll area touch the dialog's edges and
    // each other.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Create_Title_Strip(column);
    Create_Panel_Group(column);
    // The order of these calls sets the panels' order in the column: device type, Slave1, Slave0,
    // master, Ethernet, then the hidden connection panel.
    Create_Device_Type_Panel();
    m_slave1 = Create_Slave_Panel(QStringLiteral("Slave1"));
    m_slave0 = Create_Slave_Panel(QStringLiteral("Slave0"));
    Create_Master_Panel();
    Create_Ethernet_Panel();
    Create_Ethernet_Connection_Panel();
    // The stretch after the last panel keeps the panels packed at the top when they fill less than
    // the visible height.
    m_panel_column->addStretch();
    Create_Button_Strip(column);

    // No button is the default one: Enter is handled in eventFilter (Return_Pressed).
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // QPushButton's autoDefault is on inside a QDialog, so without this Enter would click a
        // button before eventFilter saw it.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The dialog sees every key and wheel event of its controls first.
    for (QWidget* child : findChildren<QWidget*>()) {
        // Only widgets that exist now are filtered. A control created after Create_Controls would
        // get no Enter or wheel handling.
        child->installEventFilter(this);
    }
}

void TFParGen::Create_Title_Strip(QVBoxLayout* column)
{
    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    column->addWidget(P_Title);
}

void TFParGen::Create_Panel_Group(QVBoxLayout* column)
{
    CPG = new QScrollArea(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    // widgetResizable makes the inner column follow the viewport's width.
    CPG->setWidgetResizable(true);
    CPG->setFrameShape(QFrame::NoFrame);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical bar is always shown, so the usable width does not change when panels open or
    // close.
    CPG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("CPG_Column"));
    group->setAutoFillBackground(true);
    m_panel_column = new QVBoxLayout(group);
    m_panel_column->setContentsMargins(0, 0, 0, 0);
    m_panel_column->setSpacing(0);
    // The scroll area takes ownership of the parentless group widget here.
    CPG->setWidget(group);
    // Stretch factor 1 gives the scroll area all the height left between the title and button
    // strips.
    column->addWidget(CPG, 1);
}

void TFParGen::Create_Device_Type_Panel()
{
    CP_Device_Type = Create_Panel(QStringLiteral("CP_Device_Type"));
    QWidget* area = CP_Device_Type->Content();
    L_Device_Type_Type = Field_Label(area, QStringLiteral("L_Device_Type_Type"), Label_Top(0));
    CB_Device_Type_Type = Make_Combo(area, QStringLiteral("CB_Device_Type_Type"), Device_Type_Items());
    CB_Device_Type_Type->setGeometry(kFieldX, Field_Top(0), kFieldWidth, kFieldHeight);
    // The device type decides everything below it; it never folds away.
    CP_Device_Type->Set_Collapsible(false);
}

void TFParGen::Create_Button_Strip(QVBoxLayout* column)
{
    P_Button = Look::Make_Button_Strip(this);
    Btn_OK = Look::Add_Strip_Button(P_Button, QStringLiteral("Btn_OK"), QStringLiteral("ok"));
    Btn_Cancel = Look::Add_Strip_Button(P_Button, QStringLiteral("Btn_Cancel"), QStringLiteral("cancel"));
    column->addWidget(P_Button);
    // OK goes through Btn_OKClick, while Cancel rejects the dialog at once.
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

Slave_Panel_Controls TFParGen::Create_Slave_Panel(const QString& port)
{
    Slave_Panel_Controls slave;
    // With port "Slave1", p is "_Slave1_", so name("CB", "Baudrate") gives "CB_Slave1_Baudrate".
    const QString p = QStringLiteral("_") + port + QStringLiteral("_");
    const auto name = [&p](const char* kind, const char* what) {
        return QString::fromLatin1(kind) + p + QString::fromLatin1(what);
    };
    slave.CP = Create_Panel(QStringLiteral("CP_") + port);
    QWidget* area = slave.CP->Content();
    slave.L_Baudrate = Field_Label(area, name("L", "Baudrate"), Label_Top(0));
    slave.CB_Baudrate = Make_Combo(area, name("CB", "Baudrate"), Baud_Rate_Items());
    slave.CB_Baudrate->setGeometry(kFieldX, Field_Top(0), kFieldWidth, kFieldHeight);
    slave.L_Parity = Field_Label(area, name("L", "Parity"), Label_Top(1));
    slave.CB_Parity = Make_Combo(area, name("CB", "Parity"), Parity_Items());
    slave.CB_Parity->setGeometry(kFieldX, Field_Top(1), kFieldWidth, kFieldHeight);
    slave.L_StopBits = Field_Label(area, name("L", "StopBits"), Label_Top(2));
    slave.CB_StopBits = Make_Combo(area, name("CB", "StopBits"), Stop_Bits_Items());
    slave.CB_StopBits->setGeometry(kFieldX, Field_Top(2), kFieldWidth, kFieldHeight);

    // The list and the add and remove controls use their own geometry constants, not the row
    // formulas of the three combos above them.
    slave.L_List_Devices = Field_Label(area, name("L", "List_Devices"), Label_Top(kListRow));
    slave.LB_List_Devices = new QListWidget(area);
    slave.LB_List_Devices->setObjectName(name("LB", "List_Devices"));
    slave.LB_List_Devices->setFont(Look::Font(kFontSize));
    slave.LB_List_Devices->setSelectionMode(QAbstractItemView::SingleSelection);
    slave.LB_List_Devices->setGeometry(kFieldX, Field_Top(kListRow), kListWidth, kListHeight);

    slave.L_Add_Dev = Field_Label(area, name("L", "Add_Dev"), kAddLabelTop);
    // The ID field starts as "10". It joins m_dot_edits with the octet fields.
    slave.E_Add_Dev = Make_Edit(area, name("E", "Add_Dev"), QStringLiteral("10"));
    slave.E_Add_Dev->setGeometry(kLabelX, kAddEditTop, kAddEditWidth, kAddEditHeight);
    m_dot_edits.append(slave.E_Add_Dev);
    slave.Btn_Add_Dev = new TLbButton(area, name("Btn", "Add_Dev"), QStringLiteral("add"));
    slave.Btn_Add_Dev->setGeometry(kLabelX + kAddEditWidth + kAddButtonGap, kAddButtonTop, kAddButtonWidth,
                                   kListButtonHeight);
    slave.Btn_Add_Dev->setIconSize(QSize(kListButtonIcon, kListButtonIcon));
    slave.L_Remove_Dev = Field_Label(area, name("L", "Remove_Dev"), kRemoveLabelTop);
    slave.Btn_Remove_Dev = new TLbButton(area, name("Btn", "Remove_Dev"), QStringLiteral("remove"));
    slave.Btn_Remove_Dev->setGeometry(kLabelX, kRemoveButtonTop, kRemoveButtonWidth, kListButtonHeight);
    slave.Btn_Remove_Dev->setIconSize(QSize(kListButtonIcon, kListButtonIcon));
    TLbButton* add = slave.Btn_Add_Dev;
    TLbButton* remove = slave.Btn_Remove_Dev;
    // Each lambda passes its own button, so one handler serves add and remove on both ports.
    connect(add, &QPushButton::clicked, this, [this, add] { Btn_SlaveFunCLick(add); });
    connect(remove, &QPushButton::clicked, this, [this, remove] { Btn_SlaveFunCLick(remove); });
    return slave;
}

void TFParGen::Create_Master_Panel()
{
    CP_Master = Create_Panel(QStringLiteral("CP_Master"));
    QWidget* area = CP_Master->Content();
    L_Master_Serial = Field_Label(area, QStringLiteral("L_Master_Serial"), Label_Top(0));
    CB_Master_Serial = Make_Combo(area, QStringLiteral("CB_Master_Serial"), Master_Serial_Items());
    // Apart from the serial line, these labels sit at top 0 and the fields are only sized below,
    // so a later layout step must position them.
    L_Master_Baudrate = Field_Label(area, QStringLiteral("L_Master_Baudrate"), 0);
    CB_Master_Baudrate = Make_Combo(area, QStringLiteral("CB_Master_Baudrate"), Baud_Rate_Items());
    L_Master_Parity = Field_Label(area, QStringLiteral("L_Master_Parity"), 0);
    CB_Master_Parity = Make_Combo(area, QStringLiteral("CB_Master_Parity"), Parity_Items());
    L_Master_StopBits = Field_Label(area, QStringLiteral("L_Master_StopBits"), 0);
    CB_Master_StopBits = Make_Combo(area, QStringLiteral("CB_Master_StopBits"), Stop_Bits_Items());
    L_Master_TimeOut = Field_Label(area, QStringLiteral("L_Master_TimeOut"), 0);
    // The timeout edit starts with the text used when no file exists.
    E_Master_TimeOut =
        Make_Edit(area, QStringLiteral("E_Master_TimeOut"), Default_Without_File_Text(ParGen_Field::Port_Master_TO));
    for (QComboBox* combo : {CB_Master_Serial, CB_Master_Baudrate, CB_Master_Parity, CB_Master_StopBits}) {
        combo->resize(kFieldWidth, kFieldHeight);
    }
    E_Master_TimeOut->resize(kShortFieldWidth, kFieldHeight);
}

void TFParGen::Create_Ethernet_Panel()
{
    CP_Ethernet = Create_Panel(QStringLiteral("CP_Ethernet"));
    QWidget* area = CP_Ethernet->Content();
    L_Ethernet_IP = Field_Label(area, QStringLiteral("L_Ethernet_IP"), Label_Top(0));
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_IP"), E_Ethernet_IP, Field_Top(0));
    L_Ethernet_SM = Field_Label(area, QStringLiteral("L_Ethernet_SM"), Label_Top(1));
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_SM"), E_Ethernet_SM, Field_Top(1));
    // The gateway's check box takes the place of a label on row 2. Its toggled signal updates
    // whether the octets can be edited.
    CB_Ethernet_En_GAT = Make_Check(area, QStringLiteral("CB_Ethernet_En_GAT"), kLabelX, Check_Top(2));
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_GAT"), E_Ethernet_GAT, Field_Top(2));
    connect(CB_Ethernet_En_GAT, &QCheckBox::toggled, this, &TFParGen::Follow_Gateway_Check);
    CB_Ethernet_DNS = Make_Check(area, QStringLiteral("CB_Ethernet_DNS"), kLabelX, Check_Top(kDNSRow));
    // Only the DNS row keeps its dot labels, stored in L_Ethernet_DNS_Dot.
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_DNS"), E_Ethernet_DNS, Field_Top(kDNSRow), L_Ethernet_DNS_Dot);
    const QStringList dns_presets = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"),
                                     QStringLiteral("5")};
    // These presets go through Make_Edit's textChanged connection, so each one calls On_Change.
    for (int i = 0; i < 4; ++i) {
        E_Ethernet_DNS[i]->setText(dns_presets.at(i));
    }
    L_Ethernet_TCP_Port =
        Field_Label(area, QStringLiteral("L_Ethernet_TCP_Port"), Label_Top(kTCPPortRow), QStringLiteral("TCP Port"));
    E_Ethernet_TCP_Port = Make_Edit(area, QStringLiteral("E_Ethernet_TCP_Port"));
    E_Ethernet_TCP_Port->setGeometry(kFieldX, Field_Top(kTCPPortRow), kShortFieldWidth, kFieldHeight);
    L_Ethernet_UDP_Port =
        Field_Label(area, QStringLiteral("L_Ethernet_UDP_Port"), Label_Top(kUDPPortRow), QStringLiteral("UDP Port"));
    E_Ethernet_UDP_Port = Make_Edit(area, QStringLiteral("E_Ethernet_UDP_Port"));
    E_Ethernet_UDP_Port->setGeometry(kFieldX, Field_Top(kUDPPortRow), kShortFieldWidth, kFieldHeight);
}

void TFParGen::Create_Ethernet_Connection_Panel()
{
    // Host name and DHCP/DNS settings the converter does not store; the panel is never shown.
    CP_Ethernet_Connection = Create_Panel(QStringLiteral("CP_Ethernet_Connection"));
    CP_Ethernet_Connection->Set_Caption(QStringLiteral("Ethernet Connection"));
    QWidget* area = CP_Ethernet_Connection->Content();
    L_EthConn_Device_Name = Field_Label(area, QStringLiteral("L_EthConn_Device_Name"), Label_Top(0));
    E_EthConn_Device_Name = Make_Edit(area, QStringLiteral("E_EthConn_Device_Name"));
    // Input is limited to kDeviceNameLength characters.
    E_EthConn_Device_Name->setMaxLength(kDeviceNameLength);
    E_EthConn_Device_Name->setGeometry(kFieldX, Field_Top(0), kFieldWidth, kFieldHeight);
    // The check boxes of this panel stand at the labels' height.
    CB_EthConn_En_DHCP_Cable = Make_Check(area, QStringLiteral("CB_EthConn_En_DHCP_Cable"), kLabelX, Label_Top(1));
    CB_EthConn_En_DHCP_WiFi = Make_Check(area, QStringLiteral("CB_EthConn_En_DHCP_WiFi"), kLabelX, Label_Top(2));
    CB_EthConn_Enable_DNS = Make_Check(area, QStringLiteral("CB_EthConn_Enable_DNS"), kLabelX, Label_Top(3));
    L_EthConn_Primary_DNS = Field_Label(area, QStringLiteral("L_EthConn_Primary_DNS"), Label_Top(4));
    Make_Octet_Row(area, QStringLiteral("E_EthConn_Pri_DNS_IP"), E_EthConn_Pri_DNS_IP, Field_Top(4));
    L_EthConn_Secondary_DNS = Field_Label(area, QStringLiteral("L_EthConn_Secondary_DNS"), Label_Top(5));
    Make_Octet_Row(area, QStringLiteral("E_EthConn_Sec_DNS_IP"), E_EthConn_Sec_DNS_IP, Field_Top(5));
    // All eight DNS octets start as "8".
    for (int i = 0; i < 4; ++i) {
        E_EthConn_Pri_DNS_IP[i]->setText(QStringLiteral("8"));
        E_EthConn_Sec_DNS_IP[i]->setText(QStringLiteral("8"));
    }
    // The content height is set explicitly to the bottom of row 5 plus kPanelBottomMargin; none of
    // the other panel builders here set it.
    CP_Ethernet_Connection->Set_Content_Height(Field_Top(5) + kFieldHeight + kPanelBottomMargin);
    CP_Ethernet_Connection->hide();
}
