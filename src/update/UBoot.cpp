#include "update/UBoot.h"

#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MessageBox.h"
#include "history/UHistory.h"
#include "language/ULanguage.h"
#include "platform/IcmpEchoClient.h"
#include "update/UpdateParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>

namespace {

constexpr int kClientWidth = 449;
constexpr int kIP_Address_Height = 49;
constexpr int kSerial_Height = 51;
constexpr int kOptions_Height = 72;
constexpr int kEth_Search_Height = 184;

QWidget* Make_Panel(QWidget* parent, const QString& name, int height)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->resize(kClientWidth, height);
    panel->setFixedHeight(height);
    return panel;
}

// The item that the port list shows for a port of Get_COM_Ports.
QString COM_Port_Item_Text(const QString& port)
{
#ifdef Q_OS_WIN
    return QStringLiteral("COM") + port;
#else
    return port;
#endif
}

bool Can_Take_Focus(const QWidget* widget)
{
    return widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace

TFBoot::TFBoot(QWidget* parent)
    : QDialog(parent)
    , Start_Program_Function([](const QString& program, const QStringList& arguments, bool hidden) {
        return Run_Program_And_Wait(program, arguments, hidden);
    })
    , Get_COM_Ports_Function(&Get_COM_Ports)
    , m_echo_client(std::make_unique<Icmp_Echo_Client>())
    , m_clock(std::make_unique<System_Ping_Clock>())
{
    setObjectName(QStringLiteral("FBoot"));
    Create_Controls();
}

TFBoot::~TFBoot() = default;

void TFBoot::Set_Echo_Test(std::unique_ptr<Echo_Client> client, std::unique_ptr<Ping_Clock> clock)
{
    m_echo_client = std::move(client);
    m_clock = std::move(clock);
}

int TFBoot::Show_For_Mode(int form_type, int dev_type)
{
    Form_Type = form_type;
    DevType = dev_type;
    return exec();
}

void TFBoot::Create_Controls()
{
    // Fixed border, close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Look::Apply_Window(this);

    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    P_Title->resize(kClientWidth, Look::Title_Strip_Height);

    P_IP_Address = Make_Panel(this, QStringLiteral("P_IP_Address"), kIP_Address_Height);
    L_IP_Address = Look::Make_Label(P_IP_Address, QStringLiteral("L_IP_Address"), 11, true);
    L_IP_Address->move(16, 4);
    QLineEdit** fields[] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(P_IP_Address);
        field->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        field->setGeometry(16 + 56 * i, 22, 44, 22);
        field->setAlignment(Qt::AlignCenter);
        field->setText(QStringLiteral("0"));
        field->installEventFilter(this);
        *fields[i] = field;
        if (i < 3) {
            QLabel* dot = Look::Make_Label(P_IP_Address, QStringLiteral("L_IP_Dot%1").arg(i + 1), 11, true);
            dot->setText(QStringLiteral("."));
            dot->setGeometry(16 + 56 * i + 46, 22, 8, 22);
            dot->setAlignment(Qt::AlignCenter);
        }
    }

    P_Serial = Make_Panel(this, QStringLiteral("P_Serial"), kSerial_Height);
    L_COM_Port = Look::Make_Label(P_Serial, QStringLiteral("L_COM_Port"), 11, true);
    L_COM_Port->setText(QStringLiteral("Select the COM port for the Update"));
    L_COM_Port->adjustSize();
    L_COM_Port->move(16, 4);
    CB_COM_Port = new QComboBox(P_Serial);
    CB_COM_Port->setObjectName(QStringLiteral("CB_COM_Port"));
    CB_COM_Port->setGeometry(16, 22, 200, 24);
    Btn_COM_List = new TLbButton(P_Serial, QStringLiteral("Btn_COM_List"), QStringLiteral("refresh"));
    Btn_COM_List->setGeometry(224, 19, 30, 30);
    Btn_COM_List->setToolTip(QStringLiteral("Update COM Ports List"));
    Btn_COM_List->setAutoDefault(false);
    connect(Btn_COM_List, &QPushButton::clicked, this, &TFBoot::Btn_COM_ListClick);

    P_Options = Make_Panel(this, QStringLiteral("P_Options"), kOptions_Height);
    L_Update_Option = Look::Make_Label(P_Options, QStringLiteral("L_Update_Option"), 11, true);
    L_Update_Option->move(16, 4);
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setGeometry(16, 22, 260, 24);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->setGeometry(16, 48, 300, 20);

    // The device search of the Ethernet mode is never shown; its panel is kept so that its texts
    // and its place in the panel order exist, but nothing fills or reads it.
    P_Eth_Search = Make_Panel(this, QStringLiteral("P_Eth_Search"), kEth_Search_Height);
    L_Eth_Search = Look::Make_Label(P_Eth_Search, QStringLiteral("L_Eth_Search"), 11, true);
    L_Eth_Search->move(16, 4);
    Btn_Eth_Search = new TLbButton(P_Eth_Search, QStringLiteral("Btn_Eth_Search"), QStringLiteral("refresh"));
    Btn_Eth_Search->setGeometry(333, 2, 100, 26);
    Btn_Eth_Search->setAutoDefault(false);
    G_Eth_Devices = new QTableWidget(0, 2, P_Eth_Search);
    G_Eth_Devices->setObjectName(QStringLiteral("G_Eth_Devices"));
    G_Eth_Devices->setGeometry(16, 32, 417, 124);
    G_Eth_Devices->horizontalHeader()->setStretchLastSection(true);
    G_Eth_Devices->verticalHeader()->hide();
    CB_Find_All_NVX = new QCheckBox(P_Eth_Search);
    CB_Find_All_NVX->setObjectName(QStringLiteral("CB_Find_All_NVX"));
    CB_Find_All_NVX->setGeometry(16, 160, 417, 20);

    P_Button = Look::Make_Button_Strip(this);
    P_Button->resize(kClientWidth, Look::Button_Strip_Height);
    Btn_Update = Look::Add_Strip_Button(P_Button, QStringLiteral("Btn_Update"), QStringLiteral("update"));
    Btn_Cancel = Look::Add_Strip_Button(P_Button, QStringLiteral("Btn_Cancel"), QStringLiteral("cancel"));
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
    Btn_History = Add_History_Button(P_Button, [] { return App().Conf_Path; });

    for (QWidget* panel : {P_IP_Address, P_Eth_Search, P_Options, P_Serial}) {
        panel->hide();
    }
}

void TFBoot::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFBoot::FormShow()
{
    Set_Lang();
    L_SW_Code->setText(App().SW_Code);
    L_SW_Code->adjustSize();

    for (QWidget* panel : {P_IP_Address, P_Eth_Search, P_Options, P_Serial}) {
        panel->hide();
    }

    if (Form_Type == 0) {
        P_Options->show();
        P_Serial->show();
        Stack_Panels({P_Serial, P_Options});
        Set_Panel_Tab_Order({P_Title, P_Serial, P_Options, P_Button, P_IP_Address, P_Eth_Search});
        Restore_Remembered_Choices();
        update_ComPort();
        if (Can_Take_Focus(CB_COM_Port)) {
            CB_COM_Port->setFocus();
        }
    } else {
        P_IP_Address->show();
        P_Options->show();
        Stack_Panels({P_IP_Address, P_Eth_Search, P_Options});
        Set_Panel_Tab_Order({P_Title, P_IP_Address, P_Eth_Search, P_Options, P_Button, P_Serial});
        QString first;
        QString second;
        QString third;
        QString fourth;
        const QString& address = App().Last_IP_Address;
        if (!address.isEmpty() && Split_IP_Address(address, first, second, third, fourth)) {
            E_IP1->setText(first);
            E_IP2->setText(second);
            E_IP3->setText(third);
            E_IP4->setText(fourth);
        }
        Restore_Remembered_Choices();
        if (Can_Take_Focus(E_IP1)) {
            E_IP1->setFocus();
        }
    }

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TFBoot::Stack_Panels(const QList<QWidget*>& stacked)
{
    // Panels stacked from the top below the title; a hidden one takes no room. The client size
    // follows from what is shown.
    int top = Look::Title_Strip_Height;
    P_Title->setGeometry(0, 0, kClientWidth, Look::Title_Strip_Height);
    for (QWidget* panel : stacked) {
        if (panel->isVisibleTo(this)) {
            panel->setGeometry(0, top, kClientWidth, panel->height());
            top += panel->height();
        }
    }
    P_Button->setGeometry(0, top, kClientWidth, Look::Button_Strip_Height);
    setFixedSize(kClientWidth, top + Look::Button_Strip_Height);
}

void TFBoot::Set_Panel_Tab_Order(const QList<QWidget*>& panels)
{
    QWidget* previous = nullptr;
    for (QWidget* panel : panels) {
        const QList<QWidget*> children = panel->findChildren<QWidget*>();
        for (QWidget* child : children) {
            if ((child->focusPolicy() & Qt::TabFocus) == 0) {
                continue;
            }
            if (previous != nullptr) {
                setTabOrder(previous, child);
            }
            previous = child;
        }
    }
}

void TFBoot::Restore_Remembered_Choices()
{
    CB_Update_Options->setCurrentIndex(App().Last_Update_Option);
    CB_Update_Option_Read_Back->setChecked(App().Last_Read_Back);
}

void TFBoot::Remember_Choices()
{
    App().Last_Update_Option = CB_Update_Options->currentIndex();
    App().Last_Read_Back = CB_Update_Option_Read_Back->isChecked();
}

void TFBoot::Set_Lang()
{
    const TText_Table& texts = Text_Table();
    const bool serial = Form_Type == 0;
    setWindowTitle(texts[serial ? 1000 : 1002]);
    L_SW_Desc->setText(texts[serial ? 1001 : 1003]);
    L_SW_Desc->adjustSize();
    L_IP_Address->setText(texts[1006]);
    L_IP_Address->adjustSize();
    L_Update_Option->setText(texts[1014]);
    L_Update_Option->adjustSize();
    CB_Update_Options->clear();
    CB_Update_Options->addItems({texts[1015], texts[1016], texts[1017]});
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Option_Read_Back->setText(texts[1018]);
    Btn_Cancel->setText(texts[1019]);
    Btn_Update->setText(texts[1020]);
    QLineEdit* fields[] = {E_IP1, E_IP2, E_IP3, E_IP4};
    for (int i = 0; i < 4; ++i) {
        fields[i]->setToolTip(texts[1021 + i]);
    }
    CB_Update_Options->setToolTip(texts[1032]);
    CB_Update_Option_Read_Back->setToolTip(texts[1033]);
    Btn_Cancel->setToolTip(texts[1034]);
    Btn_Update->setToolTip(texts[1035]);
    Set_History_Button_Texts(Btn_History);

    L_Eth_Search->setText(texts[1009]);
    L_Eth_Search->adjustSize();
    Btn_Eth_Search->setText(texts[1010]);
    G_Eth_Devices->setHorizontalHeaderLabels({texts[1011], texts[1012]});
    CB_Find_All_NVX->setText(texts[1013]);
    Btn_Eth_Search->setToolTip(texts[1029]);
    G_Eth_Devices->setToolTip(texts[1030]);
    CB_Find_All_NVX->setToolTip(texts[1031]);
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QLatin1String(".")) {
        // The dot never enters an address field; it moves on to the next one.
        QWidget* next = nullptr;
        if (watched == E_IP1) {
            next = E_IP2;
        } else if (watched == E_IP2) {
            next = E_IP3;
        } else if (watched == E_IP3) {
            next = E_IP4;
        } else if (watched != E_IP4) {
            return QDialog::eventFilter(watched, event);
        }
        if (next != nullptr && Can_Take_Focus(next)) {
            next->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFBoot::update_ComPort()
{
    CB_COM_Port->clear();
    for (const QString& port : Get_COM_Ports_Function()) {
        CB_COM_Port->addItem(COM_Port_Item_Text(port), port);
    }
    CB_COM_Port->setCurrentIndex(CB_COM_Port->count() > 0 ? 0 : -1);
}

void TFBoot::Btn_COM_ListClick()
{
    update_ComPort();
}

QString TFBoot::Update_Options(const QString& s_opt) const
{
    return ::Update_Options(s_opt, CB_Update_Options->currentIndex(), CB_Update_Option_Read_Back->isChecked());
}

QString TFBoot::Typed_IP_Address() const
{
    return E_IP1->text() + u'.' + E_IP2->text() + u'.' + E_IP3->text() + u'.' + E_IP4->text();
}

bool TFBoot::Send_Ping()
{
    const Ping_Outcome outcome = ::Send_Ping(Typed_IP_Address(), *m_echo_client, *m_clock);
    ping_res = outcome.ping_res;
    m_echo_unavailable = outcome.Unavailable ? outcome.Error_Text : QString();
    return outcome.Ok;
}

Write_Result TFBoot::Compile_XML_Parameter_New_Boot()
{
    Ethernet_Update_Parameters parameters;
    parameters.IP_Address = Typed_IP_Address();
    parameters.Option = CB_Update_Options->currentIndex();
    parameters.Read_Back = CB_Update_Option_Read_Back->isChecked();
    parameters.DevType = DevType;
    parameters.Master_Path = App().Master_Path;
    parameters.Conf_Path = App().Conf_Path;
    return ::Compile_XML_Parameter_New_Boot(Ethernet_Parameter_File_Path(App().Prog_Path), parameters);
}

void TFBoot::Btn_UpdateClick()
{
    m_history_record = New_Update_Record(App().Conf_Path, Form_Type == 0 ? Update_Mode::Serial : Update_Mode::Ethernet);
    m_history_record.Option = CB_Update_Options->currentIndex();
    m_history_record.Read_Back = CB_Update_Option_Read_Back->isChecked();
    if (Form_Type == 0) {
        Serial_Update();
    } else {
        Ethernet_Update();
    }
    // Every press leaves one line in the configuration's history, whatever its outcome.
    Record_Update(this, App().Conf_Path, m_history_record);
}

void TFBoot::Serial_Update()
{
    Remember_Choices();
    const QString port = CB_COM_Port->currentData().toString();
    m_history_record.Target = CB_COM_Port->currentText();
    const QStringList arguments =
        Serial_Update_Arguments(Serial_Device_Path(port), CB_Update_Options->currentIndex(),
                                CB_Update_Option_Read_Back->isChecked(), App().Master_Path, App().Conf_Path);
    Run_Updater(Serial_Updater_Path(App().Prog_Path), arguments);
}

void TFBoot::Ethernet_Update()
{
    m_history_record.Target = Typed_IP_Address();
    const bool answered = Send_Ping();
    m_history_record.Echo = Echo_Result_Of(answered, ping_res, !m_echo_unavailable.isEmpty());
    if (!answered) {
        m_history_record.Outcome = Updater_Outcome::Not_Run;
        // A machine that cannot ping at all says so, rather than blaming the address.
        if (!m_echo_unavailable.isEmpty()) {
            m_history_record.Reason = m_echo_unavailable;
            Show_Error_Report(this, m_echo_unavailable);
        } else if (ping_res == Ping_Reply_No_Data) {
            m_history_record.Reason = Text_Table()[1036];
            Message_Box::Warning(this, Text_Table()[1036]);
        } else {
            m_history_record.Reason = Text_Table()[1037];
            Message_Box::Error(this, Text_Table()[1037]);
        }
        return;
    }
    App().Last_IP_Address = Typed_IP_Address();
    Remember_Choices();
    const Write_Result written = Compile_XML_Parameter_New_Boot();
    if (!written.ok) {
        m_history_record.Outcome = Updater_Outcome::Not_Run;
        m_history_record.Reason = written.error;
        Show_Error_Report(this, written.error);
        return;
    }
    Run_Updater(Ethernet_Updater_Path(App().Prog_Path), {});
}

void TFBoot::Run_Updater(const QString& program, const QStringList& arguments)
{
    // A missing updater would otherwise make the button seem to do nothing at all.
    const QString problem = QStringLiteral("The updater program cannot be started:\n") + program;
    if (!QFileInfo(program).isFile()) {
        m_history_record.Outcome = Updater_Outcome::Not_Started;
        m_history_record.Reason = problem;
        Message_Box::Error(this, problem);
        return;
    }
    const Program_Run run = Start_Program_Function(program, arguments, false);
    m_history_record.Outcome = History_Outcome_Of(run);
    if (run == Program_Run::Not_Started) {
        m_history_record.Reason = problem;
        Message_Box::Error(this, problem);
    }
}
