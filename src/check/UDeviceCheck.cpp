/*
 * Sets up the polling of a loaded configuration's devices (TCP or RTU, the register request, its
 * time-out) and shows one table row per target with its result and round trip. The constructor
 * builds the controls. Load_Configuration reads ParGen.xml into m_values, fills the fields and
 * creates one empty row per target. Start reads and checks the typed settings, holds the
 * configuration and makes a Device_Check whose Row_Done, Progress and Finished signals drive
 * Show_Row, On_Progress and On_Finished. Shown_Rows takes the rows from m_check while it exists
 * and from m_last_rows otherwise, so Set_Lang and Show_Summary can redraw from either.
 */
#include "check/UDeviceCheck.h"

#include "check/CheckReport.h"
#include "check/DeviceCheckRecord.h"
#include "common/AtomicFile.h"
#include "common/ConfigurationWork.h"
#include "common/DecimalNumber.h"
#include "common/ErrorReport.h"
#include "common/Look.h"
#include "common/MessageBox.h"
#include "common/ProductIdentity.h"
#include "common/TextApplier.h"
#include "language/ULanguage.h"
#include "language/texts/CheckTexts.h"
#include "language/texts/ReportTexts.h"
#include "platform/SerialPorts.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each enumerator is a column index of G_Check_Results, so the order here is the order of the
// columns and of the header labels in Set_Lang.
enum Column
{
    Column_Port,
    Column_Id,
    Column_Result,
    Column_Time,
    // Kept last so its value, 4, is the number of columns given to the table.
    Column_Count,
};

// The size it opens with; the user may resize it.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 560;
constexpr int kSectionSpacing = 4;
// The settings and the results keep this distance from the window's sides.
constexpr int kSideMargin = 16;
constexpr int kSettingsColumnSpacing = 8;
constexpr int kHostWidth = 160;
constexpr int kNumberWidth = 60; // TCP port, address, count, time-out
constexpr int kSerialPortMinimumWidth = 160;
constexpr int kPortColumnWidth = 80;
constexpr int kIdColumnWidth = 50;
constexpr int kTimeColumnWidth = 80;

// The fixed width keeps the grid from stretching a short number field across its column.
QLineEdit* Make_Edit(QWidget* parent, const QString& name, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    return edit;
}

// QFileDialog returns an empty string when the user cancels, which Btn_Check_SaveClick treats as
// cancelled.
QString Default_Save_Path(QWidget* parent, const QString& suggested, const TText_Table& texts)
{
    return QFileDialog::getSaveFileName(parent, texts[Check_Text::Save_Title], suggested,
                                        texts[Check_Text::Csv_Files] + QStringLiteral(" (*.csv)"));
}

// Keeps the result with the configuration; what could not be written is told in one warning,
// and the result on screen stays as it is.
void Save_To_Configuration(QWidget* parent, const Device_Check_Record& record, const TText_Table& texts)
{
    // The history and the result file are reported separately, so both failures can appear
    // together in the one warning, each with its own reason.
    const Device_Check_Saved saved = Save_Device_Check(record, texts);
    QStringList failures;
    if (!saved.history.ok()) {
        failures << texts[Report_Text::Check_Not_In_History] + saved.history.error();
    }
    if (!saved.result_file.ok()) {
        failures << texts[Report_Text::Check_Not_Saved] + saved.result_file.error();
    }
    if (!failures.isEmpty()) {
        Message_Box::Warning(parent, failures.join(u'\n'));
    }
}

} // namespace

// The default Ask_Save_Path only reads m_texts when it is called. Create_Controls must come before
// Set_Lang, which writes into the widgets it makes, and Show_Running(false) leaves only Start
// enabled.
TFDevice_Check::TFDevice_Check(const TText_Table& texts, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , Ask_Save_Path(
          [this](QWidget* owner, const QString& suggested) { return Default_Save_Path(owner, suggested, m_texts); })
    , Get_COM_Ports_Function(&Get_COM_Ports)
    , m_texts(texts)
{
    setObjectName(QStringLiteral("FDevice_Check"));
    Create_Controls();
    Set_Lang();
    Show_Running(false);
}

TFDevice_Check::~TFDevice_Check() = default;

void TFDevice_Check::Create_Controls()
{
    Look::Apply_Window(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSectionSpacing);

    // The title's labels are kept because Set_Lang writes the product code into L_SW_Code.
    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    layout->addWidget(title.P_Title);
    layout->addWidget(Create_Settings_Panel());
    // Stretch 1 gives the results panel all the extra height when the window is enlarged.
    layout->addWidget(Create_Results_Panel(), 1);
    layout->addWidget(Create_Button_Strip());
    resize(kClientWidth, kClientHeight);
}

// The way (TCP or RTU) and its address or port, the request and the time-out, in a grid.
QWidget* TFDevice_Check::Create_Settings_Panel()
{
    auto* settings = new QWidget(this);
    settings->setObjectName(QStringLiteral("P_Check_Settings"));
    auto* grid = new QGridLayout(settings);
    grid->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    grid->setHorizontalSpacing(kSettingsColumnSpacing);
    const auto label = [settings](const QString& name) {
        return Look::Make_Label(settings, name, 11, true);
    };

    L_Check_Way = label(QStringLiteral("L_Check_Way"));
    CB_Check_Way = new QComboBox(settings);
    CB_Check_Way->setObjectName(QStringLiteral("CB_Check_Way"));
    // Two empty items whose texts come from Set_Lang. Index 0 is TCP and index 1 is RTU, as
    // Show_Way, Read_Settings and Load_Configuration all assume.
    CB_Check_Way->addItems({QString(), QString()});
    connect(CB_Check_Way, &QComboBox::currentIndexChanged, this, &TFDevice_Check::Show_Way);
    // A change of way also changes the longest time the summary shows, so both handlers react to
    // it.
    connect(CB_Check_Way, &QComboBox::currentIndexChanged, this, &TFDevice_Check::Show_Summary);
    grid->addWidget(L_Check_Way, 0, 0);
    grid->addWidget(CB_Check_Way, 0, 1, 1, 3);

    L_Check_Host = label(QStringLiteral("L_Check_Host"));
    E_Check_Host = Make_Edit(settings, QStringLiteral("E_Check_Host"), kHostWidth);
    L_Check_TCP_Port = label(QStringLiteral("L_Check_TCP_Port"));
    E_Check_TCP_Port = Make_Edit(settings, QStringLiteral("E_Check_TCP_Port"), kNumberWidth);
    grid->addWidget(L_Check_Host, 1, 0);
    grid->addWidget(E_Check_Host, 1, 1);
    grid->addWidget(L_Check_TCP_Port, 1, 2);
    grid->addWidget(E_Check_TCP_Port, 1, 3);

    L_Check_Serial_Port = label(QStringLiteral("L_Check_Serial_Port"));
    CB_Check_Serial_Port = new QComboBox(settings);
    CB_Check_Serial_Port->setObjectName(QStringLiteral("CB_Check_Serial_Port"));
    CB_Check_Serial_Port->setEditable(true); // a port the enumeration misses can be typed
    CB_Check_Serial_Port->setMinimumWidth(kSerialPortMinimumWidth);
    // Made without the size and bold arguments, and spanning the remaining columns of its row.
    L_Check_Line = Look::Make_Label(settings, QStringLiteral("L_Check_Line"));
    grid->addWidget(L_Check_Serial_Port, 2, 0);
    grid->addWidget(CB_Check_Serial_Port, 2, 1);
    grid->addWidget(L_Check_Line, 2, 2, 1, 3);

    L_Check_Function = label(QStringLiteral("L_Check_Function"));
    CB_Check_Function = new QComboBox(settings);
    CB_Check_Function->setObjectName(QStringLiteral("CB_Check_Function"));
    // The item data holds the function as an int, and Read_Settings casts currentData back to
    // Check_Function, so the order of items does not matter.
    CB_Check_Function->addItem(QString(), static_cast<int>(Check_Function::Read_Holding_Registers));
    CB_Check_Function->addItem(QString(), static_cast<int>(Check_Function::Read_Input_Registers));
    grid->addWidget(L_Check_Function, 3, 0);
    grid->addWidget(CB_Check_Function, 3, 1, 1, 3);

    L_Check_Address = label(QStringLiteral("L_Check_Address"));
    E_Check_Address = Make_Edit(settings, QStringLiteral("E_Check_Address"), kNumberWidth);
    L_Check_Count = label(QStringLiteral("L_Check_Count"));
    E_Check_Count = Make_Edit(settings, QStringLiteral("E_Check_Count"), kNumberWidth);
    L_Check_Timeout = label(QStringLiteral("L_Check_Timeout"));
    E_Check_Timeout = Make_Edit(settings, QStringLiteral("E_Check_Timeout"), kNumberWidth);
    grid->addWidget(L_Check_Address, 4, 0);
    grid->addWidget(E_Check_Address, 4, 1);
    grid->addWidget(L_Check_Count, 4, 2);
    grid->addWidget(E_Check_Count, 4, 3);
    grid->addWidget(L_Check_Timeout, 5, 0);
    grid->addWidget(E_Check_Timeout, 5, 1);
    // The empty fifth column takes the extra width, so the fields stay packed to the left.
    grid->setColumnStretch(4, 1);
    // The longest time of the check follows the time-out and the way as they are typed.
    for (QLineEdit* edit : {E_Check_Timeout, E_Check_Host, E_Check_TCP_Port}) {
        connect(edit, &QLineEdit::textChanged, this, &TFDevice_Check::Show_Summary);
    }
    return settings;
}

// One row per device, the progress bar and the summary below them.
QWidget* TFDevice_Check::Create_Results_Panel()
{
    // Starts with no rows; Load_Configuration adds one per target.
    G_Check_Results = new QTableWidget(0, Column_Count, this);
    G_Check_Results->setObjectName(QStringLiteral("G_Check_Results"));
    G_Check_Results->verticalHeader()->hide();
    G_Check_Results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_Check_Results->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_Check_Results->horizontalHeader()->setSectionResizeMode(Column_Result, QHeaderView::Stretch);
    G_Check_Results->setColumnWidth(Column_Port, kPortColumnWidth);
    G_Check_Results->setColumnWidth(Column_Id, kIdColumnWidth);
    G_Check_Results->setColumnWidth(Column_Time, kTimeColumnWidth);
    auto* results = new QWidget(this);
    auto* results_layout = new QVBoxLayout(results);
    results_layout->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    results_layout->addWidget(G_Check_Results);
    PB_Check = new QProgressBar(results);
    PB_Check->setObjectName(QStringLiteral("PB_Check"));
    // A range of 0..1 with value 0 draws an empty bar, whereas a 0..0 range would make
    // QProgressBar show a busy indicator.
    PB_Check->setRange(0, 1);
    PB_Check->setValue(0);
    results_layout->addWidget(PB_Check);
    L_Check_Summary = Look::Make_Label(results, QStringLiteral("L_Check_Summary"), 11, true);
    results_layout->addWidget(L_Check_Summary);
    return results;
}

QWidget* TFDevice_Check::Create_Button_Strip()
{
    QWidget* strip = Look::Make_Button_Strip(this);
    Btn_Check_Start = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Check_Start"), QStringLiteral("update"));
    Btn_Check_Stop = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Check_Stop"), QStringLiteral("cancel"));
    Btn_Check_Copy = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Check_Copy"), QStringLiteral("open"));
    Btn_Check_Save = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Check_Save"), QStringLiteral("new"));
    Btn_Check_Close = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Check_Close"), QStringLiteral("close"));
    connect(Btn_Check_Start, &QPushButton::clicked, this, &TFDevice_Check::Btn_Check_StartClick);
    connect(Btn_Check_Stop, &QPushButton::clicked, this, &TFDevice_Check::Btn_Check_StopClick);
    connect(Btn_Check_Copy, &QPushButton::clicked, this, &TFDevice_Check::Btn_Check_CopyClick);
    connect(Btn_Check_Save, &QPushButton::clicked, this, &TFDevice_Check::Btn_Check_SaveClick);
    // Close goes through close(), so closeEvent stops a running check before the window goes away.
    connect(Btn_Check_Close, &QPushButton::clicked, this, &QWidget::close);
    return strip;
}

void TFDevice_Check::Set_Lang()
{
    const TText_Table& texts = m_texts;
    L_SW_Code->setText(Product_Code);
    L_SW_Code->adjustSize();
    Apply_Texts(this, Check_Text::Set_Lang_Table, texts);
    CB_Check_Way->setItemText(0, texts[Check_Text::Way_Tcp]);
    CB_Check_Way->setItemText(1, texts[Check_Text::Way_Rtu]);
    // The line text depends on m_values, so it is refreshed here, and Load_Configuration calls
    // Set_Lang after taking new values.
    L_Check_Line->setText(texts[Check_Text::Master_Line] + Master_Line_Text(m_values, texts));
    CB_Check_Function->setItemText(0, texts[Check_Text::Function_Holding]);
    CB_Check_Function->setItemText(1, texts[Check_Text::Function_Input]);
    G_Check_Results->setHorizontalHeaderLabels({texts[Check_Text::Column_Port], texts[Check_Text::Column_Id],
                                                texts[Check_Text::Column_Result], texts[Check_Text::Column_Time]});
    // The strip's buttons keep room for their whole caption in the language, so the window's
    // least size never cuts them.
    for (QPushButton* button : {static_cast<QPushButton*>(Btn_Check_Start), static_cast<QPushButton*>(Btn_Check_Stop),
                                static_cast<QPushButton*>(Btn_Check_Copy), static_cast<QPushButton*>(Btn_Check_Save),
                                static_cast<QPushButton*>(Btn_Check_Close)}) {
        // Each button's least width is its size hint for the current caption.
        button->setMinimumWidth(button->sizeHint().width());
    }
    // Rows already shown take the new language too.
    const QList<Check_Row> rows = Shown_Rows();
    // Bounded by both counts, so a difference between the run's rows and the table never reaches
    // item() for a row that does not exist.
    for (int i = 0; i < rows.size() && i < G_Check_Results->rowCount(); ++i) {
        Show_Row(i);
    }
    Show_Summary();
}

// The cases are tried in order: no configuration gives an empty label, no targets gives the
// no-devices text, a running check gives the longest time for its checked rows, a finished run
// gives its summary line, and otherwise the longest time is estimated from the typed settings.
void TFDevice_Check::Show_Summary()
{
    const TText_Table& texts = m_texts;
    const QList<Check_Target> targets = Check_Targets(m_values);
    if (m_conf_path.isEmpty()) {
        L_Check_Summary->clear();
    } else if (targets.isEmpty()) {
        L_Check_Summary->setText(texts[Check_Text::No_Devices]);
    } else if (Is_Running()) {
        L_Check_Summary->setText(texts[Check_Text::Checking] + u' '
                                 + Longest_Check_Text(m_check->Settings(), Summarize(m_check->Rows()).checked, texts));
    } else if (!m_last_rows.isEmpty()) {
        L_Check_Summary->setText(Summary_Line(m_last_rows, m_last_stopped, texts));
    } else {
        // Before it starts: how long the check can take at most, by the settings as typed.
        Check_Settings settings;
        // Targets with an id below 0 are not sent a request, so only the others count towards the
        // estimate.
        const auto devices =
            std::count_if(targets.cbegin(), targets.cend(), [](const Check_Target& target) { return target.id >= 0; });
        // With tell false, an unusable field only leaves the label empty; nothing pops up while
        // the user is typing.
        L_Check_Summary->setText(Read_Settings(settings, false)
                                     ? Longest_Check_Text(settings, static_cast<int>(devices), texts)
                                     : QString());
    }
}

// On a read failure it returns before changing anything, so the window keeps its previous
// configuration.
Result TFDevice_Check::Load_Configuration(const QString& conf_path)
{
    TParGen_Values values;
    const QString file = QDir(conf_path).filePath(QStringLiteral("ParGen.xml"));
    if (const Result read = Read_ParGen_File(file, values); !read.ok()) {
        return read;
    }
    m_conf_path = conf_path;
    m_values = values;
    m_last_rows.clear();
    m_last_stopped = false;
    // The rows of another configuration's run must not show through.
    if (m_check != nullptr && !m_check->Is_Running()) {
        delete m_check;
    }

    const Check_Settings settings = Check_Settings_From(values);
    // Only a device with an Ethernet port can be asked over TCP.
    auto* model = qobject_cast<QStandardItemModel*>(CB_Check_Way->model());
    // The TCP item is disabled only when the combo's model is a QStandardItemModel; otherwise the
    // step is skipped.
    if (QStandardItem* tcp = model != nullptr ? model->item(0) : nullptr) {
        tcp->setEnabled(Has_Ethernet_Port(values));
    }
    CB_Check_Way->setCurrentIndex(settings.way == Check_Way::Tcp ? 0 : 1);
    E_Check_Host->setText(settings.host);
    E_Check_TCP_Port->setText(QString::number(settings.tcp_port));
    // clear() would drop a port the user typed. For example, COM7 typed by hand but missing from
    // the enumeration is put back after the list is refilled.
    const QString typed = CB_Check_Serial_Port->currentText();
    CB_Check_Serial_Port->clear();
    for (const QString& port : Get_COM_Ports_Function()) {
        CB_Check_Serial_Port->addItem(Serial_Port_Item(port));
    }
    if (!typed.isEmpty()) {
        CB_Check_Serial_Port->setCurrentText(typed);
    }
    CB_Check_Function->setCurrentIndex(0);
    E_Check_Address->setText(QString::number(settings.address));
    E_Check_Count->setText(QString::number(settings.count));
    E_Check_Timeout->setText(QString::number(settings.timeout_ms));

    // Each row gets empty Result and Time items, so Show_Row and Start can call item(...)->setText
    // without finding a null item.
    G_Check_Results->setRowCount(0);
    const QList<Check_Target> targets = Check_Targets(values);
    for (const Check_Target& target : targets) {
        const int row = G_Check_Results->rowCount();
        G_Check_Results->insertRow(row);
        G_Check_Results->setItem(row, Column_Port, new QTableWidgetItem(target.port));
        G_Check_Results->setItem(row, Column_Id, new QTableWidgetItem(target.id_text));
        G_Check_Results->setItem(row, Column_Result, new QTableWidgetItem);
        G_Check_Results->setItem(row, Column_Time, new QTableWidgetItem);
    }
    PB_Check->setRange(0, 1);
    PB_Check->setValue(0);
    // Set_Lang runs after m_values is set, so the line text and the summary describe the new
    // configuration.
    Set_Lang();
    // Called directly because setCurrentIndex emits no signal when the index is unchanged, and
    // then the fields would not be shown or hidden.
    Show_Way();
    Show_Running(false);
    return {};
}

void TFDevice_Check::Show_Way()
{
    const bool tcp = CB_Check_Way->currentIndex() == 0;
    for (QWidget* widget :
         std::initializer_list<QWidget*>{L_Check_Host, E_Check_Host, L_Check_TCP_Port, E_Check_TCP_Port}) {
        widget->setVisible(tcp);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{L_Check_Serial_Port, CB_Check_Serial_Port, L_Check_Line}) {
        widget->setVisible(!tcp);
    }
}

// Starts from the configuration's own settings, so values with no field on screen keep them. Every
// number field passes -1 as the fallback to Parse_Decimal_Or, so text that is not a number reaches
// Check_Settings_Problem as -1.
bool TFDevice_Check::Read_Settings(Check_Settings& settings, bool tell)
{
    settings = Check_Settings_From(m_values);
    settings.way = CB_Check_Way->currentIndex() == 0 ? Check_Way::Tcp : Check_Way::Rtu;
    settings.tcp_port = Parse_Decimal_Or(E_Check_TCP_Port->text().trimmed(), -1);
    // The address may carry its own port: HOST:PORT or [IPv6]:PORT.
    const std::optional<Host_And_Port> address = Parse_Host_Port(E_Check_Host->text(), settings.tcp_port);
    settings.host = address.has_value() ? address->host : E_Check_Host->text().trimmed();
    settings.tcp_port = address.has_value() ? address->port : settings.tcp_port;
    settings.serial_port = CB_Check_Serial_Port->currentText().trimmed();
    settings.function = static_cast<Check_Function>(CB_Check_Function->currentData().toInt());
    settings.address = Parse_Decimal_Or(E_Check_Address->text().trimmed(), -1);
    settings.count = Parse_Decimal_Or(E_Check_Count->text().trimmed(), -1);
    settings.timeout_ms = Parse_Decimal_Or(E_Check_Timeout->text().trimmed(), -1);

    int message = -1;
    QWidget* field = nullptr;
    const Settings_Problem problem = Check_Settings_Problem(settings);
    // Without tell, only the verdict is returned, with no dialog; Show_Summary relies on this on
    // every keystroke.
    if (problem == Settings_Problem::None || !tell) {
        return problem == Settings_Problem::None;
    }
    switch (problem) {
    case Settings_Problem::None:
        return true;
    case Settings_Problem::Host:
        message = Check_Text::Error_Host;
        field = E_Check_Host;
        break;
    case Settings_Problem::Tcp_Port:
        message = Check_Text::Error_Tcp_Port;
        field = E_Check_TCP_Port;
        break;
    case Settings_Problem::Serial_Port:
        message = Check_Text::Error_Serial_Port;
        field = CB_Check_Serial_Port;
        break;
    // A function problem is reported with the address message and moves the focus to the address
    // field.
    case Settings_Problem::Function:
    case Settings_Problem::Address:
        message = Check_Text::Error_Address;
        field = E_Check_Address;
        break;
    case Settings_Problem::Count:
        message = Check_Text::Error_Count;
        field = E_Check_Count;
        break;
    case Settings_Problem::Timeout:
        message = Check_Text::Error_Timeout;
        field = E_Check_Timeout;
        break;
    }
    Message_Box::Error(this, m_texts[message]);
    field->setFocus();
    return false;
}

// Nothing is created or changed until the targets, the settings and the hold on the configuration
// have all passed, so an early return leaves the previous result intact.
void TFDevice_Check::Btn_Check_StartClick()
{
    if (Is_Running()) {
        return;
    }
    const QList<Check_Target> targets = Check_Targets(m_values);
    if (targets.isEmpty()) {
        Message_Box::Warning(this, m_texts[Check_Text::No_Devices]);
        return;
    }
    Check_Settings settings;
    if (!Read_Settings(settings, true)) {
        return;
    }
    // Held until the result is kept: the configuration is not renamed or deleted meanwhile, so the
    // record lands where the check started.
    if (!m_conf_path.isEmpty()) {
        // The hold lives in m_work_hold until On_Finished resets it after saving the record.
        if (const Result held = Hold_Configuration(m_work_hold, m_conf_path, Work_Check); !held.ok()) {
            Message_Box::Error(this, held.error());
            return;
        }
    }
    if (m_check != nullptr) {
        // The previous check is handed to deleteLater, and m_check is pointed at the new one
        // straight away.
        m_check->deleteLater();
    }
    m_check = new Device_Check(settings, targets, m_texts, this);
    connect(m_check, &Device_Check::Row_Done, this, &TFDevice_Check::Show_Row);
    connect(m_check, &Device_Check::Progress, this, &TFDevice_Check::On_Progress);
    connect(m_check, &Device_Check::Finished, this, &TFDevice_Check::On_Finished);
    m_last_rows.clear();
    m_last_stopped = false;
    for (int row = 0; row < G_Check_Results->rowCount(); ++row) {
        G_Check_Results->item(row, Column_Result)->setText(QString());
        G_Check_Results->item(row, Column_Time)->setText(QString());
    }
    const Check_Summary summary = Summarize(m_check->Rows());
    // The max with 1 keeps the range from becoming 0..0, which would show a busy indicator when no
    // row is to be checked.
    PB_Check->setRange(0, std::max(summary.checked, 1));
    PB_Check->setValue(0);
    // Started only after the signals are connected and the cells are cleared, so the first
    // Row_Done lands on empty cells.
    m_check->Start();
    Show_Running(true);
    Show_Summary();
}

void TFDevice_Check::Btn_Check_StopClick()
{
    // Does nothing when no check was ever made, or when the QPointer has become null because the
    // check was deleted.
    if (m_check != nullptr) {
        m_check->Stop();
    }
}

// m_check stays set after a run finishes, so its rows are shown until Load_Configuration deletes
// it.
QList<Check_Row> TFDevice_Check::Shown_Rows() const
{
    if (m_check != nullptr) {
        return m_check->Rows();
    }
    return m_last_rows;
}

void TFDevice_Check::Show_Row(int row)
{
    const QList<Check_Row> rows = Shown_Rows();
    if (row < 0 || row >= rows.size() || row >= G_Check_Results->rowCount()) {
        return;
    }
    const Check_Row& shown = rows.at(row);
    QTableWidgetItem* result = G_Check_Results->item(row, Column_Result);
    result->setText(Result_Text(shown, m_texts));
    result->setToolTip(Row_Detail_Text(shown, m_texts));
    G_Check_Results->item(row, Column_Time)->setText(Round_Trip_Text(shown));
}

// For total 0, the range becomes 0..1 and the value min(done, 1). A done above the total is capped
// at the maximum.
void TFDevice_Check::On_Progress(int done, int total)
{
    PB_Check->setRange(0, std::max(total, 1));
    PB_Check->setValue(std::min(done, std::max(total, 1)));
}

void TFDevice_Check::On_Finished()
{
    // Reads m_check, so the check object must still exist when Finished arrives.
    m_last_rows = m_check->Rows();
    m_last_stopped = m_check->Was_Stopped();
    // Rows that were never sent (not a device ID) are shown now as well.
    for (int row = 0; row < m_last_rows.size(); ++row) {
        Show_Row(row);
    }
    Show_Running(false);
    Show_Summary();
    const Device_Check_Record record{m_conf_path, QDateTime::currentDateTime(), m_check->Settings(), m_last_rows,
                                     m_check->Was_Stopped()};
    m_last_record = record;
    // Without a configuration path the record is kept only in memory, where Last_Record returns
    // it.
    if (!m_conf_path.isEmpty()) {
        Save_To_Configuration(this, record, m_texts);
    }
    // Released only after the record is saved, so the configuration folder cannot change between
    // the start and the save.
    m_work_hold.reset();
    emit Check_Finished();
}

void TFDevice_Check::Show_Running(bool running)
{
    Btn_Check_Start->setEnabled(!running);
    Btn_Check_Stop->setEnabled(running);
    // Copy and Save need a finished run with rows; an empty m_last_rows leaves them disabled.
    const bool have_result = !running && !m_last_rows.isEmpty();
    Btn_Check_Copy->setEnabled(have_result);
    Btn_Check_Save->setEnabled(have_result);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{CB_Check_Way, E_Check_Host, E_Check_TCP_Port, CB_Check_Serial_Port,
                                         CB_Check_Function, E_Check_Address, E_Check_Count, E_Check_Timeout}) {
        // The settings are locked while running, so the fields keep showing what the check
        // actually uses.
        widget->setEnabled(!running);
    }
}

void TFDevice_Check::Btn_Check_CopyClick()
{
    if (m_last_rows.isEmpty()) {
        return;
    }
    // Check_Csv returns bytes. They are decoded as UTF-8 for the clipboard, while Save writes the
    // same bytes to the file directly.
    QApplication::clipboard()->setText(QString::fromUtf8(Check_Csv(m_last_rows, m_texts)));
}

void TFDevice_Check::Btn_Check_SaveClick()
{
    if (m_last_rows.isEmpty()) {
        return;
    }
    // The language's name for the file, in the configuration's folder whatever the text holds.
    QString name = QFileInfo(m_texts[Check_Text::Result_File_Name]).fileName();
    if (name.isEmpty()) {
        name = QStringLiteral("DeviceCheck.csv");
    }
    const QString suggested = QDir(m_conf_path).filePath(name);
    const QString path = Ask_Save_Path(this, suggested);
    if (path.isEmpty()) {
        return;
    }
    // Named_By_User makes Write_File_Atomically check a link at the chosen path instead of
    // replacing it.
    const Result written = Write_File_Atomically(path, Check_Csv(m_last_rows, m_texts), Output_Kind::Named_By_User);
    if (!written.ok()) {
        Show_Error_Report(this, written.error());
    }
}

void TFDevice_Check::showEvent(QShowEvent* event)
{
    // The text table may have changed while the window was hidden, so it is read again each time
    // the window is shown.
    Set_Lang();
    QWidget::showEvent(event);
}

void TFDevice_Check::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window as it closes a dialog, but never in the middle of a check.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!Is_Running()) {
            close();
        }
        // Escape is accepted even during a check, so it never reaches the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFDevice_Check::closeEvent(QCloseEvent* event)
{
    // A closed window leaves nothing running behind it.
    Btn_Check_StopClick();
    QWidget::closeEvent(event);
}
