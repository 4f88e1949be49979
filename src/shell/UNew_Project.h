#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class TLbButton;
class TText_Table;

// Asks for the name of a new configuration and creates its folder under the configurations'
// folder handed in.
class TFNew_Project : public QDialog
{
    Q_OBJECT

public:
    TFNew_Project(const TText_Table& texts, const QString& projects_path, QWidget* parent = nullptr);

    void Set_Lang();

signals:
    // OK created the folder of the configuration called name; the owner opens it.
    void Configuration_Created(const QString& name);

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
    void Btn_OKClick();

    const TText_Table& m_texts;
    QString m_projects_path;
};
