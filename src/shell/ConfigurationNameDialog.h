#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class TLbButton;
class TText_Table;

// Asks for a configuration name. OK hands the typed name to the caller's action, which shows its
// own messages and answers whether the dialog may close; so a refused name leaves the dialog open
// with the name, as the new-configuration dialog does.
class TFConfiguration_Name : public QDialog
{
    Q_OBJECT

public:
    using Action = std::function<bool(const QString& name)>;

    // texts: the run's table, for the buttons' captions.
    TFConfiguration_Name(const TText_Table& texts, QWidget* parent, const QString& caption, const QString& label,
                         const QString& name, Action action);

    // A line above the prompt that says why a name is asked for; the dialog grows to hold it.
    void Set_Note(const QString& note);

private:
    void Btn_OKClick();

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* L_Note = nullptr;
    QLineEdit* E_Name = nullptr;
    TLbButton* Btn_OK = nullptr;
    TLbButton* Btn_Cancel = nullptr;

    Action m_action;
};
