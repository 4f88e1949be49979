/*
 * Builds a fixed-size dialog that asks for one name. It has a title strip, a prompt, a name field
 * and an OK/Cancel strip, made by the Look helpers and placed from Name_Dialog_Layout. OK and
 * Return both go to Btn_OKClick, which hands the text to the caller's action and closes only when
 * the action returns true. Set_Note inserts a wrapped label above the prompt and moves the rest
 * down.
 */
#include "shell/ConfigurationNameDialog.h"

#include "common/Look.h"
#include "common/ProductIdentity.h"
#include "common/TextApplier.h"
#include "language/ULanguage.h"
#include "language/texts/OpenConfTexts.h"
#include "shell/NameDialogLayout.h"

#include <QLabel>
#include <QLineEdit>

TFConfiguration_Name::TFConfiguration_Name(const TText_Table& texts, QWidget* parent, const QString& caption,
                                           const QString& label, const QString& name, Action action)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_action(std::move(action))
{
    using namespace Name_Dialog_Layout;
    setObjectName(QStringLiteral("FConfiguration_Name"));
    Look::Apply_Window(this);
    // The size is fixed here; Set_Note is the only place that enlarges it.
    setFixedSize(kClientWidth, kClientHeight);
    setWindowTitle(caption);

    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    title.P_Title->setGeometry(0, 0, kClientWidth, Look::Title_Strip_Height);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    L_SW_Code->setText(Product_Code);
    L_SW_Code->adjustSize();
    L_SW_Desc->setText(caption);
    L_SW_Desc->adjustSize();

    Label1 = Look::Make_Label(this, QStringLiteral("Label1"));
    Label1->setGeometry(kPromptGeometry);
    Label1->setText(label);
    E_Name = new QLineEdit(this);
    E_Name->setObjectName(QStringLiteral("E_Name"));
    E_Name->setGeometry(kNameGeometry);
    E_Name->setText(name);
    // The suggested name is selected, so typing replaces it whole.
    E_Name->selectAll();
    // Return runs the same check as OK.
    connect(E_Name, &QLineEdit::returnPressed, this, &TFConfiguration_Name::Btn_OKClick);

    const Look::Ok_Cancel_Strip strip = Look::Make_Ok_Cancel_Strip(this);
    strip.P_Button->setGeometry(0, kClientHeight - Look::Button_Strip_Height, kClientWidth, Look::Button_Strip_Height);
    Btn_OK = strip.Btn_OK;
    Btn_Cancel = strip.Btn_Cancel;
    // Applied after the strip exists, so the button captions are set too.
    Apply_Texts(this, Open_Conf_Text::Name_Dialog_Set_Lang_Table, texts);
    connect(Btn_OK, &QPushButton::clicked, this, &TFConfiguration_Name::Btn_OKClick);
    E_Name->setFocus();
}

void TFConfiguration_Name::Btn_OKClick()
{
    // When the action refuses, the dialog stays open with the typed text.
    if (m_action(E_Name->text())) {
        accept();
    }
}

void TFConfiguration_Name::Set_Note(const QString& note)
{
    using namespace Name_Dialog_Layout;
    // The label is made once; later calls reuse it and only replace its text.
    if (L_Note == nullptr) {
        L_Note = Look::Make_Label(this, QStringLiteral("L_Note"), 11, true);
        L_Note->setWordWrap(true);
    }
    L_Note->setText(note);
    // The height comes from the prompt's width. For example, a height of 30 gives a shift of 36, a
    // dialog of 331 by 198, and the strip's top at 198 minus Button_Strip_Height.
    const int height = L_Note->heightForWidth(kPromptGeometry.width());
    const int shift = height + kNoteGap;
    // The note takes the prompt's original place.
    L_Note->setGeometry(kPromptGeometry.left(), kPromptGeometry.top(), kPromptGeometry.width(), height);
    L_Note->show();
    // The prompt, the field and the button strip move down by the note's height.
    Label1->move(kPromptGeometry.topLeft() + QPoint(0, shift));
    E_Name->move(kNameGeometry.topLeft() + QPoint(0, shift));
    setFixedSize(kClientWidth, kClientHeight + shift);
    // The strip is found by object name; if no child has that name, it stays where it is.
    if (auto* strip = findChild<QWidget*>(QStringLiteral("P_Button"))) {
        strip->move(0, kClientHeight + shift - Look::Button_Strip_Height);
    }
}
