/*
 * Dialog listing the configuration folders. Each showing reads the folder again and selects the
 * open configuration, or the first one, or shows a hint when there are none. Name_Conf follows the
 * current row and is the answer read after accept. A right click offers the list widget's own
 * actions, plus report actions for the item under the mouse. Signals from the configuration menu
 * keep the remembered open name in step and are passed on to the owner. A change in the list's
 * contents calls Refresh_List. "Update selected" creates the batch update window once and forwards
 * its remembered choices.
 */
#include "shell/UOpenConf.h"

#include "common/Look.h"
#include "common/MessageBox.h"
#include "common/ProductIdentity.h"
#include "common/TextApplier.h"
#include "configurations/ConfigurationFolders.h"
#include "language/ULanguage.h"
#include "language/texts/OpenConfTexts.h"
#include "report/ReportActions.h"
#include "shell/ConfigurationMenu.h"
#include "update/BatchSelection.h"
#include "update/UBatchUpdate.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The size it opens with; the user may resize it.
constexpr int kClientWidth = 377;
constexpr int kClientHeight = 351;
// Around the caption and the list.
constexpr QMargins kBodyMargins(16, 4, 16, 8);
constexpr int kBodySpacing = 4;
// The empty list's hint keeps this distance from the list's edges.
constexpr int kHintInset = 8;

} // namespace

TFOpenConf::TFOpenConf(const TText_Table& texts, const QString& projects_path, QWidget* parent)
    : QDialog(parent)
    , m_texts(texts)
    , m_projects_path(projects_path)
{
    setObjectName(QStringLiteral("FOpenConf"));
    FormCreate();
}

void TFOpenConf::FormCreate()
{
    Look::Apply_Window(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // No outer margins, so the title and button strips reach the window's edges.
    layout->setSpacing(0);

    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    L_SW_Code->setText(Product_Code);
    L_SW_Code->adjustSize();
    layout->addWidget(title.P_Title);

    // The list grows with the window on every side.
    auto* body = new QVBoxLayout;
    body->setContentsMargins(kBodyMargins);
    body->setSpacing(kBodySpacing);
    Label1 = Look::Make_Label(this, QStringLiteral("Label1"));
    body->addWidget(Label1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // Several configurations can be chosen for an update; OK opens the current one.
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Stretch 1 makes the list, not the caption, take any extra height.
    body->addWidget(ListBox1, 1);
    layout->addLayout(body, 1);
    // Keeps Name_Conf equal to the current row as the mouse or arrow keys move it.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Enter on an entry opens it (see eventFilter).
    ListBox1->installEventFilter(this);

    // Child of the viewport, so it lies over the list's empty area. Its geometry is set on each
    // viewport resize in eventFilter.
    L_No_Configuration = Look::Make_Label(ListBox1->viewport(), QStringLiteral("L_No_Configuration"));
    L_No_Configuration->setAlignment(Qt::AlignCenter);
    L_No_Configuration->setWordWrap(true);
    L_No_Configuration->hide();
    ListBox1->viewport()->installEventFilter(this);

    const Look::Ok_Cancel_Strip strip = Look::Make_Ok_Cancel_Strip(this);
    Btn_OK = strip.Btn_OK;
    Btn_Cancel = strip.Btn_Cancel;
    layout->addWidget(strip.P_Button);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);

    Configuration_Menu = new TConfiguration_Menu(m_texts, m_projects_path, this, ListBox1);
    // The menu follows the open configuration's new name itself; the list selects it from now on.
    connect(Configuration_Menu, &TConfiguration_Menu::Open_Configuration_Renamed, this,
            [this](const QString& new_name) {
                m_open_name = new_name;
                emit Open_Configuration_Renamed(new_name);
            });
    connect(Configuration_Menu, &TConfiguration_Menu::Open_Configuration_Deleted, this, [this] {
        m_open_name.clear();
        emit Open_Configuration_Deleted();
    });
    connect(Configuration_Menu, &TConfiguration_Menu::Configurations_Changed, this, &TFOpenConf::Refresh_List);
    connect(Configuration_Menu, &TConfiguration_Menu::Update_Selected_Requested, this, &TFOpenConf::Update_Selected);

    m_report_actions = new Report_Actions(m_texts, this);
    // One context menu: the list's own actions, then the report of the configuration under the
    // mouse (without opening it).
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu lives on the stack. exec blocks until it closes, and the menu is destroyed on
    // return.
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QListWidgetItem* item = ListBox1->itemAt(at);
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PM_Configuration"));
        menu.addActions(ListBox1->actions());
        if (item != nullptr) {
            // The path is built from the item under the mouse, which may differ from the current
            // row.
            const QString conf_path = QDir(m_projects_path).filePath(item->text());
            menu.addSeparator();
            m_report_actions->Add_To_Menu(&menu, conf_path);
        }
        menu.exec(ListBox1->viewport()->mapToGlobal(at));
    });

    // resize rather than a fixed size, so the user can enlarge the window.
    resize(kClientWidth, kClientHeight);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    const TText_Table& texts = m_texts;
    Apply_Texts(this, Open_Conf_Text::Set_Lang_Table, texts);
    // The empty-list hint spans two lines.
    L_No_Configuration->setText(texts[Open_Conf_Text::No_Configuration] + QLatin1Char('\n')
                                + texts[Open_Conf_Text::No_Configuration_L2]);
    Configuration_Menu->Set_Lang();
    // The batch window exists only after a first "Update selected"; before that there is nothing
    // to translate.
    if (m_batch_update != nullptr) {
        m_batch_update->Set_Lang();
    }
}

void TFOpenConf::Set_Open_Name(const QString& name)
{
    m_open_name = name;
    // The menu is told too, so it can report renames or deletes of this configuration.
    Configuration_Menu->Set_Open_Name(name);
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL = Existing_Configurations(m_projects_path);
}

int TFOpenConf::Search_Open_Conf(const QString& snc) const
{
    // Index of snc in SL, or a negative value when it is absent.
    return Search_Configuration(SL, snc);
}

void TFOpenConf::ListBox1Click()
{
    const QListWidgetItem* item = ListBox1->currentItem();
    // With an empty list there is no item, and Name_Conf keeps its old value. FormShow clears it
    // in that case.
    if (item) {
        Name_Conf = item->text();
    }
}

void TFOpenConf::FormShow()
{
    Load_Existing_Configuration();
    {
        // Clearing and refilling would change the current row several times. The signals are
        // blocked, and Name_Conf is set once below.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(SL);
    }
    // With SL = {"A", "B", "C"} and "B" open, row 1 is chosen. With no open name, or one not
    // found, row 0 ("A") is chosen. With SL empty, Name_Conf becomes empty and the hint shows.
    const int found = Search_Open_Conf(m_open_name);
    if (found >= 0) {
        ListBox1->setCurrentRow(found);
        Name_Conf = SL[found];
    } else if (!SL.isEmpty()) {
        ListBox1->setCurrentRow(0);
        Name_Conf = SL[0];
    } else {
        Name_Conf.clear();
    }
    L_No_Configuration->setVisible(SL.isEmpty());
    // The keyboard starts in the list at every showing: arrows choose, Enter opens.
    ListBox1->setFocus();
}

bool TFOpenConf::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Enter is the keypad key. With no current item the key passes on to the list.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ListBox1->currentItem() != nullptr) {
            accept();
            return true;
        }
    }
    if (watched == ListBox1->viewport() && event->type() == QEvent::Resize) {
        // The hint is inset 8 on every side: a 300×200 viewport gives a 284×184 hint at (8, 8).
        L_No_Configuration->setGeometry(
            ListBox1->viewport()->rect().adjusted(kHintInset, kHintInset, -kHintInset, -kHintInset));
    }
    // Events are passed on, so the list still handles its resize and other keys.
    return QDialog::eventFilter(watched, event);
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    FormShow();
    if (!event->spontaneous()) {
        Look::Centre_On_Screen(this);
    }
    QDialog::showEvent(event);
}

void TFOpenConf::Refresh_List(const QString& select)
{
    // FormShow has already selected the open or the first configuration. The loop overrides that
    // only when select is present. setCurrentRow updates Name_Conf through ListBox1Click.
    FormShow();
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (ListBox1->item(row)->text() == select) {
            ListBox1->setCurrentRow(row);
            break;
        }
    }
    ListBox1->setFocus();
}

void TFOpenConf::Set_Update_Context(const Update_Context& context)
{
    m_update_context = context;
}

void TFOpenConf::Update_Selected(const QStringList& names)
{
    // Splits names into Ethernet converters to update and those left out.
    const Batch_Selection selection = Select_Ethernet_Converters(m_projects_path, names);
    const TText_Table& texts = m_texts;
    if (selection.Converters.isEmpty()) {
        // When none qualifies, the message names every one that was left out.
        Message_Box::Error(this, texts[Open_Conf_Text::None_To_Update].arg(Left_Out_List(selection.Left_Out, texts)));
        return;
    }
    if (m_batch_update == nullptr) {
        // Created once and owned by this dialog, so the connection below is made only once.
        m_batch_update = new TFBatch_Update(texts, this);
        connect(m_batch_update, &TFBatch_Update::Choices_Remembered, this, [this](int option, bool read_back) {
            // The local copy is updated so that the next Set_Configurations passes the latest
            // choices.
            m_update_context.Last_Update_Option = option;
            m_update_context.Last_Read_Back = read_back;
            emit Choices_Remembered(option, read_back);
        });
    }
    // A run under way keeps its list; the window is only brought up again.
    if (!m_batch_update->Is_Running()) {
        m_batch_update->Set_Configurations(selection, m_update_context);
    }
    // Modal to this dialog alone, without a nested event loop: the list stays as it was chosen.
    m_batch_update->open();
    // Brings the window to the front when it is already open.
    m_batch_update->activateWindow();
}
