#pragma once

#include "update/UpdateContext.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class TLbButton;
class TConfiguration_Menu;
class TFBatch_Update;
class TText_Table;
class Report_Actions;

// Lists the configurations under the configurations' folder handed in and answers with the
// chosen one.
class TFOpenConf : public QDialog
{
    Q_OBJECT

public:
    // texts: the run's table; projects_path: the folder of the configurations.
    TFOpenConf(const TText_Table& texts, const QString& projects_path, QWidget* parent = nullptr);

    QStringList SL;    // configuration names found, sorted as a person reads them
    QString Name_Conf; // the name the dialog answers with; empty closes the open configuration

    void Set_Lang();
    // The configuration open in the program (empty: none): selected at the next showing.
    void Set_Open_Name(const QString& name);
    // The program folder and the choices of the last update, for "Update selected...".
    void Set_Update_Context(const Update_Context& context);

    // The batch update window, once it has been opened.
    TFBatch_Update* Batch_Update_Window() const { return m_batch_update; }

signals:
    void Open_Configuration_Renamed(const QString& new_name);
    void Open_Configuration_Deleted();
    // The several-converters window's choices, to be remembered for the next update.
    void Choices_Remembered(int option, bool read_back);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load_Existing_Configuration();
    int Search_Open_Conf(const QString& snc) const;
    void ListBox1Click();

    // Reads the list again, then selects select when the list holds it.
    void Refresh_List(const QString& select);

    // Opens the batch update window for the Ethernet configurations among names; the others are
    // named there, and when none is left the technician is told so instead.
    void Update_Selected(const QStringList& names);

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLabel* L_No_Configuration = nullptr; // hint inside the list while it is empty
    TLbButton* Btn_OK = nullptr;
    TLbButton* Btn_Cancel = nullptr;
    // The list's context menu and keys (duplicate, rename, delete, export, import).
    TConfiguration_Menu* Configuration_Menu = nullptr;
    TFBatch_Update* m_batch_update = nullptr; // created on first use
    // The report of a configuration of the list, from its context menu.
    Report_Actions* m_report_actions = nullptr;

    void FormCreate();
    void FormShow();

    const TText_Table& m_texts;
    QString m_projects_path;
    Update_Context m_update_context;
    QString m_open_name;
};
