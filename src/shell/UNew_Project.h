#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class TLbButton;

// Asks for the name of a new configuration and creates its folder.
class TFNew_Project : public QDialog
{
    Q_OBJECT

public:
    explicit TFNew_Project(QWidget* parent = nullptr);

    void Set_Lang();
    void Btn_OKClick();

signals:
    // OK created the folder and opened the new configuration in the application state.
    void Configuration_Opened();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_New_Proj = nullptr;
    TLbButton* Btn_OK = nullptr;
    TLbButton* Btn_Cancel = nullptr;

    void FormCreate();
    void FormShow();
};
