#include "shell/UNew_Project.h"

#include "common/Look.h"
#include "common/MessageBox.h"
#include "common/TextApplier.h"
#include "configurations/ConfigurationFolders.h"
#include "language/ULanguage.h"
#include "language/texts/NewProjectTexts.h"
#include "shell/NameDialogLayout.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QShowEvent>

TFNew_Project::TFNew_Project(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FNew_Project"));
    FormCreate();
}

void TFNew_Project::FormCreate()
{
    using namespace Name_Dialog_Layout;
    Look::Apply_Window(this);
    setFixedSize(Client_Width, Client_Height);

    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    title.P_Title->setGeometry(0, 0, Client_Width, Look::Title_Strip_Height);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    L_SW_Code->setText(App().SW_Code);
    L_SW_Code->adjustSize();

    Label1 = Look::Make_Label(this, QStringLiteral("Label1"));
    Label1->setGeometry(Prompt_Geometry);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(Name_Geometry);
    // Enter in the edit confirms, exactly like the OK button.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);

    QWidget* strip = Look::Make_Button_Strip(this);
    strip->setGeometry(0, Client_Height - Look::Button_Strip_Height, Client_Width, Look::Button_Strip_Height);
    Btn_OK = Look::Add_Strip_Button(strip, QStringLiteral("Btn_OK"), QStringLiteral("ok"));
    Btn_Cancel = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Cancel"), QStringLiteral("cancel"));
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    Apply_Texts(this, New_Project_Text::Set_Lang_Table, Text_Table());
}

void TFNew_Project::FormShow()
{
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::showEvent(QShowEvent* event)
{
    FormShow();
    if (!event->spontaneous()) {
        Look::Centre_On_Screen(this);
    }
    QDialog::showEvent(event);
}

void TFNew_Project::Btn_OKClick()
{
    const QString name = E_New_Proj->text();
    TApplication_State& app = App();
    const New_Configuration_Outcome outcome = Create_Configuration_Folder(app.Projects_Path, name);
    if (outcome != New_Configuration_Outcome::Created) {
        // The name rule says in words what is wrong with the name.
        Message_Box::Error(this, Text_Table()[New_Configuration_Message(outcome)]);
        return;
    }
    Set_Open_Configuration(app, name);
    emit Configuration_Opened();
    accept();
}
