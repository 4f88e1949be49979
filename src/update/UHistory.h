#pragma once

#include "history/UpdateHistory.h"

#include <QDialog>

class QLabel;
class QTableWidget;
class QWidget;
class TLbButton;

// The last updates of one configuration, newest first, in a small window of their own.
class TFHistory : public QDialog
{
    Q_OBJECT

public:
    explicit TFHistory(QWidget* parent = nullptr);

    static constexpr int Shown_Records = 20;

    // Fills the table from conf_path's history and shows the window modally.
    int Show_For(const QString& conf_path);
    void Fill(const QString& conf_path);
    void Set_Lang();

private:
    QTableWidget* G_History = nullptr;
    QLabel* L_History_Skipped = nullptr; // shown only when lines of the file could not be read
    TLbButton* Btn_Close = nullptr;

    void Fit_Columns();
};

// A "History" button at the right of a button strip; its owner connects it to
// Show_Update_History with the configuration open at the time.
TLbButton* Add_History_Button(QWidget* strip);
// Shows the history of the configuration in conf_path, modally over parent.
void Show_Update_History(QWidget* parent, const QString& conf_path);
void Set_History_Button_Texts(TLbButton* button);

// Appends the record to conf_path's history. A history that cannot be written is shown as a
// warning; the update itself has already happened and is not affected.
void Record_Update(QWidget* parent, const QString& conf_path, const Update_Record& record);
