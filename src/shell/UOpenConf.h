#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class TLbButton;
class TConfiguration_Menu;
class TFBatch_Update;

// Lists the configurations under PROJECTS and answers with the chosen one.
class TFOpenConf : public QDialog
{
    Q_OBJECT

public:
    explicit TFOpenConf(QWidget* parent = nullptr);

    QStringList SL;    // configuration names found, sorted as a person reads them
    QString Name_Conf; // the name the dialog answers with; empty closes the open configuration

    void Set_Lang();
    void Load_Existing_Configuration();
    int Search_Open_Conf(const QString& snc) const;
    void ListBox1Click();

    // Reads the list again, then selects select when the list holds it.
    void Refresh_List(const QString& select);

    // Opens the batch update window for the Ethernet configurations among names; the others are
    // named there, and when none is left the technician is told so instead.
    void Update_Selected(const QStringList& names);
    // The batch update window, once it has been opened.
    TFBatch_Update* Batch_Update_Window() const { return m_batch_update; }

signals:
    void Open_Configuration_Renamed(const QString& new_name);
    void Open_Configuration_Deleted();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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

    void FormCreate();
    void FormShow();
};
