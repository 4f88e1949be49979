/*
 * A dialog that lists the chosen converters and lets the user pick the update option, read-back
 * and device check. It then runs a Batch_Update and redraws each row as it changes.
 * Set_Configurations fills the table with one row of empty items per converter; Show_Row only
 * writes into existing items. Row_Changed redraws one row from the batch's texts, and Finished
 * shows the summary. While Is_Running holds, Close, Escape and the window's own close are refused.
 */
#include "update/UBatchUpdate.h"

#include "common/Look.h"
#include "common/ProductVersion.h"
#include "common/TextApplier.h"
#include "language/ULanguage.h"
#include "language/texts/BatchTexts.h"
#include "language/texts/ReportTexts.h"
#include "platform/IcmpEchoClient.h"
#include "update/BatchRowTexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// This order is also the order of the cells in Show_Row and of the header labels in Set_Lang;
// Column_Count sizes both.
enum Column
{
    Column_Name,
    Column_Address,
    Column_Echo,
    Column_Update,
    Column_Check,
    Column_Count,
};

// The size it opens with; the user may resize it.
constexpr int kClientWidth = 900;
constexpr int kClientHeight = 420;
constexpr QMargins kBodyMargins(16, 4, 16, 8);
constexpr int kBodySpacing = 6;
constexpr int kCaptionFontSize = 11; // bold: the option caption and the summary
constexpr int kNameColumnWidth = 150;
constexpr int kAddressColumnWidth = 110;
constexpr int kEchoColumnWidth = 120;
constexpr int kCheckColumnWidth = 190;

} // namespace

// m_updater is parented to the dialog, so Qt's parent chain frees it.
TFBatch_Update::TFBatch_Update(const TText_Table& texts, QWidget* parent)
    : QDialog(parent)
    , m_texts(texts)
    , m_updater(new Updater_Run(this))
{
    setObjectName(QStringLiteral("FBatch_Update"));
    Create_Controls();
    // The real ICMP client and clock; Set_Echo_Test can later replace them, for example with a
    // scripted client.
    Set_Echo_Test(std::make_unique<Icmp_Echo_Client>(), std::make_unique<System_Ping_Clock>());
    Set_Lang();
    // Start stays disabled until Set_Configurations brings converters.
    Show_Running(false);
}

// An updater left running goes on after the window; Updater_Run never kills it.
TFBatch_Update::~TFBatch_Update() = default;

void TFBatch_Update::Set_Echo_Test(std::unique_ptr<Echo_Client> client, std::unique_ptr<Ping_Clock> clock)
{
    // The batch goes first, then the echo test, because the batch refers to the echo test and the
    // echo test refers to the client and the clock.
    m_batch.reset();
    m_echo_test.reset();
    m_echo_client = std::move(client);
    m_clock = std::move(clock);
    m_echo_test = std::make_unique<Echo_Test>(*m_echo_client, *m_clock);
    // Batch_Update keeps its own copy of the table, so texts it writes into rows, such as the
    // damaged-settings prefix, use the language current at this call.
    m_batch = std::make_unique<Batch_Update>(*m_updater, *m_echo_test, m_texts);
    connect(m_batch.get(), &Batch_Update::Row_Changed, this, &TFBatch_Update::Row_Changed);
    connect(m_batch.get(), &Batch_Update::Finished, this, &TFBatch_Update::Batch_Finished);
}

void TFBatch_Update::Create_Controls()
{
    Look::Apply_Window(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    layout->addWidget(title.P_Title);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(kBodyMargins);
    body->setSpacing(kBodySpacing);
    L_Batch_Left_Out = Look::Make_Label(this, QStringLiteral("L_Batch_Left_Out"));
    L_Batch_Left_Out->setWordWrap(true);
    // Hidden until Show_Left_Out finds configurations that were left out.
    L_Batch_Left_Out->hide();
    body->addWidget(L_Batch_Left_Out);

    Create_Batch_Table(body);
    Create_Option_Row(body);
    CB_Batch_Check = new QCheckBox(this);
    CB_Batch_Check->setObjectName(QStringLiteral("CB_Batch_Check"));
    body->addWidget(CB_Batch_Check);
    L_Batch_Summary = Look::Make_Label(this, QStringLiteral("L_Batch_Summary"), kCaptionFontSize, true);
    L_Batch_Summary->setWordWrap(true);
    body->addWidget(L_Batch_Summary);
    layout->addLayout(body, 1);

    Create_Button_Strip(layout);

    resize(kClientWidth, kClientHeight);
}

void TFBatch_Update::Create_Batch_Table(QVBoxLayout* body)
{
    G_Batch = new QTableWidget(0, Column_Count, this);
    G_Batch->setObjectName(QStringLiteral("G_Batch"));
    G_Batch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_Batch->setSelectionMode(QAbstractItemView::NoSelection);
    G_Batch->verticalHeader()->hide();
    // The outcome is the longest text: its column takes the room the window has.
    G_Batch->horizontalHeader()->setStretchLastSection(false);
    G_Batch->horizontalHeader()->setSectionResizeMode(Column_Update, QHeaderView::Stretch);
    G_Batch->setWordWrap(false);
    G_Batch->setColumnWidth(Column_Name, kNameColumnWidth);
    G_Batch->setColumnWidth(Column_Address, kAddressColumnWidth);
    G_Batch->setColumnWidth(Column_Echo, kEchoColumnWidth);
    G_Batch->setColumnWidth(Column_Check, kCheckColumnWidth);
    body->addWidget(G_Batch, 1);
}

void TFBatch_Update::Create_Option_Row(QVBoxLayout* body)
{
    auto* options = new QHBoxLayout;
    L_Update_Option = Look::Make_Label(this, QStringLiteral("L_Update_Option"), kCaptionFontSize, true);
    options->addWidget(L_Update_Option);
    CB_Update_Options = new QComboBox(this);
    CB_Update_Options->setObjectName(QStringLiteral("CB_Update_Options"));
    options->addWidget(CB_Update_Options);
    CB_Update_Option_Read_Back = new QCheckBox(this);
    CB_Update_Option_Read_Back->setObjectName(QStringLiteral("CB_Update_Option_Read_Back"));
    options->addWidget(CB_Update_Option_Read_Back);
    options->addStretch();
    body->addLayout(options);
}

void TFBatch_Update::Create_Button_Strip(QVBoxLayout* column)
{
    QWidget* strip = Look::Make_Button_Strip(this);
    Btn_Batch_Start = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Batch_Start"), QStringLiteral("update"));
    Btn_Batch_Stop = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Batch_Stop"), QStringLiteral("cancel"));
    Btn_Batch_Close = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Batch_Close"), QStringLiteral("close"));
    column->addWidget(strip);
    connect(Btn_Batch_Start, &QPushButton::clicked, this, &TFBatch_Update::Btn_Batch_StartClick);
    connect(Btn_Batch_Stop, &QPushButton::clicked, this, &TFBatch_Update::Btn_Batch_StopClick);
    connect(Btn_Batch_Close, &QPushButton::clicked, this, &TFBatch_Update::reject);
}

void TFBatch_Update::Set_Lang()
{
    const TText_Table& texts = m_texts;
    Apply_Texts(this, Batch_Text::Set_Lang_Table, texts);
    L_SW_Code->setText(SW_Version_Code);
    L_SW_Code->adjustSize();
    // The chosen option survives the clear; a combo with no choice yet (-1) comes back at index 0.
    const int option = std::max(CB_Update_Options->currentIndex(), 0);
    CB_Update_Options->clear();
    CB_Update_Options->addItems({texts[Update_Text::Option_Firmware_Configuration], texts[Update_Text::Option_Firmware],
                                 texts[Update_Text::Option_Configuration]});
    CB_Update_Options->setCurrentIndex(option);
    G_Batch->setHorizontalHeaderLabels({texts[Batch_Text::Column_Configuration], texts[Batch_Text::Column_Address],
                                        texts[Report_Text::Echo_Test], texts[Batch_Text::Column_Update],
                                        texts[Batch_Text::Column_Check]});
    // Texts built outside Apply_Texts are rebuilt here, so a language change also reaches the
    // left-out line and the rows.
    Show_Left_Out();
    const QList<Batch_Row>& rows = m_batch->Rows();
    // Only rows present both in the batch and in the table; before the first Start the batch has
    // none.
    for (int row = 0; row < rows.size() && row < G_Batch->rowCount(); ++row) {
        Show_Row(row, rows.at(row));
    }
}

void TFBatch_Update::Set_Check_Tcp_Port(int port)
{
    m_check_tcp_port = port;
}

void TFBatch_Update::Set_Configurations(const Batch_Selection& selection, const Update_Context& context)
{
    // Ignored during a run, so the table keeps matching the batch's rows.
    if (Is_Running()) {
        return;
    }
    m_selection = selection;
    m_context = context;
    Show_Left_Out();
    // Setting the count to 0 first drops the previous items, so every row below gets fresh empty
    // items.
    G_Batch->setRowCount(0);
    G_Batch->setRowCount(static_cast<int>(selection.Converters.size()));
    for (int row = 0; row < selection.Converters.size(); ++row) {
        Batch_Row waiting;
        waiting.Converter = selection.Converters.at(row);
        for (int column = 0; column < Column_Count; ++column) {
            // Show_Row relies on these items existing; the table takes ownership of them.
            G_Batch->setItem(row, column, new QTableWidgetItem);
        }
        Show_Row(row, waiting);
    }
    // The options open with the choices last used.
    CB_Update_Options->setCurrentIndex(m_context.Last_Update_Option);
    CB_Update_Option_Read_Back->setChecked(m_context.Last_Read_Back);
    L_Batch_Summary->clear();
    Show_Running(false);
}

void TFBatch_Update::Show_Left_Out()
{
    const QList<Left_Out_Configuration>& left_out = m_selection.Left_Out;
    L_Batch_Left_Out->setVisible(!left_out.isEmpty());
    if (!left_out.isEmpty()) {
        const TText_Table& texts = m_texts;
        L_Batch_Left_Out->setText(texts[Open_Conf_Text::Left_Out].arg(Left_Out_List(left_out, texts)));
    }
}

void TFBatch_Update::Btn_Batch_StartClick()
{
    // Nothing starts without converters, and a second press during a run is ignored.
    if (Is_Running() || m_selection.Converters.isEmpty()) {
        return;
    }
    Batch_Order order;
    order.Converters = m_selection.Converters;
    order.Prog_Path = m_context.Prog_Path;
    order.Master_Path = m_context.Master_Path;
    order.Option = CB_Update_Options->currentIndex();
    order.Read_Back = CB_Update_Option_Read_Back->isChecked();
    order.Check_Devices = CB_Batch_Check->isChecked();
    // Set_Check_Tcp_Port's value, when given, replaces the configuration's Modbus port for the
    // check.
    order.Check_Tcp_Port = m_check_tcp_port;
    // The next update dialog offers the same choices.
    m_context.Last_Update_Option = order.Option;
    m_context.Last_Read_Back = order.Read_Back;
    emit Choices_Remembered(order.Option, order.Read_Back);
    L_Batch_Summary->clear();
    // Start resets the batch's rows to Waiting without emitting Row_Changed, so they are shown
    // right after.
    m_batch->Start(order);
    const QList<Batch_Row>& rows = m_batch->Rows();
    for (int row = 0; row < rows.size(); ++row) {
        Show_Row(row, rows.at(row));
    }
    Show_Running(true);
}

void TFBatch_Update::Btn_Batch_StopClick()
{
    if (!Is_Running()) {
        return;
    }
    m_batch->Stop();
    // Disabled once pressed; the current converter still runs to its end, so the summary says
    // stopping until Finished arrives.
    Btn_Batch_Stop->setEnabled(false);
    L_Batch_Summary->setText(m_texts[Batch_Text::Stopping]);
}

void TFBatch_Update::Row_Changed(int row)
{
    // The index is checked against both lists, so a Row_Changed for a row the table does not have
    // is dropped.
    if (row >= 0 && row < m_batch->Rows().size() && row < G_Batch->rowCount()) {
        Show_Row(row, m_batch->Rows().at(row));
    }
}

void TFBatch_Update::Show_Row(int row, const Batch_Row& shown)
{
    const TText_Table& texts = m_texts;
    // Cells follow the Column order.
    const QString cells[Column_Count] = {shown.Converter.Name, shown.Converter.Address, Batch_Echo_Text(shown, texts),
                                         Batch_Update_Text(shown, texts), Batch_Check_Text(shown, texts)};
    for (int column = 0; column < Column_Count; ++column) {
        QTableWidgetItem* item = G_Batch->item(row, column);
        item->setText(cells[column]);
        // A long outcome stays readable when the column is narrow.
        item->setToolTip(cells[column]);
    }
}

void TFBatch_Update::Batch_Finished()
{
    Show_Running(false);
    // The summary comes from the final rows, for example "3 of 4 converters updated".
    L_Batch_Summary->setText(Batch_Summary_Line(m_batch->Rows(), m_texts));
}

void TFBatch_Update::Show_Running(bool running)
{
    // Start needs a stopped batch and at least one converter.
    Btn_Batch_Start->setEnabled(!running && !m_selection.Converters.isEmpty());
    Btn_Batch_Stop->setEnabled(running);
    Btn_Batch_Close->setEnabled(!running);
    for (QWidget* control :
         std::initializer_list<QWidget*>{CB_Update_Options, CB_Update_Option_Read_Back, CB_Batch_Check}) {
        control->setEnabled(!running);
    }
}

// Escape and the Close button both go through reject, so both are refused during a run.
void TFBatch_Update::reject()
{
    if (Is_Running()) {
        return;
    }
    QDialog::reject();
}

void TFBatch_Update::closeEvent(QCloseEvent* event)
{
    if (Is_Running()) {
        // Ignoring the event keeps the window open while the batch runs.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
