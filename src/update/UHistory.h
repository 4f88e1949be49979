#pragma once

#include "history/UpdateHistory.h"

#include <QDialog>

class QLabel;
class QTableWidget;
class QWidget;
class TLbButton;
class TText_Table;

// The last updates of one configuration, newest first, in a small window of their own.
class TFHistory : public QDialog
{
    Q_OBJECT

public:
    explicit TFHistory(const TText_Table& texts, QWidget* parent = nullptr);

    static constexpr int kShownRecords = 20;

    // Fills the table from conf_path's history and shows the window modally.
    int Show_For(const QString& conf_path);
    void Fill(const QString& conf_path);
    void Set_Lang();

private:
    const TText_Table& m_texts;
    QTableWidget* G_History = nullptr;
    QLabel* L_History_Skipped = nullptr; // shown only when lines of the file could not be read
    TLbButton* Btn_Close = nullptr;

    void Fit_Columns();
};

// A "History" button at the right of a button strip; its owner connects it to
// Show_Update_History with the configuration open at the time.
TLbButton* Add_History_Button(QWidget* strip, const TText_Table& texts);
// Shows the history of the configuration in conf_path, modally over parent.
void Show_Update_History(QWidget* parent, const TText_Table& texts, const QString& conf_path);
void Set_History_Button_Texts(TLbButton* button, const TText_Table& texts);
