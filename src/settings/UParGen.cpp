#include "settings/UParGen.h"

#include "common/ErrorReport.h"
#include "common/FolderLock.h"
#include "common/Look.h"
#include "common/MessageBox.h"
#include "common/TextApplier.h"
#include "language/ULanguage.h"
#include "language/texts/SettingsTexts.h"
#include "language/texts/SharedFileTexts.h"
#include "settings/ParGenLayout.h"
#include "settings/ParGenPlausibility.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Where the dialog puts its controls, in pixels.
namespace Layout {

// The dialog: a fixed width, a starting height, and room for at least this much of the panel
// column between the strips when the user makes it lower.
constexpr int Client_Width = 460;
constexpr int Client_Height = 700;
constexpr int Least_Column_Height = 120;

// Rows inside a panel: a label at Label_X, its field at Field_X three pixels higher, one row
// every Row_Step; a check box takes the label's place one pixel lower than the field.
constexpr int Label_X = 12;
constexpr int Field_X = 170;
constexpr int Field_Width = 250;
constexpr int Short_Field_Width = 80; // time-out, TCP and UDP port
constexpr int Field_Height = 22;
constexpr int Row_Step = 28;
constexpr int First_Label_Top = 12;
constexpr int Field_Above_Label = 3;
constexpr int Check_Below_Field = 1;
constexpr int Panel_Bottom_Margin = 12; // below the lowest control of an expanded panel

constexpr int Label_Top(int row)
{
    return First_Label_Top + row * Row_Step;
}
constexpr int Field_Top(int row)
{
    return Label_Top(row) - Field_Above_Label;
}
constexpr int Check_Top(int row)
{
    return Field_Top(row) + Check_Below_Field;
}

// An address row: four octet edits with a dot between each two.
constexpr int Octet_Width = 40;
constexpr int Octet_Step = 52;

// A slave panel's device list, under the three port rows, and its add and remove controls at
// the left, beside the list.
constexpr int List_Row = 3;
constexpr int List_Width = 120;
constexpr int List_Height = 134;
constexpr int Add_Label_Top = 118;
constexpr int Add_Edit_Top = 138;
// An ID has at most three digits: a narrow edit leaves the button room for a translated
// caption ("Hinzufügen", "AGGIUNGI") beside it.
constexpr int Add_Edit_Width = 42;
constexpr int Add_Edit_Height = 26;
constexpr int Add_Button_Gap = 4; // between the edit and the button
constexpr int Add_Button_Top = 136;
constexpr int Add_Button_Width = 108;
constexpr int Remove_Label_Top = 174;
constexpr int Remove_Button_Top = 192;
constexpr int Remove_Button_Width = 110;
constexpr int List_Button_Height = 30;
constexpr int List_Button_Icon = 16;

// The hidden rows of the Ethernet panel and the never-shown Ethernet Connection panel.
constexpr int DNS_Row = 3;
constexpr int TCP_Port_Row = 4;
constexpr int UDP_Port_Row = 5;
constexpr int Device_Name_Length = 31;

// Text sizes of the fields and of a panel's caption; the header's inner margins.
constexpr int Font_Size = 11;
constexpr int Caption_Font_Size = 15;
constexpr int Header_Margin_Left = 8;
constexpr int Header_Margin_Right = 4;

} // namespace Layout

// One notch of a mouse wheel, in the units of QWheelEvent::angleDelta.
constexpr int kNotch = 120;

QColor Header_Gradient()
{
    return QColor(231, 216, 216);
}

QLabel* Field_Label(QWidget* parent, const QString& name, int top, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(Look::Font(Layout::Font_Size));
    label->move(Layout::Label_X, top);
    return label;
}

QCheckBox* Make_Check(QWidget* parent, const QString& name, int left, int top)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setFont(Look::Font(Layout::Font_Size));
    box->move(left, top);
    return box;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TCategoryPanel

TCategoryPanel::TCategoryPanel(QWidget* parent, const QString& object_name)
    : QWidget(parent)
{
    setObjectName(object_name);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setObjectName(object_name + QStringLiteral("_Header"));
    m_header->setFixedHeight(Header_Height);
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setStyleSheet(QStringLiteral("QWidget#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                           "stop:0 %2, stop:1 %3); border-bottom: 1px solid #c8c0c0; }")
                                .arg(m_header->objectName(), Look::Background().name(), Header_Gradient().name()));
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->installEventFilter(this);
    auto* header_row = new QHBoxLayout(m_header);
    header_row->setContentsMargins(Layout::Header_Margin_Left, 0, Layout::Header_Margin_Right, 0);
    m_caption = Look::Make_Label(m_header, object_name + QStringLiteral("_Caption"), Layout::Caption_Font_Size, true);
    header_row->addWidget(m_caption);
    header_row->addStretch();
    m_chevron = new QToolButton(m_header);
    m_chevron->setObjectName(object_name + QStringLiteral("_Chevron"));
    m_chevron->setAutoRaise(true);
    m_chevron->setFocusPolicy(Qt::NoFocus);
    m_chevron->setArrowType(Qt::UpArrow);
    header_row->addWidget(m_chevron);
    connect(m_chevron, &QToolButton::clicked, this, [this] { Set_Collapsed(!Collapsed()); });
    column->addWidget(m_header);

    m_content = new QWidget(this);
    m_content->setObjectName(object_name + QStringLiteral("_Content"));
    column->addWidget(m_content);
}

QString TCategoryPanel::Caption() const
{
    return m_caption->text();
}

void TCategoryPanel::Set_Caption(const QString& caption)
{
    m_caption->setText(caption);
}

void TCategoryPanel::Set_Content_Height(int height)
{
    m_content->setFixedHeight(height);
}

bool TCategoryPanel::Collapsed() const
{
    return m_content->isHidden();
}

void TCategoryPanel::Set_Collapsible(bool collapsible)
{
    m_collapsible = collapsible;
    m_chevron->setVisible(collapsible);
    m_header->setCursor(collapsible ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!collapsible) {
        Set_Collapsed(false);
    }
}

void TCategoryPanel::Set_Collapsed(bool collapsed)
{
    collapsed = collapsed && m_collapsible;
    m_content->setHidden(collapsed);
    m_chevron->setArrowType(collapsed ? Qt::DownArrow : Qt::UpArrow);
}

bool TCategoryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Set_Collapsed(!Collapsed());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// TFParGen

TFParGen::TFParGen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FParGen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    FormCreate();
}

void TFParGen::FormCreate()
{
    Look::Apply_Window(this);
    Create_Controls();
    L_SW_Code->setText(App().SW_Code);
    L_SW_Code->adjustSize();
    // The width is fixed; the user may change only the height.
    setMinimumWidth(Layout::Client_Width);
    setMaximumWidth(Layout::Client_Width);
    setMinimumHeight(Look::Title_Strip_Height + Look::Button_Strip_Height + Layout::Least_Column_Height);
    resize(Layout::Client_Width, Layout::Client_Height);
    for (TCategoryPanel* panel : {CP_Device_Type, m_slave1.CP, m_slave0.CP, CP_Master, CP_Ethernet}) {
        panel->hide();
    }
    Order_TAB_Panels();
    Move_GroupBoxs();
    Set_Lang();
}

TCategoryPanel* TFParGen::Create_Panel(const QString& name)
{
    auto* panel = new TCategoryPanel(CPG->widget(), name);
    m_panel_column->addWidget(panel);
    return panel;
}

QComboBox* TFParGen::Make_Combo(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setFont(Look::Font(Layout::Font_Size));
    combo->addItems(items);
    combo->setFixedHeight(Layout::Field_Height);
    // A choice made by the user replaces a value kept from the file.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int index) {
        if (index >= 0) {
            m_kept_index.remove(combo);
        }
        On_Change(combo);
    });
    return combo;
}

QLineEdit* TFParGen::Make_Edit(QWidget* parent, const QString& name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setFont(Look::Font(Layout::Font_Size));
    edit->setFixedHeight(Layout::Field_Height);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { On_Change(edit); });
    return edit;
}

void TFParGen::Make_Octet_Row(QWidget* parent, const QString& prefix, QLineEdit* (&edits)[4], int top, QLabel** dots)
{
    for (int i = 0; i < 4; ++i) {
        edits[i] = Make_Edit(parent, prefix + QString::number(i + 1));
        edits[i]->setGeometry(Layout::Field_X + i * Layout::Octet_Step, top, Layout::Octet_Width, Layout::Field_Height);
        edits[i]->setAlignment(Qt::AlignCenter);
        m_dot_edits.append(edits[i]);
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), parent);
            dot->setObjectName(QStringLiteral("L_") + prefix.mid(2) + QStringLiteral("_Dot") + QString::number(i + 1));
            dot->setFont(Look::Font(Layout::Font_Size, true));
            dot->setAlignment(Qt::AlignCenter);
            dot->setGeometry(Layout::Field_X + i * Layout::Octet_Step + Layout::Octet_Width, top,
                             Layout::Octet_Step - Layout::Octet_Width, Layout::Field_Height);
            if (dots) {
                dots[i] = dot;
            }
        }
    }
}

void TFParGen::Create_Controls()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    column->addWidget(P_Title);

    CPG = new QScrollArea(this);
    CPG->setObjectName(QStringLiteral("CPG"));
    CPG->setWidgetResizable(true);
    CPG->setFrameShape(QFrame::NoFrame);
    CPG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CPG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("CPG_Column"));
    group->setAutoFillBackground(true);
    m_panel_column = new QVBoxLayout(group);
    m_panel_column->setContentsMargins(0, 0, 0, 0);
    m_panel_column->setSpacing(0);
    CPG->setWidget(group);
    column->addWidget(CPG, 1);

    CP_Device_Type = Create_Panel(QStringLiteral("CP_Device_Type"));
    L_Device_Type_Type =
        Field_Label(CP_Device_Type->Content(), QStringLiteral("L_Device_Type_Type"), Layout::Label_Top(0));
    CB_Device_Type_Type =
        Make_Combo(CP_Device_Type->Content(), QStringLiteral("CB_Device_Type_Type"), Device_Type_Items());
    CB_Device_Type_Type->setGeometry(Layout::Field_X, Layout::Field_Top(0), Layout::Field_Width, Layout::Field_Height);
    // The device type decides everything below it; it never folds away.
    CP_Device_Type->Set_Collapsible(false);

    m_slave1 = Create_Slave_Panel(QStringLiteral("Slave1"));
    m_slave0 = Create_Slave_Panel(QStringLiteral("Slave0"));
    Create_Master_Panel();
    Create_Ethernet_Panel();
    Create_Ethernet_Connection_Panel();
    m_panel_column->addStretch();

    P_Button = Look::Make_Button_Strip(this);
    Btn_OK = Look::Add_Strip_Button(P_Button, QStringLiteral("Btn_OK"), QStringLiteral("ok"));
    Btn_Cancel = Look::Add_Strip_Button(P_Button, QStringLiteral("Btn_Cancel"), QStringLiteral("cancel"));
    column->addWidget(P_Button);
    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // No button is the default one: Enter is handled in eventFilter (Return_Pressed).
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The dialog sees every key and wheel event of its controls first.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

TSlave_Panel TFParGen::Create_Slave_Panel(const QString& port)
{
    using namespace Layout;
    TSlave_Panel slave;
    const QString p = QStringLiteral("_") + port + QStringLiteral("_");
    const auto name = [&p](const char* kind, const char* what) {
        return QString::fromLatin1(kind) + p + QString::fromLatin1(what);
    };
    slave.CP = Create_Panel(QStringLiteral("CP_") + port);
    QWidget* area = slave.CP->Content();
    slave.L_Baudrate = Field_Label(area, name("L", "Baudrate"), Label_Top(0));
    slave.CB_Baudrate = Make_Combo(area, name("CB", "Baudrate"), Baud_Rate_Items());
    slave.CB_Baudrate->setGeometry(Field_X, Field_Top(0), Field_Width, Field_Height);
    slave.L_Parity = Field_Label(area, name("L", "Parity"), Label_Top(1));
    slave.CB_Parity = Make_Combo(area, name("CB", "Parity"), Parity_Items());
    slave.CB_Parity->setGeometry(Field_X, Field_Top(1), Field_Width, Field_Height);
    slave.L_StopBits = Field_Label(area, name("L", "StopBits"), Label_Top(2));
    slave.CB_StopBits = Make_Combo(area, name("CB", "StopBits"), Stop_Bits_Items());
    slave.CB_StopBits->setGeometry(Field_X, Field_Top(2), Field_Width, Field_Height);

    slave.L_List_Devices = Field_Label(area, name("L", "List_Devices"), Label_Top(List_Row));
    slave.LB_List_Devices = new QListWidget(area);
    slave.LB_List_Devices->setObjectName(name("LB", "List_Devices"));
    slave.LB_List_Devices->setFont(Look::Font(Font_Size));
    slave.LB_List_Devices->setSelectionMode(QAbstractItemView::SingleSelection);
    slave.LB_List_Devices->setGeometry(Field_X, Field_Top(List_Row), List_Width, List_Height);

    slave.L_Add_Dev = Field_Label(area, name("L", "Add_Dev"), Add_Label_Top);
    slave.E_Add_Dev = Make_Edit(area, name("E", "Add_Dev"), QStringLiteral("10"));
    slave.E_Add_Dev->setGeometry(Label_X, Add_Edit_Top, Add_Edit_Width, Add_Edit_Height);
    m_dot_edits.append(slave.E_Add_Dev);
    slave.Btn_Add_Dev = new TLbButton(area, name("Btn", "Add_Dev"), QStringLiteral("add"));
    slave.Btn_Add_Dev->setGeometry(Label_X + Add_Edit_Width + Add_Button_Gap, Add_Button_Top, Add_Button_Width,
                                   List_Button_Height);
    slave.Btn_Add_Dev->setIconSize(QSize(List_Button_Icon, List_Button_Icon));
    slave.L_Remove_Dev = Field_Label(area, name("L", "Remove_Dev"), Remove_Label_Top);
    slave.Btn_Remove_Dev = new TLbButton(area, name("Btn", "Remove_Dev"), QStringLiteral("remove"));
    slave.Btn_Remove_Dev->setGeometry(Label_X, Remove_Button_Top, Remove_Button_Width, List_Button_Height);
    slave.Btn_Remove_Dev->setIconSize(QSize(List_Button_Icon, List_Button_Icon));
    TLbButton* add = slave.Btn_Add_Dev;
    TLbButton* remove = slave.Btn_Remove_Dev;
    connect(add, &QPushButton::clicked, this, [this, add] { Btn_SlaveFunCLick(add); });
    connect(remove, &QPushButton::clicked, this, [this, remove] { Btn_SlaveFunCLick(remove); });
    return slave;
}

void TFParGen::Create_Master_Panel()
{
    CP_Master = Create_Panel(QStringLiteral("CP_Master"));
    QWidget* area = CP_Master->Content();
    L_Master_Serial = Field_Label(area, QStringLiteral("L_Master_Serial"), Layout::Label_Top(0));
    CB_Master_Serial = Make_Combo(area, QStringLiteral("CB_Master_Serial"), Master_Serial_Items());
    L_Master_Baudrate = Field_Label(area, QStringLiteral("L_Master_Baudrate"), 0);
    CB_Master_Baudrate = Make_Combo(area, QStringLiteral("CB_Master_Baudrate"), Baud_Rate_Items());
    L_Master_Parity = Field_Label(area, QStringLiteral("L_Master_Parity"), 0);
    CB_Master_Parity = Make_Combo(area, QStringLiteral("CB_Master_Parity"), Parity_Items());
    L_Master_StopBits = Field_Label(area, QStringLiteral("L_Master_StopBits"), 0);
    CB_Master_StopBits = Make_Combo(area, QStringLiteral("CB_Master_StopBits"), Stop_Bits_Items());
    L_Master_TimeOut = Field_Label(area, QStringLiteral("L_Master_TimeOut"), 0);
    E_Master_TimeOut =
        Make_Edit(area, QStringLiteral("E_Master_TimeOut"), Default_Without_File_Text(ParGen_Field::Port_Master_TO));
    for (QComboBox* combo : {CB_Master_Serial, CB_Master_Baudrate, CB_Master_Parity, CB_Master_StopBits}) {
        combo->resize(Layout::Field_Width, Layout::Field_Height);
    }
    E_Master_TimeOut->resize(Layout::Short_Field_Width, Layout::Field_Height);
}

void TFParGen::Create_Ethernet_Panel()
{
    CP_Ethernet = Create_Panel(QStringLiteral("CP_Ethernet"));
    using namespace Layout;
    QWidget* area = CP_Ethernet->Content();
    L_Ethernet_IP = Field_Label(area, QStringLiteral("L_Ethernet_IP"), Label_Top(0));
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_IP"), E_Ethernet_IP, Field_Top(0));
    L_Ethernet_SM = Field_Label(area, QStringLiteral("L_Ethernet_SM"), Label_Top(1));
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_SM"), E_Ethernet_SM, Field_Top(1));
    CB_Ethernet_En_GAT = Make_Check(area, QStringLiteral("CB_Ethernet_En_GAT"), Label_X, Check_Top(2));
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_GAT"), E_Ethernet_GAT, Field_Top(2));
    connect(CB_Ethernet_En_GAT, &QCheckBox::toggled, this, &TFParGen::Follow_Gateway_Check);
    CB_Ethernet_DNS = Make_Check(area, QStringLiteral("CB_Ethernet_DNS"), Label_X, Check_Top(DNS_Row));
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_DNS"), E_Ethernet_DNS, Field_Top(DNS_Row), L_Ethernet_DNS_Dot);
    const QStringList dns_presets = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"),
                                     QStringLiteral("5")};
    for (int i = 0; i < 4; ++i) {
        E_Ethernet_DNS[i]->setText(dns_presets.at(i));
    }
    L_Ethernet_TCP_Port =
        Field_Label(area, QStringLiteral("L_Ethernet_TCP_Port"), Label_Top(TCP_Port_Row), QStringLiteral("TCP Port"));
    E_Ethernet_TCP_Port = Make_Edit(area, QStringLiteral("E_Ethernet_TCP_Port"));
    E_Ethernet_TCP_Port->setGeometry(Field_X, Field_Top(TCP_Port_Row), Short_Field_Width, Field_Height);
    L_Ethernet_UDP_Port =
        Field_Label(area, QStringLiteral("L_Ethernet_UDP_Port"), Label_Top(UDP_Port_Row), QStringLiteral("UDP Port"));
    E_Ethernet_UDP_Port = Make_Edit(area, QStringLiteral("E_Ethernet_UDP_Port"));
    E_Ethernet_UDP_Port->setGeometry(Field_X, Field_Top(UDP_Port_Row), Short_Field_Width, Field_Height);
}

void TFParGen::Create_Ethernet_Connection_Panel()
{
    // Host name and DHCP/DNS settings the converter does not store; the panel is never shown.
    CP_Ethernet_Connection = Create_Panel(QStringLiteral("CP_Ethernet_Connection"));
    CP_Ethernet_Connection->Set_Caption(QStringLiteral("Ethernet Connection"));
    using namespace Layout;
    QWidget* area = CP_Ethernet_Connection->Content();
    L_EthConn_Device_Name = Field_Label(area, QStringLiteral("L_EthConn_Device_Name"), Label_Top(0));
    E_EthConn_Device_Name = Make_Edit(area, QStringLiteral("E_EthConn_Device_Name"));
    E_EthConn_Device_Name->setMaxLength(Device_Name_Length);
    E_EthConn_Device_Name->setGeometry(Field_X, Field_Top(0), Field_Width, Field_Height);
    // The check boxes of this panel stand at the labels' height.
    CB_EthConn_En_DHCP_Cable = Make_Check(area, QStringLiteral("CB_EthConn_En_DHCP_Cable"), Label_X, Label_Top(1));
    CB_EthConn_En_DHCP_WiFi = Make_Check(area, QStringLiteral("CB_EthConn_En_DHCP_WiFi"), Label_X, Label_Top(2));
    CB_EthConn_Enable_DNS = Make_Check(area, QStringLiteral("CB_EthConn_Enable_DNS"), Label_X, Label_Top(3));
    L_EthConn_Primary_DNS = Field_Label(area, QStringLiteral("L_EthConn_Primary_DNS"), Label_Top(4));
    Make_Octet_Row(area, QStringLiteral("E_EthConn_Pri_DNS_IP"), E_EthConn_Pri_DNS_IP, Field_Top(4));
    L_EthConn_Secondary_DNS = Field_Label(area, QStringLiteral("L_EthConn_Secondary_DNS"), Label_Top(5));
    Make_Octet_Row(area, QStringLiteral("E_EthConn_Sec_DNS_IP"), E_EthConn_Sec_DNS_IP, Field_Top(5));
    for (int i = 0; i < 4; ++i) {
        E_EthConn_Pri_DNS_IP[i]->setText(QStringLiteral("8"));
        E_EthConn_Sec_DNS_IP[i]->setText(QStringLiteral("8"));
    }
    CP_Ethernet_Connection->Set_Content_Height(Field_Top(5) + Field_Height + Panel_Bottom_Margin);
    CP_Ethernet_Connection->hide();
}

int TFParGen::Execute()
{
    return exec();
}

int TFParGen::exec()
{
    if (!FormShow()) {
        return QDialog::Rejected;
    }
    Look::Centre_On_Screen(this);
    return QDialog::exec();
}

bool TFParGen::FormShow()
{
    TParGen_Values values;
    m_loaded = Take_File_Stamp(App().ParGen_File);
    if (const Result read = Read_ParGen_File(App().ParGen_File, values); !read.ok()) {
        // Opening with defaults would let OK overwrite the user's file; report and stay closed.
        // The sentence is in the user's language; the parser's detail helps whoever repairs the file.
        Show_Error_Report(parentWidget(),
                          Text_Table()[Settings_Text::Settings_Damaged] + QStringLiteral("\n\n") + read.error());
        return false;
    }
    Set_Values(values);
    Order_TAB_Panels();
    Move_GroupBoxs();
    // Every showing starts with all panels open, whatever was folded last time.
    for (TCategoryPanel* panel : {CP_Device_Type, m_slave1.CP, m_slave0.CP, CP_Master, CP_Ethernet}) {
        panel->Set_Collapsed(false);
    }
    CPG->verticalScrollBar()->setValue(0);
    return true;
}

void TFParGen::Set_Combo_Value(QComboBox* combo, int value)
{
    if (value >= 0 && value < combo->count()) {
        combo->setCurrentIndex(value);
        m_kept_index.remove(combo);
        return;
    }
    combo->setCurrentIndex(-1);
    m_kept_index.insert(combo, value);
}

int TFParGen::Combo_Value(const QComboBox* combo) const
{
    return m_kept_index.value(combo, combo->currentIndex());
}

int TFParGen::Device_Type() const
{
    return Combo_Value(CB_Device_Type_Type);
}

void TFParGen::Set_Values(const TParGen_Values& v)
{
    Set_Combo_Value(CB_Device_Type_Type, v.Device_Type_Type);
    Set_Combo_Value(m_slave1.CB_Baudrate, v.Port_1_Baud);
    Set_Combo_Value(m_slave1.CB_Parity, v.Port_1_Par);
    Set_Combo_Value(m_slave1.CB_StopBits, v.Port_1_StopBits);
    m_slave1.LB_List_Devices->clear();
    m_slave1.LB_List_Devices->addItems(v.Port_1_Devices);
    Set_Combo_Value(m_slave0.CB_Baudrate, v.Port_0_Baud);
    Set_Combo_Value(m_slave0.CB_Parity, v.Port_0_Par);
    Set_Combo_Value(m_slave0.CB_StopBits, v.Port_0_StopBits);
    m_slave0.LB_List_Devices->clear();
    m_slave0.LB_List_Devices->addItems(v.Port_0_Devices);
    Set_Combo_Value(CB_Master_Serial, v.Port_Master_Serial);
    Set_Combo_Value(CB_Master_Baudrate, v.Port_Master_Baud);
    Set_Combo_Value(CB_Master_Parity, v.Port_Master_Par);
    Set_Combo_Value(CB_Master_StopBits, v.Port_Master_StopBits);
    E_Master_TimeOut->setText(v.Port_Master_TO);
    for (size_t i = 0; i < 4; ++i) {
        E_Ethernet_IP[i]->setText(v.Ethernet_IP[i]);
        E_Ethernet_SM[i]->setText(v.Ethernet_SM[i]);
        E_Ethernet_GAT[i]->setText(v.Ethernet_GAT[i]);
    }
    CB_Ethernet_En_GAT->setChecked(v.Ethernet_EN_GAT);
    Follow_Gateway_Check();
}

void TFParGen::Follow_Gateway_Check()
{
    for (QLineEdit* octet : E_Ethernet_GAT) {
        octet->setEnabled(CB_Ethernet_En_GAT->isChecked());
    }
}

TParGen_Values TFParGen::Values() const
{
    const auto entries = [](const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts.append(list->item(i)->text());
        }
        return texts;
    };
    TParGen_Values v;
    v.Device_Type_Type = Combo_Value(CB_Device_Type_Type);
    v.Port_1_Baud = Combo_Value(m_slave1.CB_Baudrate);
    v.Port_1_Par = Combo_Value(m_slave1.CB_Parity);
    v.Port_1_StopBits = Combo_Value(m_slave1.CB_StopBits);
    v.Port_1_Devices = entries(m_slave1.LB_List_Devices);
    v.Port_0_Baud = Combo_Value(m_slave0.CB_Baudrate);
    v.Port_0_Par = Combo_Value(m_slave0.CB_Parity);
    v.Port_0_StopBits = Combo_Value(m_slave0.CB_StopBits);
    v.Port_0_Devices = entries(m_slave0.LB_List_Devices);
    v.Port_Master_Serial = Combo_Value(CB_Master_Serial);
    v.Port_Master_Baud = Combo_Value(CB_Master_Baudrate);
    v.Port_Master_Par = Combo_Value(CB_Master_Parity);
    v.Port_Master_StopBits = Combo_Value(CB_Master_StopBits);
    v.Port_Master_TO = E_Master_TimeOut->text();
    for (size_t i = 0; i < 4; ++i) {
        v.Ethernet_IP[i] = E_Ethernet_IP[i]->text();
        v.Ethernet_SM[i] = E_Ethernet_SM[i]->text();
        v.Ethernet_GAT[i] = E_Ethernet_GAT[i]->text();
    }
    v.Ethernet_EN_GAT = CB_Ethernet_En_GAT->isChecked();
    return v;
}

bool TFParGen::Controllo_Dati()
{
    const std::optional<int> failed = First_Failing_Rule(Values());
    if (failed) {
        Message_Box::Error(this, Text_Table()[*failed]);
        Show_Field(Field_Of_Message(*failed));
        return false;
    }
    return true;
}

QWidget* TFParGen::Field_Of_Message(int entry) const
{
    using namespace Settings_Text;
    switch (entry) {
    case Slave1_Two_Stop_Bits:
        return m_slave1.CB_StopBits;
    case Slave0_Two_Stop_Bits:
    case Slave0_RS232_Stop_Bits:
        return m_slave0.CB_StopBits;
    case Master_Two_Stop_Bits:
    case Master_RS232_Stop_Bits:
        return CB_Master_StopBits;
    case Master_TimeOut_Range:
        return E_Master_TimeOut;
    case Slave1_Id_Range:
    case Slave1_Id_Used:
        return m_slave1.E_Add_Dev;
    case Slave0_Id_Range:
    case Slave0_Id_Used:
        return m_slave0.E_Add_Dev;
    default:
        break;
    }
    const auto octet = [entry](int first, QLineEdit* const(&edits)[4]) -> QWidget* {
        return entry >= first && entry < first + 4 ? edits[entry - first] : nullptr;
    };
    if (QWidget* field = octet(Ethernet_IP_Range, E_Ethernet_IP)) {
        return field;
    }
    if (QWidget* field = octet(Ethernet_SM_Range, E_Ethernet_SM)) {
        return field;
    }
    return octet(Ethernet_GAT_Range, E_Ethernet_GAT);
}

void TFParGen::Show_Field(QWidget* field)
{
    if (field == nullptr) {
        return;
    }
    for (TCategoryPanel* panel : {CP_Device_Type, m_slave1.CP, m_slave0.CP, CP_Master, CP_Ethernet}) {
        if (panel->isAncestorOf(field)) {
            panel->Set_Collapsed(false);
        }
    }
    // The column's layout places an opened panel only when it next runs.
    CPG->widget()->layout()->activate();
    CPG->ensureWidgetVisible(field);
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
    }
}

void TFParGen::Btn_OKClick()
{
    if (!Controllo_Dati()) {
        return;
    }
    const TParGen_Values values = Values();
    // Settings that keep every rule may still be useless on site; the user decides, No by default.
    if (const QList<Plausibility_Finding> findings = Plausibility_Findings(values);
        !findings.isEmpty() && !Message_Box::Confirm(this, Plausibility_Question(findings, Text_Table()))) {
        return;
    }
    for (;;) {
        if (!May_Overwrite()) {
            return;
        }
        // Held from the last look at the file to the write: the tool and other windows wait.
        Folder_Lock lock(QFileInfo(App().ParGen_File).absolutePath());
        if (const Result locked = lock.Acquire(); !locked.ok()) {
            Show_Error_Report(this, locked.error());
            return;
        }
        if (Take_File_Stamp(App().ParGen_File) != m_loaded) {
            continue; // written again after the question: ask again
        }
        const Result written = Write_ParGen_File(App().ParGen_File, values);
        if (!written.ok()) {
            Show_Error_Report(this, written.error());
            return;
        }
        m_loaded = Take_File_Stamp(App().ParGen_File);
        accept();
        return;
    }
}

bool TFParGen::May_Overwrite()
{
    const TText_Table& texts = Text_Table();
    if (!QFileInfo(QFileInfo(App().ParGen_File).absolutePath()).isDir()) {
        // Renamed or deleted meanwhile: writing would bring back a folder of the old name.
        Message_Box::Error(this, texts[Shared_File_Text::Configuration_Vanished].arg(App().Conf_Name));
        reject();
        return false;
    }
    const File_Stamp now = Take_File_Stamp(App().ParGen_File);
    if (now == m_loaded) {
        return true;
    }
    if (!Message_Box::Confirm(this, texts[Shared_File_Text::Changed_Meanwhile])) {
        return false;
    }
    m_loaded = now;
    return true;
}

void TFParGen::Btn_SlaveFunCLick(QObject* sender)
{
    const bool port_1 = sender == m_slave1.Btn_Add_Dev || sender == m_slave1.Btn_Remove_Dev;
    const Device_List_Texts texts = Device_List_Text_Entries(port_1 ? Slave_Port::Port_1 : Slave_Port::Port_0);
    const TSlave_Panel& slave = port_1 ? m_slave1 : m_slave0;
    QListWidget* list = slave.LB_List_Devices;

    if (sender == slave.Btn_Add_Dev) {
        const QString text = slave.E_Add_Dev->text();
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) {
            entries.append(list->item(i)->text());
        }
        switch (Check_Device_Add(entries, text)) {
        case Device_Add::Out_Of_Range:
            Message_Box::Error(this, Text_Table()[texts.range_message]);
            Show_Field(slave.E_Add_Dev);
            return;
        case Device_Add::Duplicate:
            Message_Box::Error(this, Text_Table()[texts.duplicate_message]);
            Show_Field(slave.E_Add_Dev);
            return;
        case Device_Add::Accepted:
            list->addItem(text);
            return;
        }
        return;
    }

    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    QListWidgetItem* item = selected.first();
    if (Message_Box::Confirm(this, Device_Removal_Question(Text_Table()[texts.removal_question], item->text()))) {
        delete list->takeItem(list->row(item));
    }
}

void TFParGen::On_Change(QObject* sender)
{
    if (sender == CB_Device_Type_Type && CP_Ethernet) {
        Order_TAB_Panels();
        Move_GroupBoxs();
    }
}

void TFParGen::Order_TAB_Panels()
{
    Order_TAB_Panels_58302();
}

void TFParGen::Move_GroupBoxs()
{
    RePosition_Objects_58302();
}

void TFParGen::Order_TAB_Panels_58302()
{
    const QHash<ParGen_Panel, TCategoryPanel*> panels = {{ParGen_Panel::Device_Type, CP_Device_Type},
                                                         {ParGen_Panel::Slave1, m_slave1.CP},
                                                         {ParGen_Panel::Slave0, m_slave0.CP},
                                                         {ParGen_Panel::Master, CP_Master},
                                                         {ParGen_Panel::Ethernet, CP_Ethernet}};
    const QList<Panel_Place> order = Order_Panels_58302(Device_Type());
    QList<QWidget*> focus_chain;
    for (int i = 0; i < order.size(); ++i) {
        const Panel_Place& place = order.at(i);
        TCategoryPanel* panel = panels.value(place.panel);
        m_panel_column->removeWidget(panel);
        m_panel_column->insertWidget(i, panel);
        panel->setVisible(place.visible);
        panel->Set_Caption(Panel_Caption(place.number, Text_Table()[place.text_entry]));
        for (QWidget* child : panel->Content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->focusPolicy() & Qt::TabFocus) {
                focus_chain.append(child);
            }
        }
    }
    focus_chain.append(Btn_OK);
    focus_chain.append(Btn_Cancel);
    for (int i = 1; i < focus_chain.size(); ++i) {
        setTabOrder(focus_chain.at(i - 1), focus_chain.at(i));
    }
}

void TFParGen::RePosition_Object_Device_Type()
{
    CP_Device_Type->Set_Content_Height(CB_Device_Type_Type->geometry().bottom() + 1 + Layout::Panel_Bottom_Margin);
}

void TFParGen::RePosition_Object_Slave(const TSlave_Panel& slave)
{
    slave.CP->Set_Content_Height(slave.LB_List_Devices->geometry().bottom() + 1 + Layout::Panel_Bottom_Margin);
}

void TFParGen::RePosition_Object_Master()
{
    using namespace Layout;
    // Without the interface row every row below it moves up by one.
    int row = 0;
    const bool serial = Master_Serial_Row_Visible(Device_Type());
    L_Master_Serial->setVisible(serial);
    CB_Master_Serial->setVisible(serial);
    if (serial) {
        L_Master_Serial->move(Label_X, Label_Top(row));
        CB_Master_Serial->move(Field_X, Field_Top(row));
        ++row;
    }
    const QList<QPair<QLabel*, QWidget*>> rows = {{L_Master_Baudrate, CB_Master_Baudrate},
                                                  {L_Master_Parity, CB_Master_Parity},
                                                  {L_Master_StopBits, CB_Master_StopBits},
                                                  {L_Master_TimeOut, E_Master_TimeOut}};
    for (const auto& [label, field] : rows) {
        label->move(Label_X, Label_Top(row));
        field->move(Field_X, Field_Top(row));
        ++row;
    }
    CP_Master->Set_Content_Height(E_Master_TimeOut->geometry().bottom() + 1 + Panel_Bottom_Margin);
}

void TFParGen::RePosition_Object_Ethernet()
{
    for (QWidget* hidden : {static_cast<QWidget*>(L_Ethernet_TCP_Port), static_cast<QWidget*>(E_Ethernet_TCP_Port),
                            static_cast<QWidget*>(L_Ethernet_UDP_Port), static_cast<QWidget*>(E_Ethernet_UDP_Port),
                            static_cast<QWidget*>(CB_Ethernet_DNS)}) {
        hidden->hide();
    }
    for (QLineEdit* edit : E_Ethernet_DNS) {
        edit->hide();
    }
    for (QLabel* dot : L_Ethernet_DNS_Dot) {
        dot->hide();
    }
    CP_Ethernet->Set_Content_Height(E_Ethernet_GAT[3]->geometry().bottom() + 1 + Layout::Panel_Bottom_Margin);
}

void TFParGen::RePosition_Objects_58302()
{
    RePosition_Object_Device_Type();
    RePosition_Object_Slave(m_slave1);
    RePosition_Object_Slave(m_slave0);
    RePosition_Object_Master();
    RePosition_Object_Ethernet();
    CP_Ethernet->setVisible(Is_Ethernet_Variant(Device_Type()));
}

void TFParGen::Set_Lang()
{
    // The panel captions are not in the table: Order_TAB_Panels_58302 sets them at each showing.
    const TText_Table& texts = Text_Table();
    Apply_Texts(this, Settings_Text::Set_Lang_Table, texts);
    // Only the shown words change: the lists keep their order, and the file keeps the index.
    const auto name_items = [&texts](QComboBox* combo, int first) {
        for (int i = 0; i < combo->count(); ++i) {
            combo->setItemText(i, texts[first + i]);
        }
    };
    name_items(CB_Device_Type_Type, Settings_Text::Device_Type_Item);
    for (QComboBox* parity : {m_slave1.CB_Parity, m_slave0.CB_Parity, CB_Master_Parity}) {
        name_items(parity, Settings_Text::Parity_Item);
    }
    for (QComboBox* stop_bits : {m_slave1.CB_StopBits, m_slave0.CB_StopBits, CB_Master_StopBits}) {
        name_items(stop_bits, Settings_Text::Stop_Bits_Item);
    }
}

bool TFParGen::Return_Pressed(QObject* watched)
{
    for (const TSlave_Panel* slave : {&m_slave1, &m_slave0}) {
        if (watched == slave->E_Add_Dev) {
            slave->Btn_Add_Dev->click();
            return true;
        }
    }
    if (auto* button = qobject_cast<QAbstractButton*>(watched);
        button != nullptr && !qobject_cast<QCheckBox*>(watched)) {
        button->click();
        return true;
    }
    Btn_OK->click();
    return true;
}

void TFParGen::KeyPress(QLineEdit* sender)
{
    const QString next_name = Dot_Key_Successor(sender->objectName());
    if (next_name.isEmpty()) {
        return;
    }
    auto* next = findChild<QLineEdit*>(next_name);
    if (next && next->isVisible() && next->isEnabled()) {
        next->setFocus(Qt::TabFocusReason);
    }
}

bool TFParGen::FormMouseWheel(QWheelEvent* event)
{
    const QPoint inside = CPG->mapFromGlobal(event->globalPosition().toPoint());
    if (!CPG->rect().contains(inside)) {
        return false;
    }
    // High-resolution wheels report parts of a notch; scroll once a whole notch has come together.
    m_wheel_rest += event->angleDelta().y();
    const int notches = m_wheel_rest / kNotch;
    m_wheel_rest -= notches * kNotch;
    const int lines = QApplication::wheelScrollLines();
    if (lines < 1) {
        return true;
    }
    QScrollBar* bar = CPG->verticalScrollBar();
    const auto action = notches > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    for (int n = 0; n < std::abs(notches); ++n) {
        for (int i = 0; i < lines; ++i) {
            bar->triggerAction(action);
        }
    }
    return true;
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        // An open drop-down list is a window of its own and takes Enter itself.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && widget != nullptr
            && widget->window() == this) {
            return Return_Pressed(watched);
        }
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && m_dot_edits.contains(edit) && static_cast<QKeyEvent*>(event)->text() == QStringLiteral(".")) {
            KeyPress(edit);
            // An octet or ID field never takes the dot itself.
            return true;
        }
    }
    if (event->type() == QEvent::Wheel) {
        // An open drop-down list is a window of its own and scrolls itself.
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && FormMouseWheel(static_cast<QWheelEvent*>(event))) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
