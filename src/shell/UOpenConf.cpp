#include "shell/UOpenConf.h"

#include "common/Look.h"
#include "common/MessageBox.h"
#include "common/TextApplier.h"
#include "configurations/ConfigurationFolders.h"
#include "language/ULanguage.h"
#include "language/texts/OpenConfTexts.h"
#include "report/ReportActions.h"
#include "shell/ConfigurationMenu.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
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

TFOpenConf::TFOpenConf(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FOpenConf"));
    FormCreate();
}

void TFOpenConf::FormCreate()
{
    Look::Apply_Window(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    L_SW_Code->setText(App().SW_Code);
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
    body->addWidget(ListBox1, 1);
    layout->addLayout(body, 1);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // Enter on an entry opens it (see eventFilter).
    ListBox1->installEventFilter(this);

    L_No_Configuration = Look::Make_Label(ListBox1->viewport(), QStringLiteral("L_No_Configuration"));
    L_No_Configuration->setAlignment(Qt::AlignCenter);
    L_No_Configuration->setWordWrap(true);
    L_No_Configuration->hide();
    ListBox1->viewport()->installEventFilter(this);

    QWidget* strip = Look::Make_Button_Strip(this);
    Btn_OK = Look::Add_Strip_Button(strip, QStringLiteral("Btn_OK"), QStringLiteral("ok"));
    Btn_Cancel = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Cancel"), QStringLiteral("cancel"));
    layout->addWidget(strip);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Configuration_Menu = new TConfiguration_Menu(this, ListBox1);
    connect(Configuration_Menu, &TConfiguration_Menu::Open_Configuration_Renamed, this,
            &TFOpenConf::Open_Configuration_Renamed);
    connect(Configuration_Menu, &TConfiguration_Menu::Open_Configuration_Deleted, this,
            &TFOpenConf::Open_Configuration_Deleted);
    connect(Configuration_Menu, &TConfiguration_Menu::Configurations_Changed, this, &TFOpenConf::Refresh_List);
    connect(Configuration_Menu, &TConfiguration_Menu::Update_Selected_Requested, this, &TFOpenConf::Update_Selected);

    // One context menu: the list's own actions, then the report of the configuration under the
    // mouse (without opening it).
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QListWidgetItem* item = ListBox1->itemAt(at);
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PM_Configuration"));
        menu.addActions(ListBox1->actions());
        if (item != nullptr) {
            const QString conf_path = QDir(App().Projects_Path).filePath(item->text());
            menu.addSeparator();
            Report_Actions::Add_To_Menu(&menu, this, conf_path);
        }
        menu.exec(ListBox1->viewport()->mapToGlobal(at));
    });

    resize(kClientWidth, kClientHeight);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    const TText_Table& texts = Text_Table();
    Apply_Texts(this, Open_Conf_Text::Set_Lang_Table, texts);
    L_No_Configuration->setText(texts[Open_Conf_Text::No_Configuration] + QLatin1Char('\n')
                                + texts[Open_Conf_Text::No_Configuration_L2]);
    Configuration_Menu->Set_Lang();
    if (m_batch_update != nullptr) {
        m_batch_update->Set_Lang();
    }
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL = Existing_Configurations(App().Projects_Path);
}

int TFOpenConf::Search_Open_Conf(const QString& snc) const
{
    return Search_Configuration(SL, snc);
}

void TFOpenConf::ListBox1Click()
{
    const QListWidgetItem* item = ListBox1->currentItem();
    if (item) {
        Name_Conf = item->text();
    }
}

void TFOpenConf::FormShow()
{
    Load_Existing_Configuration();
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(SL);
    }
    const int found = Search_Open_Conf(Open_Configuration_Name(App()));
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
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ListBox1->currentItem() != nullptr) {
            accept();
            return true;
        }
    }
    if (watched == ListBox1->viewport() && event->type() == QEvent::Resize) {
        L_No_Configuration->setGeometry(
            ListBox1->viewport()->rect().adjusted(kHintInset, kHintInset, -kHintInset, -kHintInset));
    }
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
    FormShow();
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (ListBox1->item(row)->text() == select) {
            ListBox1->setCurrentRow(row);
            break;
        }
    }
    ListBox1->setFocus();
}

void TFOpenConf::Update_Selected(const QStringList& names)
{
    const Batch_Selection selection = Select_Ethernet_Converters(App().Projects_Path, names);
    const TText_Table& texts = Text_Table();
    if (selection.Converters.isEmpty()) {
        Message_Box::Error(this, texts[Open_Conf_Text::None_To_Update].arg(Left_Out_List(selection.Left_Out, texts)));
        return;
    }
    if (m_batch_update == nullptr) {
        m_batch_update = new TFBatch_Update(texts, this);
        connect(m_batch_update, &TFBatch_Update::Choices_Remembered, this, [](int option, bool read_back) {
            App().Last_Update_Option = option;
            App().Last_Read_Back = read_back;
        });
    }
    // A run under way keeps its list; the window is only brought up again.
    if (!m_batch_update->Is_Running()) {
        const TApplication_State& app = App();
        Update_Context context;
        context.Prog_Path = app.Prog_Path;
        context.Master_Path = app.Master_Path;
        context.Last_Update_Option = app.Last_Update_Option;
        context.Last_Read_Back = app.Last_Read_Back;
        m_batch_update->Set_Configurations(selection, context);
    }
    // Modal to this dialog alone, without a nested event loop: the list stays as it was chosen.
    m_batch_update->open();
    m_batch_update->activateWindow();
}
