/*
 * Dialog that asks for a new configuration's name and creates its folder under the given
 * configurations folder. Controls are built once in the constructor. Each showing clears the name
 * and puts focus on it. OK, or Enter in the edit, tries to create the folder. If that fails, an
 * error in the current language is shown and the dialog stays open. If it succeeds,
 * Configuration_Created is emitted and the dialog accepts.
 */
#include "shell/UNew_Project.h"

#include "common/Look.h"
#include "common/MessageBox.h"
#include "common/ProductIdentity.h"
#include "common/TextApplier.h"
#include "configurations/ConfigurationFolders.h"
#include "language/ULanguage.h"
#include "language/texts/NewProjectTexts.h"
#include "shell/NameDialogLayout.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QShowEvent>

TFNew_Project::TFNew_Project(const TText_Table& texts, const QString& projects_path, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_texts(texts)
    , m_projects_path(projects_path)
{
    setObjectName(QStringLiteral("FNew_Project"));
    FormCreate();
}

void TFNew_Project::FormCreate()
{
    using namespace Name_Dialog_Layout;
    Look::Apply_Window(this);
    // Fixed size: the prompt, edit and strips are placed at absolute positions.
    setFixedSize(kClientWidth, kClientHeight);

    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    title.P_Title->setGeometry(0, 0, kClientWidth, Look::Title_Strip_Height);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    L_SW_Code->setText(Product_Code);
    L_SW_Code->adjustSize();

    Label1 = Look::Make_Label(this, QStringLiteral("Label1"));
    Label1->setGeometry(kPromptGeometry);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setGeometry(kNameGeometry);
    // Enter in the edit confirms, exactly like the OK button.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);

    const Look::Ok_Cancel_Strip strip = Look::Make_Ok_Cancel_Strip(this);
    // The button strip fills the bottom edge, across the full width.
    strip.P_Button->setGeometry(0, kClientHeight - Look::Button_Strip_Height, kClientWidth, Look::Button_Strip_Height);
    Btn_OK = strip.Btn_OK;
    Btn_Cancel = strip.Btn_Cancel;
    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);

    // Texts are applied at creation, so the first showing is already translated.
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    Apply_Texts(this, New_Project_Text::Set_Lang_Table, m_texts);
}

void TFNew_Project::FormShow()
{
    // A name typed at an earlier showing is not offered again.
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
    const New_Configuration_Outcome outcome = Create_Configuration_Folder(m_projects_path, name);
    if (outcome != New_Configuration_Outcome::Created) {
        // The name rule says in words what is wrong with the name.
        Message_Box::Error(this, m_texts[New_Configuration_Message(outcome)]);
        return;
    }
    // Emitted before accept, so the owner's connected handler runs, same thread, while exec has
    // not yet returned.
    emit Configuration_Created(name);
    accept();
}
