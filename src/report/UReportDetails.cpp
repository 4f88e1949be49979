/*
 * Builds the details dialog by hand: a title strip, four label and edit rows filled from the
 * configuration's file, an error line and an OK/Cancel strip. The constructor reads the file once.
 * OK, or Return in any edit, writes all four fields back and accepts only when the write succeeds.
 */
#include "report/UReportDetails.h"

#include "common/Look.h"
#include "common/ProductIdentity.h"
#include "common/TextApplier.h"
#include "language/ULanguage.h"
#include "language/texts/ReportTexts.h"
#include "report/ReportDetails.h"

#include <QLabel>
#include <QLineEdit>

TFReport_Details::TFReport_Details(const TText_Table& texts, const QString& conf_path, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_texts(texts)
    , m_conf_path(conf_path)
{
    using namespace Report_Details_Layout;
    setObjectName(QStringLiteral("FReport_Details"));
    Look::Apply_Window(this);
    setFixedSize(kClientWidth, kClientHeight);

    const QString caption = texts[Report_Text::Details_Title];
    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    title.P_Title->setGeometry(0, 0, kClientWidth, Look::Title_Strip_Height);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    L_SW_Code->setText(Product_Code);
    L_SW_Code->adjustSize();
    L_SW_Desc->setText(caption);
    L_SW_Desc->adjustSize();

    const Report_Details_Read read = Read_Report_Details(conf_path);
    // Each row names the dialog member to fill by its address, so one loop creates and places all
    // four label and edit pairs.
    const struct
    {
        QLabel** label;
        const char* label_name;
        QLineEdit** edit;
        const char* edit_name;
        QString value;
    } rows[] = {
        {&L_Customer, "L_Customer", &E_Customer, "E_Customer", read.details.Customer},
        {&L_Site, "L_Site", &E_Site, "E_Site", read.details.Site},
        {&L_Technician, "L_Technician", &E_Technician, "E_Technician", read.details.Technician},
        {&L_Notes, "L_Notes", &E_Notes, "E_Notes", read.details.Notes},
    };
    // Rows step down by kRowHeight from kRowTop, with tops at 80, 110, 140 and 170, so the error
    // line at 80 + 4 × 30 = 200 sits right below the last.
    int top = kRowTop;
    for (const auto& row : rows) {
        *row.label = Look::Make_Label(this, QString::fromLatin1(row.label_name));
        (*row.label)->setGeometry(kLabelGeometry.translated(0, top));
        *row.edit = new QLineEdit(this);
        (*row.edit)->setObjectName(QString::fromLatin1(row.edit_name));
        (*row.edit)->setGeometry(kEditGeometry.translated(0, top));
        (*row.edit)->setMaxLength(Report_Details_Field_Max);
        (*row.edit)->setText(row.value);
        connect(*row.edit, &QLineEdit::returnPressed, this, &TFReport_Details::Btn_OKClick);
        top += kRowHeight;
    }
    L_Details_Error = Look::Make_Label(this, QStringLiteral("L_Details_Error"));
    L_Details_Error->setGeometry(kErrorGeometry);
    L_Details_Error->setWordWrap(true);
    L_Details_Error->setStyleSheet(QStringLiteral("color: #b00000;"));
    // A damaged file still opens the dialog, with empty fields and the reason shown; OK then
    // replaces the file.
    if (!read.read.ok()) {
        L_Details_Error->setText(texts[Report_Text::Details_Not_Read] + read.read.error());
    }

    const Look::Ok_Cancel_Strip strip = Look::Make_Ok_Cancel_Strip(this);
    // The strip fills the bottom Button_Strip_Height of the client area, which is 80 + 120 + 40 +
    // 40 = 280 high.
    strip.P_Button->setGeometry(0, kClientHeight - Look::Button_Strip_Height, kClientWidth, Look::Button_Strip_Height);
    Btn_OK = strip.Btn_OK;
    Btn_Cancel = strip.Btn_Cancel;
    Apply_Texts(this, Report_Text::Details_Set_Lang_Table, texts);
    connect(Btn_OK, &QPushButton::clicked, this, &TFReport_Details::Btn_OKClick);
    E_Customer->setFocus();
}

void TFReport_Details::Btn_OKClick()
{
    // The order in the braces follows the declaration of Report_Details: Customer, Site,
    // Technician, Notes.
    const Report_Details details{E_Customer->text(), E_Site->text(), E_Technician->text(), E_Notes->text()};
    const Result saved = Write_Report_Details(m_conf_path, details);
    if (!saved.ok()) {
        // The dialog stays open with its fields as typed, so the user may try again or cancel.
        L_Details_Error->setText(m_texts[Report_Text::Details_Not_Saved] + saved.error());
        return;
    }
    accept();
}
