#pragma once

#include "update/BatchSelection.h"
#include "update/BatchUpdate.h"
#include "update/EchoTest.h"
#include "update/UpdateContext.h"
#include "update/UpdaterRun.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;
class QVBoxLayout;
class TLbButton;
class TText_Table;

// Updates the converters chosen in the open dialog one after another over Ethernet: a row per
// converter with its address, echo test, the updater's outcome and, when asked for, the device
// check after a successful update. Stop takes effect between converters; the window cannot be
// closed while a converter is being updated.
class TFBatch_Update : public QDialog
{
    Q_OBJECT

public:
    explicit TFBatch_Update(const TText_Table& texts, QWidget* parent = nullptr);
    ~TFBatch_Update() override;

    // The converters to update and those left out, named above the list, and the program folder
    // and remembered choices the run starts from.
    void Set_Configurations(const Batch_Selection& selection, const Update_Context& context);
    void Set_Lang();

    // The echo client and the clock of the echo tests (the real ICMP client and clock by default).
    void Set_Echo_Test(std::unique_ptr<Echo_Client> client, std::unique_ptr<Ping_Clock> clock);
    // Runs the updaters; tests shorten its wait limit.
    Updater_Run& Updater() { return *m_updater; }
    bool Is_Running() const { return m_batch != nullptr && m_batch->Is_Running(); }
    // The device check asks this TCP port instead of the configuration's Modbus port (tests point
    // it at a stand-in converter).
    void Set_Check_Tcp_Port(int port);

signals:
    // The update option and read-back of a run that started; the next update offers them.
    void Choices_Remembered(int option, bool read_back);

public slots:
    // Refused while a run is under way, so Escape cannot leave it unattended.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Btn_Batch_StartClick();
    void Btn_Batch_StopClick();

    const TText_Table& m_texts;
    Update_Context m_context;
    std::optional<int> m_check_tcp_port;

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QLabel* L_Batch_Left_Out = nullptr;
    QTableWidget* G_Batch = nullptr;
    QLabel* L_Update_Option = nullptr;
    QComboBox* CB_Update_Options = nullptr;
    QCheckBox* CB_Update_Option_Read_Back = nullptr;
    QCheckBox* CB_Batch_Check = nullptr;
    QLabel* L_Batch_Summary = nullptr;
    TLbButton* Btn_Batch_Start = nullptr;
    TLbButton* Btn_Batch_Stop = nullptr;
    TLbButton* Btn_Batch_Close = nullptr;

    // The builders, from top to bottom.
    void Create_Controls();
    void Create_Batch_Table(QVBoxLayout* body);
    void Create_Option_Row(QVBoxLayout* body);
    void Create_Button_Strip(QVBoxLayout* column);
    void Show_Left_Out();
    void Show_Row(int row, const Batch_Row& shown);
    void Row_Changed(int row);
    void Batch_Finished();
    void Show_Running(bool running);

    Batch_Selection m_selection;
    std::unique_ptr<Echo_Client> m_echo_client;
    std::unique_ptr<Ping_Clock> m_clock;
    std::unique_ptr<Echo_Test> m_echo_test;
    Updater_Run* m_updater = nullptr;
    std::unique_ptr<Batch_Update> m_batch;
};
