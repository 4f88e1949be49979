/*
 * Runs one converter update over a serial port or over Ethernet. It builds fixed-width panels, and
 * each time the dialog is shown it stacks only the panels for the mode in Form_Type under the
 * title strip. The update button turns the controls into an Update_Order and hands it to an
 * Update_Sequence, which runs the echo test and the updater. The sequence's signals come back to
 * Show_Step_Progress, Update_Finished and Left_Running_Ended, which write the status line and
 * raise message boxes. Remembered choices come in through Update_Context and go out through
 * signals, and Set_Busy locks the input for the length of a test or an update.
 */
#include "update/UBoot.h"

#include "common/BusyWork.h"
#include "common/ErrorReport.h"
#include "common/Ipv4Address.h"
#include "common/Look.h"
#include "common/MessageBox.h"
#include "common/ProductVersion.h"
#include "common/TextApplier.h"
#include "history/UpdateOutcome.h"
#include "language/ULanguage.h"
#include "language/texts/CheckTexts.h"
#include "language/texts/ReportTexts.h"
#include "language/texts/UpdateTexts.h"
#include "platform/IcmpEchoClient.h"
#include "platform/SerialPorts.h"
#include "update/UHistory.h"
#include "update/UpdateParameters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>

namespace {

// Every panel, the title strip and the button strip get this width, and Stack_Panels fixes the
// dialog to it; the panel heights below are fixed through Make_Panel.
constexpr int kClientWidth = 449;
constexpr int kIPAddressHeight = 49;
constexpr int kSerialHeight = 51;
constexpr int kOptionsHeight = 72;
constexpr int kEthSearchHeight = 184;
constexpr int kStatusHeight = 42; // two lines of the status text

// Inside every panel: a bold caption at the top left, its controls in a row below it.
constexpr int kCaptionFontSize = 11; // also the address dots and the status line
// Panel coordinates: the caption sits at (16, 4) and the row of controls starts 22 pixels down.
constexpr int kMargin = 16;
constexpr QPoint kCaptionPlace(kMargin, 4);
constexpr int kRowTop = 22;

// Four address fields with a dot between each two.
constexpr int kAddressFieldPitch = 56;
// The fields sit at x = 16 + 56 * i, so at 16, 72, 128 and 184, and each is 44 wide. The first dot
// goes at 16 + 46 = 62, is 8 wide and ends at 70, which lies in the gap between the first field's
// end (60) and the second field's start (72).
constexpr QSize kAddressFieldSize(44, 22);
constexpr int kAddressDotOffset = 46; // from the left of the field before it
constexpr QSize kAddressDotSize(8, 22);

// The refresh button starts at x 224, just right of the port list, which runs from 16 to 216.
constexpr QRect kPortListGeometry(kMargin, kRowTop, 200, 24);
constexpr QRect kPortRefreshGeometry(224, 19, 30, 30);
constexpr QRect kOptionListGeometry(kMargin, kRowTop, 260, 24);
constexpr QRect kReadBackGeometry(kMargin, 48, 300, 20);
constexpr QRect kSearchButtonGeometry(333, 2, 100, 26);
constexpr QRect kDeviceTableGeometry(kMargin, 32, 417, 124);
constexpr QRect kFindAllGeometry(kMargin, 160, 417, 20);

// The status line: the text with a little room above and below, and the device check link at
// the right end, kStatusLinkGap from the text.
constexpr int kStatusTextTop = 2;
// Show_Status adds this to the height of the wrapped text; kStatusTextTop is left free both above
// and below the text.
constexpr int kStatusTextPadding = 8;
constexpr int kStatusLinkGap = 12;

// The fixed height lets Stack_Panels and Show_Status rely on height(); the resize also gives the
// panel the full client width.
QWidget* Make_Panel(QWidget* parent, const QString& name, int height)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->resize(kClientWidth, height);
    panel->setFixedHeight(height);
    return panel;
}

// Focus is moved only to a control that Tab could also reach, so no setFocus lands on a disabled
// or hidden control.
bool Can_Take_Focus(const QWidget* widget)
{
    return widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// The blanks inside text no longer break a line; its leading blanks still may.
QString Keep_Together(QString text)
{
    // Leading blanks are skipped first. In " - seconds elapsed: 1 / 150" only the first blank can
    // still break; the later ones become non-breaking spaces.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == u' ') {
        ++i;
    }
    for (; i < text.size(); ++i) {
        if (text.at(i) == u' ') {
            text[i] = QChar::Nbsp;
        }
    }
    return text;
}

} // namespace

// The updater is parented to the dialog, so Qt deletes it along with the dialog. The port list
// comes from Get_COM_Ports unless Set_COM_Ports_Function replaces it.
TFBoot::TFBoot(const TText_Table& texts, QWidget* parent)
    : QDialog(parent)
    , m_texts(texts)
    , m_com_ports(&Get_COM_Ports)
    , m_updater(new Updater_Run(this))
{
    setObjectName(QStringLiteral("FBoot"));
    Create_Controls();
    Set_Echo_Test(std::make_unique<Icmp_Echo_Client>(), std::make_unique<System_Ping_Clock>());
}

// Ends the busy state if the dialog goes away during a run, so that Busy_Work's Begin and End stay
// paired.
TFBoot::~TFBoot()
{
    Set_Busy(false);
}

void TFBoot::Set_Echo_Test(std::unique_ptr<Echo_Client> client, std::unique_ptr<Ping_Clock> clock)
{
    // The sequence holds the echo test and the echo test holds the client and the clock. They are
    // torn down in that order before new ones replace them, so none of them outlives what it
    // refers to.
    m_sequence.reset();
    m_echo_test.reset();
    m_echo_client = std::move(client);
    m_clock = std::move(clock);
    m_echo_test = std::make_unique<Echo_Test>(*m_echo_client, *m_clock);
    m_sequence = std::make_unique<Update_Sequence>(*m_updater, *m_echo_test);
    connect(m_sequence.get(), &Update_Sequence::Step_Progress, this, &TFBoot::Show_Step_Progress);
    // An Ethernet update remembers its address and choices only once the device has answered the
    // echo test.
    connect(m_sequence.get(), &Update_Sequence::Echo_Test_Passed, this, [this] {
        m_context.Last_IP_Address = Typed_IP_Address();
        emit Address_Answered(m_context.Last_IP_Address);
        Remember_Choices();
    });
    connect(m_sequence.get(), &Update_Sequence::Finished, this, &TFBoot::Update_Finished);
    connect(m_sequence.get(), &Update_Sequence::Left_Running_Ended, this, &TFBoot::Left_Running_Ended);
}

// Form_Type 0 means serial and any other value means Ethernet. exec blocks until the dialog closes
// and returns its result.
int TFBoot::Show_For_Mode(int form_type, int dev_type, const Update_Context& context)
{
    Form_Type = form_type;
    DevType = dev_type;
    Set_Context(context);
    return exec();
}

void TFBoot::Set_Context(const Update_Context& context)
{
    m_context = context;
}

void TFBoot::Set_COM_Ports_Function(std::function<QStringList()> ports)
{
    m_com_ports = std::move(ports);
}

void TFBoot::Create_Controls()
{
    // Fixed border, close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    Look::Apply_Window(this);

    Create_Title_Strip();
    Create_IP_Address_Panel();
    Create_Serial_Panel();
    Create_Options_Panel();
    Create_Eth_Search_Panel();
    Create_Button_Strip();
    Create_Status_Panel();

    // All panels start hidden; FormShow shows the ones its mode needs.
    for (QWidget* panel : {P_IP_Address, P_Eth_Search, P_Options, P_Serial, P_Status}) {
        panel->hide();
    }
}

void TFBoot::Create_Title_Strip()
{
    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    P_Title->resize(kClientWidth, Look::Title_Strip_Height);
}

void TFBoot::Create_IP_Address_Panel()
{
    P_IP_Address = Make_Panel(this, QStringLiteral("P_IP_Address"), kIPAddressHeight);
    L_IP_Address = Look::Make_Label(P_IP_Address, QStringLiteral("L_IP_Address"), kCaptionFontSize, true);
    L_IP_Address->move(kCaptionPlace);
    // Pointers to the four members let the loop store each field it creates.
    QLineEdit** fields[] = {&E_IP1, &E_IP2, &E_IP3, &E_IP4};
    for (int i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(P_IP_Address);
        field->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        field->setGeometry(QRect(QPoint(kMargin + kAddressFieldPitch * i, kRowTop), kAddressFieldSize));
        field->setAlignment(Qt::AlignCenter);
        field->setText(QStringLiteral("0"));
        // The dialog's eventFilter sees each key pressed in the field, so a typed dot can jump to
        // the next field.
        field->installEventFilter(this);
        *fields[i] = field;
        if (i < 3) {
            QLabel* dot =
                Look::Make_Label(P_IP_Address, QStringLiteral("L_IP_Dot%1").arg(i + 1), kCaptionFontSize, true);
            dot->setText(QStringLiteral("."));
            dot->setGeometry(
                QRect(QPoint(kMargin + kAddressFieldPitch * i + kAddressDotOffset, kRowTop), kAddressDotSize));
            dot->setAlignment(Qt::AlignCenter);
        }
    }
}

void TFBoot::Create_Serial_Panel()
{
    P_Serial = Make_Panel(this, QStringLiteral("P_Serial"), kSerialHeight);
    L_COM_Port = Look::Make_Label(P_Serial, QStringLiteral("L_COM_Port"), kCaptionFontSize, true);
    L_COM_Port->move(kCaptionPlace);
    CB_COM_Port = new QComboBox(P_Serial);
    CB_COM_Port->setObjectName(QStringLiteral("CB_COM_Port"));
    CB_COM_Port->setGeometry(kPortListGeometry);
    // A port the system does not list (a USB adapter's or a virtual port's path) can be typed.
    CB_COM_Port->setEditable(true);
    CB_COM_Port->setInsertPolicy(QComboBox::NoInsert);
    // Typing or clearing a port name enables or disables the update button at once.
    connect(CB_COM_Port, &QComboBox::editTextChanged, this, &TFBoot::Show_Port_State);
    Btn_COM_List = new TLbButton(P_Serial, QStringLiteral("Btn_COM_List"), QStringLiteral("refresh"));
    Btn_COM_List->setGeometry(kPortRefreshGeometry);
    // Keeps the refresh button from becoming the default button, so Enter does not refresh the
    // list while the button has focus.
    Btn_COM_List->setAutoDefault(false);
    connect(Btn_COM_List, &QPushButton::clicked, this, &TFBoot::Btn_COM_ListClick);
}

void TFBoot::Create_Options_Panel()
{
    P_Options = Make_Panel(this, QStringLiteral("P_Options"), kOptionsHeight);
    L_Update_Option = Look::Make_Label(P_Options, QStringLiteral("L_Update_Option"), kCaptionFontSize, true);
    L_Update_Option->move(kCaptionPlace);
    CB_Update_Options = new QComboBox(P_Options);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    CB_Update_Options->setGeometry(kOptionListGeometry);
    CB_Update_Option_Read_Back = new QCheckBox(P_Options);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    CB_Update_Option_Read_Back->setGeometry(kReadBackGeometry);
}

void TFBoot::Create_Eth_Search_Panel()
{
    // The device search of the Ethernet mode is never shown; its panel is kept so that its texts
    // and its place in the panel order exist, but nothing fills or reads it.
    P_Eth_Search = Make_Panel(this, QStringLiteral("P_Eth_Search"), kEthSearchHeight);
    L_Eth_Search = Look::Make_Label(P_Eth_Search, QStringLiteral("L_Eth_Search"), kCaptionFontSize, true);
    L_Eth_Search->move(kCaptionPlace);
    Btn_Eth_Search = new TLbButton(P_Eth_Search, QStringLiteral("Btn_Eth_Search"), QStringLiteral("refresh"));
    Btn_Eth_Search->setGeometry(kSearchButtonGeometry);
    Btn_Eth_Search->setAutoDefault(false);
    G_Eth_Devices = new QTableWidget(0, 2, P_Eth_Search);
    G_Eth_Devices->setObjectName(QStringLiteral("G_Eth_Devices"));
    G_Eth_Devices->setGeometry(kDeviceTableGeometry);
    G_Eth_Devices->horizontalHeader()->setStretchLastSection(true);
    G_Eth_Devices->verticalHeader()->hide();
    CB_Find_All_NVX = new QCheckBox(P_Eth_Search);
    CB_Find_All_NVX->setObjectName(QStringLiteral("CB_Find_All_NVX"));
    CB_Find_All_NVX->setGeometry(kFindAllGeometry);
}

void TFBoot::Create_Button_Strip()
{
    P_Button = Look::Make_Button_Strip(this);
    P_Button->resize(kClientWidth, Look::Button_Strip_Height);
    Btn_Update = Look::Add_Strip_Button(P_Button, QStringLiteral("Btn_Update"), QStringLiteral("update"));
    Btn_Cancel = Look::Add_Strip_Button(P_Button, QStringLiteral("Btn_Cancel"), QStringLiteral("cancel"));
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
    // Left in the button strip, apart from the update's own buttons.
    Btn_History = Add_History_Button(P_Button, m_texts);
    connect(Btn_History, &QPushButton::clicked, this, &TFBoot::Btn_HistoryClick);
}

void TFBoot::Create_Status_Panel()
{
    P_Status = Make_Panel(this, QStringLiteral("P_Status"), kStatusHeight);
    L_Update_Status = Look::Make_Label(P_Status, QStringLiteral("L_Update_Status"), kCaptionFontSize, true);
    // The text fills the panel width minus both margins, and the panel height minus the gap above
    // and below.
    L_Update_Status->setGeometry(kMargin, kStatusTextTop, kClientWidth - 2 * kMargin,
                                 kStatusHeight - 2 * kStatusTextTop);
    L_Update_Status->setWordWrap(true);
    L_Update_Status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Beside the outcome of an update: where the technician looks next.
    LL_Device_Check = new QLabel(P_Status);
    LL_Device_Check->setObjectName(QStringLiteral("LL_Device_Check"));
    LL_Device_Check->setTextFormat(Qt::RichText);
    LL_Device_Check->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    LL_Device_Check->hide();
    // The link's href is handed on through Device_Check_Requested.
    connect(LL_Device_Check, &QLabel::linkActivated, this, &TFBoot::Device_Check_Requested);
}

void TFBoot::showEvent(QShowEvent* event)
{
    // Runs before the base class so the panels, texts and size are settled before the window
    // appears.
    FormShow();
    QDialog::showEvent(event);
}

void TFBoot::FormShow()
{
    // Set_Lang rebuilds the option list and resets it to the first entry, so it must run before
    // Restore_Remembered_Choices below.
    Set_Lang();
    L_SW_Code->setText(SW_Version_Code);
    L_SW_Code->adjustSize();

    // The mode can change between two shows, so every panel but the status line starts hidden
    // again.
    for (QWidget* panel : {P_IP_Address, P_Eth_Search, P_Options, P_Serial}) {
        panel->hide();
    }
    // The status line keeps its room, so the buttons never move under the mouse.
    P_Status->show();
    Show_Status(QString());
    // In serial mode update_ComPort below may disable the button again when no port is listed.
    Btn_Update->setEnabled(true);

    if (Form_Type == 0) {
        P_Options->show();
        P_Serial->show();
        // Kept so that Show_Status can restack the panels when the status line grows.
        m_stacked = {P_Serial, P_Options, P_Status};
        Stack_Panels(m_stacked);
        // The hidden panels come last in the tab chain; their controls are not visible, so Tab
        // does not reach them.
        Set_Panel_Tab_Order({P_Title, P_Serial, P_Options, P_Button, P_IP_Address, P_Eth_Search});
        Restore_Remembered_Choices();
        update_ComPort();
        if (Can_Take_Focus(CB_COM_Port)) {
            CB_COM_Port->setFocus();
        }
    } else {
        P_IP_Address->show();
        P_Options->show();
        // The search panel is listed but hidden, so it takes no room.
        m_stacked = {P_IP_Address, P_Eth_Search, P_Options, P_Status};
        Stack_Panels(m_stacked);
        Set_Panel_Tab_Order({P_Title, P_IP_Address, P_Eth_Search, P_Options, P_Button, P_Serial});
        QString first;
        QString second;
        QString third;
        QString fourth;
        const QString& address = m_context.Last_IP_Address;
        // The fields are filled only when the remembered address splits into four parts; otherwise
        // they keep their text, which is "0" at first.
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

    // Centred last, once the stacking has fixed the final size.
    Look::Centre_On_Screen(this);
}

void TFBoot::Stack_Panels(const QList<QWidget*>& stacked)
{
    // Panels stacked from the top below the title; a hidden one takes no room. The client size
    // follows from what is shown.
    int top = Look::Title_Strip_Height;
    P_Title->setGeometry(0, 0, kClientWidth, Look::Title_Strip_Height);
    for (QWidget* panel : stacked) {
        // isVisibleTo, not isVisible, because FormShow stacks the panels before the dialog itself
        // is visible.
        if (panel->isVisibleTo(this)) {
            panel->setGeometry(0, top, kClientWidth, panel->height());
            top += panel->height();
        }
    }
    P_Button->setGeometry(0, top, kClientWidth, Look::Button_Strip_Height);
    setFixedSize(kClientWidth, top + Look::Button_Strip_Height);
}

// Chains each Tab-reachable control in the order of the panels given, and within a panel in
// findChildren order, so Tab follows the stacked layout and not the order of creation.
void TFBoot::Set_Panel_Tab_Order(const QList<QWidget*>& panels)
{
    QWidget* previous = nullptr;
    for (QWidget* panel : panels) {
        const QList<QWidget*> children = panel->findChildren<QWidget*>();
        for (QWidget* child : children) {
            // A drop-down list's popup is a child of its list but a window of its own.
            if ((child->focusPolicy() & Qt::TabFocus) == 0 || child->window() != this) {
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
    // Both values come from the context as they were last remembered; the option is an index into
    // the list built by Set_Lang.
    CB_Update_Options->setCurrentIndex(m_context.Last_Update_Option);
    CB_Update_Option_Read_Back->setChecked(m_context.Last_Read_Back);
}

void TFBoot::Remember_Choices()
{
    // Serial updates call this at once on Update; Ethernet updates call it only when the echo test
    // passes.
    m_context.Last_Update_Option = CB_Update_Options->currentIndex();
    m_context.Last_Read_Back = CB_Update_Option_Read_Back->isChecked();
    emit Choices_Remembered(m_context.Last_Update_Option, m_context.Last_Read_Back);
}

void TFBoot::Set_Lang()
{
    using namespace Update_Text;
    const TText_Table& texts = m_texts;
    const bool serial = Form_Type == 0;
    // The mode picks the serial or the Ethernet title and description.
    setWindowTitle(texts[serial ? Serial_Title : Ethernet_Title]);
    L_SW_Desc->setText(texts[serial ? Serial_Desc : Ethernet_Desc]);
    L_SW_Desc->adjustSize();
    Apply_Texts(this, Set_Lang_Table, texts);
    CB_Update_Options->clear();
    CB_Update_Options->addItems(
        {texts[Option_Firmware_Configuration], texts[Option_Firmware], texts[Option_Configuration]});
    CB_Update_Options->setCurrentIndex(0);
    // The href "check" is what linkActivated passes on. The text is HTML-escaped, so characters
    // such as < or & show as they are.
    LL_Device_Check->setText(
        QStringLiteral("<a href=\"check\">%1</a>").arg(texts[Check_Text::Update_Dialog_Link].toHtmlEscaped()));
    Set_History_Button_Texts(Btn_History, m_texts);
    G_Eth_Devices->setHorizontalHeaderLabels({texts[Column_IP_Address], texts[Column_MAC_Address]});
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event)
{
    // Only a dot key is handled here; every other key and watched object goes to the base filter.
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
    // Each item shows Serial_Port_Item's text and keeps the raw port name as its data. The first
    // port is selected, or none when the list is empty.
    CB_COM_Port->clear();
    for (const QString& port : m_com_ports()) {
        CB_COM_Port->addItem(Serial_Port_Item(port), port);
    }
    CB_COM_Port->setCurrentIndex(CB_COM_Port->count() > 0 ? 0 : -1);
    Show_Port_State();
}

// Only the serial mode needs a port. The no-port message is cleared only when it is the one shown,
// so an update's outcome stays on the status line.
void TFBoot::Show_Port_State()
{
    if (Form_Type != 0) {
        return;
    }
    // Without a port the serial updater would be given a device path that names nothing.
    const bool has_port = !CB_COM_Port->currentText().trimmed().isEmpty();
    // A port alone does not enable the button while the dialog is busy.
    Btn_Update->setEnabled(has_port && !m_busy);
    if (!has_port) {
        Show_Status(m_texts[Update_Text::No_Serial_Port]);
    } else if (L_Update_Status->text() == m_texts[Update_Text::No_Serial_Port]) {
        Show_Status(QString());
    }
}

void TFBoot::Btn_COM_ListClick()
{
    update_ComPort();
}

void TFBoot::Btn_HistoryClick()
{
    Show_Update_History(this, m_texts, m_context.Conf_Path);
}

QString TFBoot::Update_Options(const QString& s_opt) const
{
    // Combines the given string with the selected option index and the read-back box.
    return ::Update_Options(s_opt, CB_Update_Options->currentIndex(), CB_Update_Option_Read_Back->isChecked());
}

QString TFBoot::Typed_IP_Address() const
{
    return E_IP1->text() + u'.' + E_IP2->text() + u'.' + E_IP3->text() + u'.' + E_IP4->text();
}

// ping_res holds Ping_No_Reply_Yet until the test ends and the connected handler stores the
// outcome and clears the busy state.
void TFBoot::Send_Ping()
{
    // The echo test alone, as the update runs it: its end sets ping_res.
    ping_res = Ping_No_Reply_Yet;
    Set_Busy(true);
    connect(
        m_echo_test.get(), &Echo_Test::Finished, this,
        [this] {
            ping_res = m_echo_test->Outcome().ping_res;
            Set_Busy(false);
        },
        Qt::SingleShotConnection);
    m_echo_test->Start(Typed_IP_Address());
}

Update_Order TFBoot::Current_Order() const
{
    // Serial orders carry only the trimmed port and Ethernet orders only the typed address; the
    // other field keeps its default.
    Update_Order order;
    order.Mode = Form_Type == 0 ? Update_Mode::Serial : Update_Mode::Ethernet;
    order.Conf_Path = m_context.Conf_Path;
    order.Prog_Path = m_context.Prog_Path;
    order.Master_Path = m_context.Master_Path;
    order.Option = CB_Update_Options->currentIndex();
    order.Read_Back = CB_Update_Option_Read_Back->isChecked();
    order.DevType = DevType;
    if (Form_Type == 0) {
        order.Serial_Port = CB_COM_Port->currentText().trimmed();
    } else {
        order.IP_Address = Typed_IP_Address();
    }
    return order;
}

Result TFBoot::Compile_XML_Parameter_New_Boot()
{
    // Writes the Ethernet parameter file, at the path derived from the program folder, from the
    // order the controls describe right now.
    return ::Compile_XML_Parameter_New_Boot(Ethernet_Parameter_File_Path(m_context.Prog_Path),
                                            Ethernet_Parameters_Of(Current_Order()));
}

void TFBoot::Btn_UpdateClick()
{
    // Blocks a second start while a ping or an update is still running.
    if (m_busy || m_sequence->Is_Running()) {
        return;
    }
    const Update_Order order = Current_Order();
    if (Form_Type == 0) {
        // An empty port only refreshes the no-port message and the button state.
        if (order.Serial_Port.isEmpty()) {
            Show_Port_State();
            return;
        }
        Remember_Choices();
    } else {
        // The address is remembered once the device has answered.
        ping_res = Ping_No_Reply_Yet;
    }
    // Set_Busy runs before Start, so no input reaches the controls while the sequence runs.
    Set_Busy(true);
    m_sequence->Start(order);
}

void TFBoot::Show_Step_Progress(Update_Step step, int seconds, int limit_seconds)
{
    const TText_Table& texts = m_texts;
    // Echo tests name the typed address; updater steps name the updater program's file name.
    const QString what = step == Update_Step::Echo_Test
                             ? texts[Update_Text::Testing_Device] + Typed_IP_Address()
                             : texts[Update_Text::Updater_Running] + QFileInfo(m_updater->Outcome().Program).fileName();
    // "- seconds elapsed: 1 / 150" wraps as one piece: only the blank before it may break.
    const QString elapsed = texts[Update_Text::Seconds_Elapsed] + QString::number(seconds) + QStringLiteral(" / ")
                            + QString::number(limit_seconds);
    Show_Status(what + Keep_Together(elapsed));
}

void TFBoot::Update_Finished(const Update_Record& record, const Result& history)
{
    // Busy ends first; the outcome is written after it, and Set_Busy's Show_Port_State leaves an
    // outcome line in place.
    Set_Busy(false);
    const TText_Table& texts = m_texts;
    if (record.Mode == Update_Mode::Ethernet) {
        ping_res = m_sequence->Echo_Outcome_Of_Last().ping_res;
    }
    if (record.Outcome == Recorded_Outcome::Still_Running) {
        // The wait limit is rounded up to whole seconds: 150000 ms gives 150 and 1500 ms gives 2.
        Show_Status(texts[Update_Text::Updater_Left_Running] + QString::number((m_updater->Wait_Limit_Ms + 999) / 1000)
                    + texts[Update_Text::Updater_Left_Running_End]);
    } else if (record.Outcome == Recorded_Outcome::Not_Run) {
        // What stopped it, with the address or the file; the system's own words only now, never kept.
        const Ping_Outcome& echo = m_sequence->Echo_Outcome_Of_Last();
        Show_Status(record.Reason_Kind == Record_Reason::Echo_Not_Possible
                        ? texts[Update_Text::Echo_Not_Possible] + echo.Error_Text
                        : Record_Reason_Text(record, texts));
    } else {
        // Only a successful update sends the technician on to the device check.
        Show_Status(Update_Outcome_Line(record, texts), Update_Succeeded(record));
    }
    // A failure to write the history is reported on top of the outcome.
    if (!history.ok()) {
        Message_Box::Warning(this, texts[Report_Text::History_Not_Written] + history.error());
    }
    // Stops of kind None, Refused or Images_Failed leave only the status line; the other kinds
    // also open a box.
    switch (m_sequence->Stopped_By()) {
    case Update_Stop::None:
    case Update_Stop::Refused:
    case Update_Stop::Images_Failed:
        break;
    case Update_Stop::Firmware_Missing:
        Message_Box::Error(this, Record_Reason_Text(record, texts));
        break;
    case Update_Stop::Echo_Failed:
        // The status line keeps the address and a hint; the box says what the test found.
        if (m_sequence->Echo_Outcome_Of_Last().Unavailable) {
            // The system's own words, told now; the history keeps only the kind.
            Message_Box::Error(this,
                               texts[Update_Text::Echo_Not_Possible] + m_sequence->Echo_Outcome_Of_Last().Error_Text);
        } else if (ping_res == Ping_Reply_No_Data) {
            Message_Box::Warning(this, texts[Update_Text::Device_Not_Found]);
        } else {
            Message_Box::Error(this, texts[Update_Text::Check_IP_Address]);
        }
        break;
    case Update_Stop::Parameter_File:
        Show_Error_Report(this, m_sequence->Parameter_File_Error());
        break;
    }
}

// An updater that outlived its wait limit has ended. Its line replaces the status only when no new
// run is under way, so it cannot overwrite the current run's progress, while a history error is
// always reported.
void TFBoot::Left_Running_Ended(const Update_Record& record, const Result& history)
{
    if (!m_busy) {
        Show_Status(Update_Outcome_Line(record, m_texts), Update_Succeeded(record));
    }
    if (!history.ok()) {
        Message_Box::Warning(this, m_texts[Report_Text::History_Not_Written] + history.error());
    }
}

void TFBoot::Show_Status(const QString& text, bool after_update)
{
    L_Update_Status->setText(text);
    // The device check link shows only beside a non-empty text, and only when the caller marks it
    // as an update's outcome.
    const bool with_link = !text.isEmpty() && after_update;
    LL_Device_Check->adjustSize();
    // With a link 80 wide the text gets 449 - 32 - 92 = 325 pixels.
    const int link_width = with_link ? LL_Device_Check->width() + kStatusLinkGap : 0;
    // The room of two lines is always there; a longer text in a wordy language makes it grow.
    const int text_width = kClientWidth - 2 * kMargin - link_width;
    // The panel is never lower than the two-line height. A text 52 high needs 52 + 8 = 60, so the
    // panel grows to 60.
    const int height = std::max(kStatusHeight, L_Update_Status->heightForWidth(text_width) + kStatusTextPadding);
    const bool resized = height != P_Status->height();
    if (resized) {
        P_Status->setFixedHeight(height);
    }
    L_Update_Status->setGeometry(kMargin, kStatusTextTop, text_width, height - 2 * kStatusTextTop);
    // The link is right-aligned at the margin and centred vertically in the current height.
    LL_Device_Check->move(kClientWidth - kMargin - LL_Device_Check->width(), (height - LL_Device_Check->height()) / 2);
    LL_Device_Check->setVisible(with_link);
    // The layout is restacked only when the height changed; before the first FormShow nothing is
    // stacked yet, so nothing is moved.
    if (resized && !m_stacked.isEmpty()) {
        Stack_Panels(m_stacked);
    }
}

void TFBoot::Set_Busy(bool busy)
{
    // A repeated call changes nothing, so every Busy_Work Begin gets exactly one End.
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    // Input is dropped meanwhile; the controls also look it.
    for (QWidget* control :
         std::initializer_list<QWidget*>{Btn_Update, Btn_Cancel, Btn_History, Btn_COM_List, CB_COM_Port,
                                         CB_Update_Options, CB_Update_Option_Read_Back, E_IP1, E_IP2, E_IP3, E_IP4}) {
        control->setEnabled(!busy);
    }
    if (!busy) {
        // After a run, the serial mode disables the update button again if no port is left.
        Show_Port_State();
    }
    if (busy) {
        Busy_Work::Instance().Begin();
    } else {
        Busy_Work::Instance().End();
    }
}
