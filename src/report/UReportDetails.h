#pragma once

#include <QDialog>
#include <QRect>

class QLabel;
class QLineEdit;
class TLbButton;

// Asks for the customer, the site, the technician and notes before a report is made, filled
// from the configuration's report-details.json. OK saves them there and accepts, so the caller
// goes on to the report; a failed save keeps the dialog open with the reason. Cancel makes no
// report.
class TFReport_Details : public QDialog
{
    Q_OBJECT

public:
    TFReport_Details(QWidget* parent, const QString& conf_path);

    void Btn_OKClick();

private:
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* L_Customer = nullptr;
    QLabel* L_Site = nullptr;
    QLabel* L_Technician = nullptr;
    QLabel* L_Notes = nullptr;
    QLineEdit* E_Customer = nullptr;
    QLineEdit* E_Site = nullptr;
    QLineEdit* E_Technician = nullptr;
    QLineEdit* E_Notes = nullptr;
    QLabel* L_Details_Error = nullptr; // a damaged file or a failed save
    TLbButton* Btn_OK = nullptr;
    TLbButton* Btn_Cancel = nullptr;

    QString m_conf_path;
};

namespace Report_Details_Layout {

constexpr int Client_Width = 440;
constexpr int Row_Top = 80;
constexpr int Row_Height = 30;
constexpr QRect Label_Geometry(16, 0, 110, 22);
constexpr QRect Edit_Geometry(130, 0, 294, 22);
constexpr QRect Error_Geometry(16, Row_Top + 4 * Row_Height, 408, 36);
constexpr int Client_Height = Row_Top + 4 * Row_Height + 40 + 40;

} // namespace Report_Details_Layout
