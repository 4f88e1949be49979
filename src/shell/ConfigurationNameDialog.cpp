#include "shell/ConfigurationNameDialog.h"

#include "common/Look.h"
#include "common/TextApplier.h"
#include "language/ULanguage.h"
#include "language/texts/OpenConfTexts.h"
#include "shell/NameDialogLayout.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"

#include <QLabel>
#include <QLineEdit>

TFConfiguration_Name::TFConfiguration_Name(QWidget* parent, const QString& caption, const QString& label,
                                           const QString& name, Action action)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_action(std::move(action))
{
    using namespace Name_Dialog_Layout;
    setObjectName(QStringLiteral("FConfiguration_Name"));
    Look::Apply_Window(this);
    setFixedSize(Client_Width, Client_Height);
    setWindowTitle(caption);

    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    title.P_Title->setGeometry(0, 0, Client_Width, Look::Title_Strip_Height);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    L_SW_Code->setText(App().SW_Code);
    L_SW_Code->adjustSize();
    L_SW_Desc->setText(caption);
    L_SW_Desc->adjustSize();

    Label1 = Look::Make_Label(this, QStringLiteral("Label1"));
    Label1->setGeometry(Prompt_Geometry);
    Label1->setText(label);
    E_Name = new QLineEdit(this);
    E_Name->setObjectName(QStringLiteral("E_Name"));
    E_Name->setGeometry(Name_Geometry);
    E_Name->setText(name);
    E_Name->selectAll();
    connect(E_Name, &QLineEdit::returnPressed, this, &TFConfiguration_Name::Btn_OKClick);

    QWidget* strip = Look::Make_Button_Strip(this);
    strip->setGeometry(0, Client_Height - Look::Button_Strip_Height, Client_Width, Look::Button_Strip_Height);
    Btn_OK = Look::Add_Strip_Button(strip, QStringLiteral("Btn_OK"), QStringLiteral("ok"));
    Btn_Cancel = Look::Add_Strip_Button(strip, QStringLiteral("Btn_Cancel"), QStringLiteral("cancel"));
    Apply_Texts(this, Open_Conf_Text::Name_Dialog_Set_Lang_Table, Text_Table());
    connect(Btn_OK, &QPushButton::clicked, this, &TFConfiguration_Name::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    E_Name->setFocus();
}

void TFConfiguration_Name::Btn_OKClick()
{
    if (m_action(E_Name->text())) {
        accept();
    }
}

void TFConfiguration_Name::Set_Note(const QString& note)
{
    using namespace Name_Dialog_Layout;
    if (L_Note == nullptr) {
        L_Note = Look::Make_Label(this, QStringLiteral("L_Note"), 11, true);
        L_Note->setWordWrap(true);
    }
    L_Note->setText(note);
    const int height = L_Note->heightForWidth(Prompt_Geometry.width());
    const int shift = height + Note_Gap;
    L_Note->setGeometry(Prompt_Geometry.left(), Prompt_Geometry.top(), Prompt_Geometry.width(), height);
    L_Note->show();
    // The prompt, the field and the button strip move down by the note's height.
    Label1->move(Prompt_Geometry.topLeft() + QPoint(0, shift));
    E_Name->move(Name_Geometry.topLeft() + QPoint(0, shift));
    setFixedSize(Client_Width, Client_Height + shift);
    if (auto* strip = findChild<QWidget*>(QStringLiteral("P_Button"))) {
        strip->move(0, Client_Height + shift - Look::Button_Strip_Height);
    }
}
