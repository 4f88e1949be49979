#include "settings/UParGen.h"

#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MessageBox.h"
#include "language/ULanguage.h"
#include "settings/ParGenLayout.h"
#include "shell/UComon.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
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

constexpr int kClientWidth = 460;
constexpr int kClientHeight = 700;
constexpr int kLabelX = 12;
constexpr int kFieldX = 170;
constexpr int kFieldWidth = 250;
constexpr int kRowStep = 28;
constexpr int kFieldHeight = 22;
constexpr int kOctetWidth = 40;
constexpr int kOctetStep = 52;
constexpr int kNotch = 120;

QColor Header_Gradient()
{
    return QColor(231, 216, 216);
}

QLabel* Field_Label(QWidget* parent, const QString& name, int top, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(Look::Font(11));
    label->move(kLabelX, top);
    return label;
}

QCheckBox* Make_Check(QWidget* parent, const QString& name, int left, int top)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setFont(Look::Font(11));
    box->move(left, top);
    return box;
}

enum class Property
{
    Caption,
    Hint,
};

struct Text_Assignment
{
    int entry;
    const char* control;
    Property property;
};

// Where Set_Lang puts each text; the panel captions are not here, Order_TAB_Panels_58302 sets
// them at each showing.
const QList<Text_Assignment>& Text_Assignments()
{
    using P = Property;
    static const QList<Text_Assignment> table = {
        {401, "L_SW_Desc", P::Caption},
        {402, "Btn_OK", P::Caption},
        {404, "Btn_OK", P::Hint},
        {403, "Btn_Cancel", P::Caption},
        {405, "Btn_Cancel", P::Hint},
        {407, "L_Slave1_Baudrate", P::Caption},
        {408, "CB_Slave1_Baudrate", P::Hint},
        {409, "L_Slave1_Parity", P::Caption},
        {410, "CB_Slave1_Parity", P::Hint},
        {411, "L_Slave1_StopBits", P::Caption},
        {412, "CB_Slave1_StopBits", P::Hint},
        {413, "L_Slave1_List_Devices", P::Caption},
        {414, "L_Slave1_Add_Dev", P::Caption},
        {415, "E_Slave1_Add_Dev", P::Hint},
        {416, "Btn_Slave1_Add_Dev", P::Caption},
        {417, "Btn_Slave1_Add_Dev", P::Hint},
        {418, "L_Slave1_Remove_Dev", P::Caption},
        {419, "Btn_Slave1_Remove_Dev", P::Caption},
        {420, "Btn_Slave1_Remove_Dev", P::Hint},
        {422, "L_Slave0_Baudrate", P::Caption},
        {423, "CB_Slave0_Baudrate", P::Hint},
        {424, "L_Slave0_Parity", P::Caption},
        {425, "CB_Slave0_Parity", P::Hint},
        {426, "L_Slave0_StopBits", P::Caption},
        {427, "CB_Slave0_StopBits", P::Hint},
        {428, "L_Slave0_List_Devices", P::Caption},
        {429, "L_Slave0_Add_Dev", P::Caption},
        {430, "E_Slave0_Add_Dev", P::Hint},
        {431, "Btn_Slave0_Add_Dev", P::Caption},
        {432, "Btn_Slave0_Add_Dev", P::Hint},
        {433, "L_Slave0_Remove_Dev", P::Caption},
        {434, "Btn_Slave0_Remove_Dev", P::Caption},
        {435, "Btn_Slave0_Remove_Dev", P::Hint},
        {437, "L_Master_Serial", P::Caption},
        {438, "CB_Master_Serial", P::Hint},
        {439, "L_Master_Baudrate", P::Caption},
        {440, "CB_Master_Baudrate", P::Hint},
        {441, "L_Master_Parity", P::Caption},
        {442, "CB_Master_Parity", P::Hint},
        {443, "L_Master_StopBits", P::Caption},
        {444, "CB_Master_StopBits", P::Hint},
        {445, "L_Master_TimeOut", P::Caption},
        {446, "E_Master_TimeOut", P::Hint},
        {448, "L_Ethernet_IP", P::Caption},
        {449, "E_Ethernet_IP1", P::Hint},
        {450, "E_Ethernet_IP2", P::Hint},
        {451, "E_Ethernet_IP3", P::Hint},
        {452, "E_Ethernet_IP4", P::Hint},
        {453, "L_Ethernet_SM", P::Caption},
        {454, "E_Ethernet_SM1", P::Hint},
        {455, "E_Ethernet_SM2", P::Hint},
        {456, "E_Ethernet_SM3", P::Hint},
        {457, "E_Ethernet_SM4", P::Hint},
        {458, "CB_Ethernet_En_GAT", P::Caption},
        {459, "CB_Ethernet_En_GAT", P::Hint},
        {460, "E_Ethernet_GAT1", P::Hint},
        {461, "E_Ethernet_GAT2", P::Hint},
        {462, "E_Ethernet_GAT3", P::Hint},
        {463, "E_Ethernet_GAT4", P::Hint},
        {464, "CB_Ethernet_DNS", P::Caption},
        {465, "CB_Ethernet_DNS", P::Hint},
        {466, "E_Ethernet_DNS1", P::Hint},
        {467, "E_Ethernet_DNS2", P::Hint},
        {468, "E_Ethernet_DNS3", P::Hint},
        {469, "E_Ethernet_DNS4", P::Hint},
        {471, "L_Device_Type_Type", P::Caption},
        {472, "CB_Device_Type_Type", P::Hint},
        {474, "L_EthConn_Device_Name", P::Caption},
        {475, "E_EthConn_Device_Name", P::Hint},
        {476, "CB_EthConn_En_DHCP_Cable", P::Caption},
        {477, "CB_EthConn_En_DHCP_Cable", P::Hint},
        {478, "CB_EthConn_En_DHCP_WiFi", P::Caption},
        {479, "CB_EthConn_En_DHCP_WiFi", P::Hint},
        {480, "CB_EthConn_Enable_DNS", P::Caption},
        {481, "CB_EthConn_Enable_DNS", P::Hint},
        {482, "L_EthConn_Primary_DNS", P::Caption},
        {483, "E_EthConn_Pri_DNS_IP1", P::Hint},
        {484, "E_EthConn_Pri_DNS_IP2", P::Hint},
        {485, "E_EthConn_Pri_DNS_IP3", P::Hint},
        {486, "E_EthConn_Pri_DNS_IP4", P::Hint},
        {487, "L_EthConn_Secondary_DNS", P::Caption},
        {488, "E_EthConn_Sec_DNS_IP1", P::Hint},
        {489, "E_EthConn_Sec_DNS_IP2", P::Hint},
        {490, "E_EthConn_Sec_DNS_IP3", P::Hint},
        {491, "E_EthConn_Sec_DNS_IP4", P::Hint},
    };
    return table;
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
    header_row->setContentsMargins(8, 0, 4, 0);
    m_caption = Look::Make_Label(m_header, object_name + QStringLiteral("_Caption"), 15, true);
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

void TCategoryPanel::Set_Collapsed(bool collapsed)
{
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
    setMinimumWidth(kClientWidth);
    setMaximumWidth(kClientWidth);
    setMinimumHeight(Look::Title_Strip_Height + Look::Button_Strip_Height + 120);
    resize(kClientWidth, kClientHeight);
    for (TCategoryPanel* panel : {CP_Device_Type, CP_Slave1, CP_Slave0, CP_Master, CP_Ethernet}) {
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
    combo->setFont(Look::Font(11));
    combo->addItems(items);
    combo->setFixedHeight(kFieldHeight);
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
    edit->setFont(Look::Font(11));
    edit->setFixedHeight(kFieldHeight);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { On_Change(edit); });
    return edit;
}

void TFParGen::Make_Octet_Row(QWidget* parent, const QString& prefix, QLineEdit* (&edits)[4], int top, QLabel** dots)
{
    for (int i = 0; i < 4; ++i) {
        edits[i] = Make_Edit(parent, prefix + QString::number(i + 1));
        edits[i]->setGeometry(kFieldX + i * kOctetStep, top, kOctetWidth, kFieldHeight);
        edits[i]->setAlignment(Qt::AlignCenter);
        m_dot_edits.append(edits[i]);
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), parent);
            dot->setObjectName(QStringLiteral("L_") + prefix.mid(2) + QStringLiteral("_Dot") + QString::number(i + 1));
            dot->setFont(Look::Font(11, true));
            dot->setAlignment(Qt::AlignCenter);
            dot->setGeometry(kFieldX + i * kOctetStep + kOctetWidth, top, kOctetStep - kOctetWidth, kFieldHeight);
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
    L_Device_Type_Type = Field_Label(CP_Device_Type->Content(), QStringLiteral("L_Device_Type_Type"), 12);
    CB_Device_Type_Type =
        Make_Combo(CP_Device_Type->Content(), QStringLiteral("CB_Device_Type_Type"), Device_Type_Items());
    CB_Device_Type_Type->setGeometry(kFieldX, 9, kFieldWidth, kFieldHeight);

    CP_Slave1 = Create_Panel(QStringLiteral("CP_Slave1"));
    Create_Slave_Panel(CP_Slave1, QStringLiteral("Slave1"), L_Slave1_Baudrate, CB_Slave1_Baudrate, L_Slave1_Parity,
                       CB_Slave1_Parity, L_Slave1_StopBits, CB_Slave1_StopBits, L_Slave1_List_Devices,
                       LB_Slave1_List_Devices, L_Slave1_Add_Dev, E_Slave1_Add_Dev, Btn_Slave1_Add_Dev,
                       L_Slave1_Remove_Dev, Btn_Slave1_Remove_Dev);
    CP_Slave0 = Create_Panel(QStringLiteral("CP_Slave0"));
    Create_Slave_Panel(CP_Slave0, QStringLiteral("Slave0"), L_Slave0_Baudrate, CB_Slave0_Baudrate, L_Slave0_Parity,
                       CB_Slave0_Parity, L_Slave0_StopBits, CB_Slave0_StopBits, L_Slave0_List_Devices,
                       LB_Slave0_List_Devices, L_Slave0_Add_Dev, E_Slave0_Add_Dev, Btn_Slave0_Add_Dev,
                       L_Slave0_Remove_Dev, Btn_Slave0_Remove_Dev);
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

    // Enter has no meaning in this dialog: no button acts as the default one.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // The dialog sees every key and wheel event of its controls first.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void TFParGen::Create_Slave_Panel(TCategoryPanel* panel, const QString& port, QLabel*& baud_label, QComboBox*& baud,
                                  QLabel*& parity_label, QComboBox*& parity, QLabel*& stop_label, QComboBox*& stop,
                                  QLabel*& list_label, QListWidget*& list, QLabel*& add_label, QLineEdit*& add_edit,
                                  TLbButton*& add_button, QLabel*& remove_label, TLbButton*& remove_button)
{
    QWidget* area = panel->Content();
    const QString p = QStringLiteral("_") + port + QStringLiteral("_");
    baud_label = Field_Label(area, QStringLiteral("L") + p + QStringLiteral("Baudrate"), 12);
    baud = Make_Combo(area, QStringLiteral("CB") + p + QStringLiteral("Baudrate"), Baud_Rate_Items());
    baud->setGeometry(kFieldX, 9, kFieldWidth, kFieldHeight);
    parity_label = Field_Label(area, QStringLiteral("L") + p + QStringLiteral("Parity"), 12 + kRowStep);
    parity = Make_Combo(area, QStringLiteral("CB") + p + QStringLiteral("Parity"), Parity_Items());
    parity->setGeometry(kFieldX, 9 + kRowStep, kFieldWidth, kFieldHeight);
    stop_label = Field_Label(area, QStringLiteral("L") + p + QStringLiteral("StopBits"), 12 + 2 * kRowStep);
    stop = Make_Combo(area, QStringLiteral("CB") + p + QStringLiteral("StopBits"), Stop_Bits_Items());
    stop->setGeometry(kFieldX, 9 + 2 * kRowStep, kFieldWidth, kFieldHeight);

    list_label = Field_Label(area, QStringLiteral("L") + p + QStringLiteral("List_Devices"), 12 + 3 * kRowStep);
    list = new QListWidget(area);
    list->setObjectName(QStringLiteral("LB") + p + QStringLiteral("List_Devices"));
    list->setFont(Look::Font(11));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setGeometry(kFieldX, 9 + 3 * kRowStep, 120, 134);

    add_label = Field_Label(area, QStringLiteral("L") + p + QStringLiteral("Add_Dev"), 118);
    add_edit = Make_Edit(area, QStringLiteral("E") + p + QStringLiteral("Add_Dev"), QStringLiteral("10"));
    // An ID has at most three digits: a narrow edit leaves the button room for a translated
    // caption ("Hinzufügen", "AGGIUNGI") beside it.
    add_edit->setGeometry(kLabelX, 138, 42, 26);
    m_dot_edits.append(add_edit);
    add_button = new TLbButton(area, QStringLiteral("Btn") + p + QStringLiteral("Add_Dev"), QStringLiteral("add"));
    add_button->setGeometry(kLabelX + 46, 136, 108, 30);
    add_button->setIconSize(QSize(16, 16));
    remove_label = Field_Label(area, QStringLiteral("L") + p + QStringLiteral("Remove_Dev"), 174);
    remove_button =
        new TLbButton(area, QStringLiteral("Btn") + p + QStringLiteral("Remove_Dev"), QStringLiteral("remove"));
    remove_button->setGeometry(kLabelX, 192, 110, 30);
    remove_button->setIconSize(QSize(16, 16));
    TLbButton* add = add_button;
    TLbButton* remove = remove_button;
    connect(add, &QPushButton::clicked, this, [this, add] { Btn_SlaveFunCLick(add); });
    // Enter in the add field adds the ID, as the button does.
    connect(add_edit, &QLineEdit::returnPressed, add, &QPushButton::click);
    connect(remove, &QPushButton::clicked, this, [this, remove] { Btn_SlaveFunCLick(remove); });
}

void TFParGen::Create_Master_Panel()
{
    CP_Master = Create_Panel(QStringLiteral("CP_Master"));
    QWidget* area = CP_Master->Content();
    L_Master_Serial = Field_Label(area, QStringLiteral("L_Master_Serial"), 12);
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
        combo->resize(kFieldWidth, kFieldHeight);
    }
    E_Master_TimeOut->resize(80, kFieldHeight);
}

void TFParGen::Create_Ethernet_Panel()
{
    CP_Ethernet = Create_Panel(QStringLiteral("CP_Ethernet"));
    QWidget* area = CP_Ethernet->Content();
    L_Ethernet_IP = Field_Label(area, QStringLiteral("L_Ethernet_IP"), 12);
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_IP"), E_Ethernet_IP, 9);
    L_Ethernet_SM = Field_Label(area, QStringLiteral("L_Ethernet_SM"), 12 + kRowStep);
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_SM"), E_Ethernet_SM, 9 + kRowStep);
    CB_Ethernet_En_GAT = Make_Check(area, QStringLiteral("CB_Ethernet_En_GAT"), kLabelX, 10 + 2 * kRowStep);
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_GAT"), E_Ethernet_GAT, 9 + 2 * kRowStep);
    CB_Ethernet_DNS = Make_Check(area, QStringLiteral("CB_Ethernet_DNS"), kLabelX, 10 + 3 * kRowStep);
    Make_Octet_Row(area, QStringLiteral("E_Ethernet_DNS"), E_Ethernet_DNS, 9 + 3 * kRowStep, L_Ethernet_DNS_Dot);
    const QStringList dns_presets = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"),
                                     QStringLiteral("5")};
    for (int i = 0; i < 4; ++i) {
        E_Ethernet_DNS[i]->setText(dns_presets.at(i));
    }
    L_Ethernet_TCP_Port =
        Field_Label(area, QStringLiteral("L_Ethernet_TCP_Port"), 12 + 4 * kRowStep, QStringLiteral("TCP Port"));
    E_Ethernet_TCP_Port = Make_Edit(area, QStringLiteral("E_Ethernet_TCP_Port"));
    E_Ethernet_TCP_Port->setGeometry(kFieldX, 9 + 4 * kRowStep, 80, kFieldHeight);
    L_Ethernet_UDP_Port =
        Field_Label(area, QStringLiteral("L_Ethernet_UDP_Port"), 12 + 5 * kRowStep, QStringLiteral("UDP Port"));
    E_Ethernet_UDP_Port = Make_Edit(area, QStringLiteral("E_Ethernet_UDP_Port"));
    E_Ethernet_UDP_Port->setGeometry(kFieldX, 9 + 5 * kRowStep, 80, kFieldHeight);
}

void TFParGen::Create_Ethernet_Connection_Panel()
{
    // Host name and DHCP/DNS settings the converter does not store; the panel is never shown.
    CP_Ethernet_Connection = Create_Panel(QStringLiteral("CP_Ethernet_Connection"));
    CP_Ethernet_Connection->Set_Caption(QStringLiteral("Ethernet Connection"));
    QWidget* area = CP_Ethernet_Connection->Content();
    L_EthConn_Device_Name = Field_Label(area, QStringLiteral("L_EthConn_Device_Name"), 12);
    E_EthConn_Device_Name = Make_Edit(area, QStringLiteral("E_EthConn_Device_Name"));
    E_EthConn_Device_Name->setMaxLength(31);
    E_EthConn_Device_Name->setGeometry(kFieldX, 9, kFieldWidth, kFieldHeight);
    CB_EthConn_En_DHCP_Cable = Make_Check(area, QStringLiteral("CB_EthConn_En_DHCP_Cable"), kLabelX, 12 + kRowStep);
    CB_EthConn_En_DHCP_WiFi = Make_Check(area, QStringLiteral("CB_EthConn_En_DHCP_WiFi"), kLabelX, 12 + 2 * kRowStep);
    CB_EthConn_Enable_DNS = Make_Check(area, QStringLiteral("CB_EthConn_Enable_DNS"), kLabelX, 12 + 3 * kRowStep);
    L_EthConn_Primary_DNS = Field_Label(area, QStringLiteral("L_EthConn_Primary_DNS"), 12 + 4 * kRowStep);
    Make_Octet_Row(area, QStringLiteral("E_EthConn_Pri_DNS_IP"), E_EthConn_Pri_DNS_IP, 9 + 4 * kRowStep);
    L_EthConn_Secondary_DNS = Field_Label(area, QStringLiteral("L_EthConn_Secondary_DNS"), 12 + 5 * kRowStep);
    Make_Octet_Row(area, QStringLiteral("E_EthConn_Sec_DNS_IP"), E_EthConn_Sec_DNS_IP, 9 + 5 * kRowStep);
    for (int i = 0; i < 4; ++i) {
        E_EthConn_Pri_DNS_IP[i]->setText(QStringLiteral("8"));
        E_EthConn_Sec_DNS_IP[i]->setText(QStringLiteral("8"));
    }
    CP_Ethernet_Connection->Set_Content_Height(9 + 5 * kRowStep + kFieldHeight + 12);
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
    if (const Result read = Read_ParGen_File(App().ParGen_File, values); !read.ok()) {
        // Opening with defaults would let OK overwrite the user's file; report and stay closed.
        // The sentence is in the user's language; the parser's detail helps whoever repairs the file.
        Show_Error_Report(parentWidget(), Text_Table()[525] + QStringLiteral("\n\n") + read.error());
        return false;
    }
    Set_Values(values);
    Order_TAB_Panels();
    Move_GroupBoxs();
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
    Set_Combo_Value(CB_Slave1_Baudrate, v.Port_1_Baud);
    Set_Combo_Value(CB_Slave1_Parity, v.Port_1_Par);
    Set_Combo_Value(CB_Slave1_StopBits, v.Port_1_StopBits);
    LB_Slave1_List_Devices->clear();
    LB_Slave1_List_Devices->addItems(v.Port_1_Devices);
    Set_Combo_Value(CB_Slave0_Baudrate, v.Port_0_Baud);
    Set_Combo_Value(CB_Slave0_Parity, v.Port_0_Par);
    Set_Combo_Value(CB_Slave0_StopBits, v.Port_0_StopBits);
    LB_Slave0_List_Devices->clear();
    LB_Slave0_List_Devices->addItems(v.Port_0_Devices);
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
    v.Port_1_Baud = Combo_Value(CB_Slave1_Baudrate);
    v.Port_1_Par = Combo_Value(CB_Slave1_Parity);
    v.Port_1_StopBits = Combo_Value(CB_Slave1_StopBits);
    v.Port_1_Devices = entries(LB_Slave1_List_Devices);
    v.Port_0_Baud = Combo_Value(CB_Slave0_Baudrate);
    v.Port_0_Par = Combo_Value(CB_Slave0_Parity);
    v.Port_0_StopBits = Combo_Value(CB_Slave0_StopBits);
    v.Port_0_Devices = entries(LB_Slave0_List_Devices);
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
        return false;
    }
    return true;
}

void TFParGen::Btn_OKClick()
{
    if (!Controllo_Dati()) {
        return;
    }
    const Result written = Write_ParGen_File(App().ParGen_File, Values());
    if (!written.ok()) {
        Show_Error_Report(this, written.error());
        return;
    }
    accept();
}

void TFParGen::Btn_SlaveFunCLick(QObject* sender)
{
    const bool port_1 = sender == Btn_Slave1_Add_Dev || sender == Btn_Slave1_Remove_Dev;
    const Device_List_Texts texts = Device_List_Text_Entries(port_1 ? Slave_Port::Port_1 : Slave_Port::Port_0);
    QListWidget* list = port_1 ? LB_Slave1_List_Devices : LB_Slave0_List_Devices;

    if (sender == Btn_Slave1_Add_Dev || sender == Btn_Slave0_Add_Dev) {
        const QString text = (port_1 ? E_Slave1_Add_Dev : E_Slave0_Add_Dev)->text();
        QStringList entries;
        for (int i = 0; i < list->count(); ++i) {
            entries.append(list->item(i)->text());
        }
        switch (Check_Device_Add(entries, text)) {
        case Device_Add::Out_Of_Range:
            Message_Box::Error(this, Text_Table()[texts.range_message]);
            return;
        case Device_Add::Duplicate:
            Message_Box::Error(this, Text_Table()[texts.duplicate_message]);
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
                                                         {ParGen_Panel::Slave1, CP_Slave1},
                                                         {ParGen_Panel::Slave0, CP_Slave0},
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
    CP_Device_Type->Set_Content_Height(CB_Device_Type_Type->geometry().bottom() + 1 + 12);
}

void TFParGen::RePosition_Object_Slave(TCategoryPanel* panel, QListWidget* list)
{
    panel->Set_Content_Height(list->geometry().bottom() + 1 + 12);
}

void TFParGen::RePosition_Object_Master()
{
    int row = 12;
    const bool serial = Master_Serial_Row_Visible(Device_Type());
    L_Master_Serial->setVisible(serial);
    CB_Master_Serial->setVisible(serial);
    if (serial) {
        L_Master_Serial->move(kLabelX, 12);
        CB_Master_Serial->move(kFieldX, 9);
        row += kRowStep;
    }
    const QList<QPair<QLabel*, QWidget*>> rows = {{L_Master_Baudrate, CB_Master_Baudrate},
                                                  {L_Master_Parity, CB_Master_Parity},
                                                  {L_Master_StopBits, CB_Master_StopBits},
                                                  {L_Master_TimeOut, E_Master_TimeOut}};
    for (const auto& [label, field] : rows) {
        label->move(kLabelX, row);
        field->move(kFieldX, row - 3);
        row += kRowStep;
    }
    CP_Master->Set_Content_Height(E_Master_TimeOut->geometry().bottom() + 1 + 12);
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
    CP_Ethernet->Set_Content_Height(E_Ethernet_GAT[3]->geometry().bottom() + 1 + 12);
}

void TFParGen::RePosition_Objects_58302()
{
    RePosition_Object_Device_Type();
    RePosition_Object_Slave(CP_Slave1, LB_Slave1_List_Devices);
    RePosition_Object_Slave(CP_Slave0, LB_Slave0_List_Devices);
    RePosition_Object_Master();
    RePosition_Object_Ethernet();
    CP_Ethernet->setVisible(Is_Ethernet_Variant(Device_Type()));
}

void TFParGen::Set_Lang()
{
    const TText_Table& texts = Text_Table();
    setWindowTitle(texts[400]);
    for (const Text_Assignment& assignment : Text_Assignments()) {
        auto* control = findChild<QWidget*>(QString::fromLatin1(assignment.control));
        if (!control) {
            continue;
        }
        const QString& text = texts[assignment.entry];
        if (assignment.property == Property::Hint) {
            control->setToolTip(text);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            label->setText(text);
            label->adjustSize();
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->setText(text);
            if (qobject_cast<QCheckBox*>(button)) {
                button->adjustSize();
            }
        }
    }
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
