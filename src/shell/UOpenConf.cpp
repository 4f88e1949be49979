#include "shell/UOpenConf.h"

#include "common/Look.h"
#include "language/ULanguage.h"
#include "report/ReportActions.h"
#include "shell/ConfigurationFolders.h"
#include "shell/UComon.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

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
    body->setContentsMargins(16, 4, 16, 8);
    body->setSpacing(4);
    Label1 = Look::Make_Label(this, QStringLiteral("Label1"));
    body->addWidget(Label1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    body->addWidget(ListBox1, 1);
    layout->addLayout(body, 1);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // The report of the configuration under the mouse, without opening it.
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QListWidgetItem* item = ListBox1->itemAt(at);
        if (item == nullptr) {
            return;
        }
        const QString conf_path = QDir(App().Projects_Path).filePath(item->text());
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PM_Configuration"));
        Report_Actions::Add_To_Menu(&menu, this, [conf_path] { return conf_path; });
        menu.exec(ListBox1->viewport()->mapToGlobal(at));
    });

    QWidget* strip = Look::Make_Button_Strip(this);
    Btn_OK = Look::Add_Strip_Button(strip, QStringLiteral("Btn_OK"), QStringLiteral("ok"));
    Btn_Cancel = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Cancel"), QStringLiteral("cancel"));
    layout->addWidget(strip);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(377, 351);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    const TText_Table& texts = Text_Table();
    setWindowTitle(texts[200]);
    L_SW_Desc->setText(texts[201]);
    L_SW_Desc->adjustSize();
    Label1->setText(texts[202]);
    Btn_OK->setText(texts[203]);
    Btn_Cancel->setText(texts[204]);
    ListBox1->setToolTip(texts[205]);
    Btn_OK->setToolTip(texts[206]);
    Btn_Cancel->setToolTip(texts[207]);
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
}

void TFOpenConf::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}
