#pragma once

#include "check/DeviceCheck.h"
#include "common/Result.h"
#include "common/WorkLock.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableWidget;
class TLbButton;
class TText_Table;

// The device check of one configuration: a window of its own, not modal, so the rest of the
// program stays usable while it runs. It asks every device of the two ID lists for a few
// registers through the converter and shows, row by row, who answered.
class TFDevice_Check : public QWidget
{
    Q_OBJECT

public:
    // texts: the run's table, read again by Set_Lang after a change of language.
    explicit TFDevice_Check(const TText_Table& texts, QWidget* parent = nullptr);
    ~TFDevice_Check() override;

    // Fills the controls from the configuration's ParGen.xml (its defaults without one); a
    // failure says why the file cannot be read.
    Result Load_Configuration(const QString& conf_path);

    void Set_Lang();

    bool Is_Running() const { return m_check != nullptr && m_check->Is_Running(); }
    const QString& Conf_Path() const { return m_conf_path; }
    // The check that ended last in this window, as it was saved.
    const std::optional<Device_Check_Record>& Last_Record() const { return m_last_record; }

    // Where the result is saved; a file dialog by default, replaced in tests. Empty: cancelled.
    std::function<QString(QWidget* parent, const QString& suggested)> Ask_Save_Path;
    // The serial ports offered (Get_COM_Ports by default).
    std::function<QStringList()> Get_COM_Ports_Function;

signals:
    void Check_Finished();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Btn_Check_StartClick();
    void Btn_Check_StopClick();
    void Btn_Check_CopyClick();
    void Btn_Check_SaveClick();

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* L_Check_Way = nullptr;
    QComboBox* CB_Check_Way = nullptr;
    QLabel* L_Check_Host = nullptr;
    QLineEdit* E_Check_Host = nullptr;
    QLabel* L_Check_TCP_Port = nullptr;
    QLineEdit* E_Check_TCP_Port = nullptr;
    QLabel* L_Check_Serial_Port = nullptr;
    QComboBox* CB_Check_Serial_Port = nullptr;
    QLabel* L_Check_Line = nullptr;
    QLabel* L_Check_Function = nullptr;
    QComboBox* CB_Check_Function = nullptr;
    QLabel* L_Check_Address = nullptr;
    QLineEdit* E_Check_Address = nullptr;
    QLabel* L_Check_Count = nullptr;
    QLineEdit* E_Check_Count = nullptr;
    QLabel* L_Check_Timeout = nullptr;
    QLineEdit* E_Check_Timeout = nullptr;
    QTableWidget* G_Check_Results = nullptr;
    QProgressBar* PB_Check = nullptr;
    QLabel* L_Check_Summary = nullptr;
    TLbButton* Btn_Check_Start = nullptr;
    TLbButton* Btn_Check_Stop = nullptr;
    TLbButton* Btn_Check_Copy = nullptr;
    TLbButton* Btn_Check_Save = nullptr;
    TLbButton* Btn_Check_Close = nullptr;

    void Create_Controls();
    QWidget* Create_Settings_Panel();
    QWidget* Create_Results_Panel();
    QWidget* Create_Button_Strip();
    void Show_Way();
    // False when a setting cannot be used; with tell, the user is told which and it gets the focus.
    bool Read_Settings(Check_Settings& settings, bool tell);
    void Show_Summary();
    void Show_Row(int row);
    void On_Progress(int done, int total);
    void On_Finished();
    void Show_Running(bool running);
    QList<Check_Row> Shown_Rows() const;

    QString m_conf_path;
    std::optional<Device_Check_Record> m_last_record;
    TParGen_Values m_values;
    QPointer<Device_Check> m_check;
    std::unique_ptr<Work_Lock> m_work_hold; // of the configuration, while its check runs
    QList<Check_Row> m_last_rows;           // of the last finished run
    bool m_last_stopped = false;
    const TText_Table& m_texts;
};
