/*
 * Shows a configuration's update history as a read-only table in a modal window. The constructor
 * builds a six-column table, a hidden note for lines that could not be read, and a strip with a
 * close button. Show_For first applies the language texts, then Fill reads the history file and
 * lists up to kShownRecords records, newest first. Fit_Columns then widens the window, within the
 * screen, so that the results fit. The free functions add the strip button that opens this window,
 * set its texts, and show the window.
 */
#include "update/UHistory.h"

#include "common/Look.h"
#include "common/MessageBox.h"
#include "common/TextApplier.h"
#include "language/ULanguage.h"
#include "language/texts/ReportTexts.h"
#include "report/CommissioningReport.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The size it opens with; the user may resize it.
constexpr int kClientWidth = 760;
constexpr int kClientHeight = 360;
constexpr int kTableMargin = 8;

} // namespace

TFHistory::TFHistory(const TText_Table& texts, QWidget* parent)
    : QDialog(parent)
    , m_texts(texts)
{
    setObjectName(QStringLiteral("FHistory"));
    Look::Apply_Window(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The six columns must match the six header labels from Set_Lang and the six cells Fill
    // builds, all in the same order.
    G_History = new QTableWidget(0, 6, this);
    G_History->setObjectName(QStringLiteral("G_History"));
    G_History->setEditTriggers(QAbstractItemView::NoEditTriggers);
    G_History->setSelectionBehavior(QAbstractItemView::SelectRows);
    G_History->verticalHeader()->hide();
    G_History->horizontalHeader()->setStretchLastSection(true);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(kTableMargin, kTableMargin, kTableMargin, kTableMargin);
    body->addWidget(G_History);
    L_History_Skipped = new QLabel(this);
    L_History_Skipped->setObjectName(QStringLiteral("L_History_Skipped"));
    L_History_Skipped->setWordWrap(true);
    L_History_Skipped->hide();
    body->addWidget(L_History_Skipped);
    layout->addLayout(body, 1);

    QWidget* strip = Look::Make_Button_Strip(this);
    Btn_Close = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Close"), QStringLiteral("close"));
    // Close accepts the dialog, so exec in Show_For then returns QDialog::Accepted.
    connect(Btn_Close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(strip);
    resize(kClientWidth, kClientHeight);
    // The headers are set here as well, so Fill can be called without Show_For and still show
    // labelled columns.
    Set_Lang();
}

void TFHistory::Set_Lang()
{
    using namespace Report_Text;
    const TText_Table& texts = m_texts;
    Apply_Texts(this, History_Set_Lang_Table, texts);
    G_History->setHorizontalHeaderLabels(
        {texts[Date_Time], texts[Mode], texts[Target], texts[Option], texts[Echo_Test], texts[Report_Text::Result]});
}

void TFHistory::Fill(const QString& conf_path)
{
    const TText_Table& texts = m_texts;
    const Update_History history = Read_Update_History(conf_path);
    // Both calls are needed so that a second Fill starts from no rows rather than adding to the
    // last file's rows. The skipped note is hidden too, so a count from an earlier file cannot
    // remain.
    G_History->clearContents();
    G_History->setRowCount(0);
    L_History_Skipped->hide();
    // When the file cannot be read, the error is shown and the table stays empty.
    if (!history.ok) {
        Message_Box::Error(this, texts[Report_Text::History_Not_Read] + history.error);
        return;
    }
    // With 25 records, first is 25 - 20 = 5, and the loop runs from index 24 down to 5, which
    // gives 20 rows with the last record on top. With 3 records, max(0, -17) gives 0 and all three
    // are shown.
    const qsizetype first = std::max<qsizetype>(0, history.Records.size() - kShownRecords);
    for (qsizetype i = history.Records.size() - 1; i >= first; --i) {
        const Update_Record& record = history.Records[i];
        QString option = Record_Option_Text(record, texts);
        // The read-back choice is added for every mode except the device check.
        if (record.Read_Back && record.Mode != Update_Mode::Device_Check) {
            option += QStringLiteral(" + ") + texts[Report_Text::Read_Back];
        }
        const QStringList cells = {record.When.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                   Update_Mode_Text(record, texts),
                                   record.Target,
                                   option,
                                   Echo_Result_Text(record, texts),
                                   Updater_Outcome_Text(record, texts)};
        const int row = G_History->rowCount();
        G_History->insertRow(row);
        for (int column = 0; column < cells.size(); ++column) {
            G_History->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    }
    // Lines that were torn or did not parse are not rows: say so, or a file of nothing else
    // would look like an empty history.
    if (history.Skipped > 0) {
        L_History_Skipped->setText(texts[Report_Text::History_Skipped] + QString::number(history.Skipped));
        L_History_Skipped->show();
    }
    // Columns are sized to their contents first, because Fit_Columns adds up these section sizes.
    G_History->resizeColumnsToContents();
    Fit_Columns();
}

void TFHistory::Fit_Columns()
{
    // Every column as wide as its header and its texts: the window widens to show them, within
    // the screen. Where the screen is too narrow the results wrap onto more lines instead.
    QHeaderView* header = G_History->horizontalHeader();
    const int last = G_History->columnCount() - 1;
    // The result column needs whichever is wider, its header or its longest text.
    const int result_width = std::max(header->sectionSizeHint(last),
                                      static_cast<const QAbstractItemView*>(G_History)->sizeHintForColumn(last));
    int others = 0;
    for (int column = 0; column < last; ++column) {
        others += header->sectionSize(column);
    }
    // Room for the margins and frame on both sides, plus a vertical scroll bar's width, which is
    // counted whether or not the bar shows.
    const int around =
        2 * kTableMargin + 2 * G_History->frameWidth() + G_History->verticalScrollBar()->sizeHint().width();
    int wanted = others + result_width + around;
    if (const QScreen* screen = this->screen()) {
        wanted = std::min(wanted, screen->availableGeometry().width());
    }
    // The window only grows here; it never shrinks below its current width.
    const int window_width = std::max(wanted, width());
    if (window_width > width()) {
        resize(window_width, height());
    }
    // For example, others 500, result 300 and around 40 give wanted 840. A screen 800 wide caps
    // this at 800, leaving room max(hint, 260), so the result column gets 260 and its text wraps.
    const int room = std::max(header->sectionSizeHint(last), window_width - around - others);
    G_History->setWordWrap(true);
    header->setStretchLastSection(false);
    header->resizeSection(last, std::min(result_width, room));
    // Stretching is switched back on so that the last column still fills any width left over.
    header->setStretchLastSection(true);
    // Rows are resized after word wrap is on, so wrapped results get the height they need.
    G_History->resizeRowsToContents();
}

// The texts are reapplied on each showing, so a language change made after construction appears.
int TFHistory::Show_For(const QString& conf_path)
{
    Set_Lang();
    Fill(conf_path);
    return exec();
}

TLbButton* Add_History_Button(QWidget* strip, const TText_Table& texts)
{
    TLbButton* button = Look::Add_Strip_Button(strip, QStringLiteral("Btn_History"), QStringLiteral("history"));
    // The texts come from Set_History_Button_Texts, so an owner can redo them on a language change
    // with the same call.
    Set_History_Button_Texts(button, texts);
    return button;
}

void Show_Update_History(QWidget* parent, const TText_Table& texts, const QString& conf_path)
{
    // The window lives on the stack only for the length of its modal run.
    TFHistory history(texts, parent);
    history.Show_For(conf_path);
}

void Set_History_Button_Texts(TLbButton* button, const TText_Table& texts)
{
    button->setText(texts[Report_Text::History_Button]);
    button->setToolTip(texts[Report_Text::History_Button_Hint]);
}
