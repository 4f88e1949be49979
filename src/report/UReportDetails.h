#pragma once

#include <QDialog>
#include <QRect>

class QLabel;
class QLineEdit;
class TLbButton;
class TText_Table;

// Asks for the customer, the site, the technician and notes before a report is made, filled
// from the configuration's report-details.json. OK saves them there and accepts, so the caller
// goes on to the report; a failed save keeps the dialog open with the reason. Cancel makes no
// report.
class TFReport_Details : public QDialog
{
    Q_OBJECT

public:
    // texts: the run's table; conf_path: the configuration whose details are asked.
    TFReport_Details(const TText_Table& texts, const QString& conf_path, QWidget* parent = nullptr);

private:
    void Btn_OKClick();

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

    const TText_Table& m_texts;
    QString m_conf_path;
};

namespace Report_Details_Layout {

constexpr int kClientWidth = 440;
constexpr int kRowTop = 80;
constexpr int kRowHeight = 30;
constexpr QRect kLabelGeometry(16, 0, 110, 22);
constexpr QRect kEditGeometry(130, 0, 294, 22);
constexpr QRect kErrorGeometry(16, kRowTop + 4 * kRowHeight, 408, 36);
constexpr int kClientHeight = kRowTop + 4 * kRowHeight + 40 + 40;

} // namespace Report_Details_Layout
