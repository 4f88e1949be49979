#pragma once

#include "check/DeviceCheck.h"
#include "common/WorkLock.h"
#include "history/UpdateHistory.h"
#include "language/ULanguage.h"
#include "update/BatchSelection.h"
#include "update/UpdateSequence.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

// Several converters updated one after another over Ethernet, each on the same Update_Sequence
// that the update dialog runs: its images built first as Step 3 builds them, then the echo test,
// the updater and the record in its history; optionally the device check after a successful
// update. Stop takes effect between converters, so a running updater is never cut off. Reports by
// signals and shows nothing.

struct Batch_Order
{
    QList<Batch_Converter> Converters;
    QString Prog_Path;
    QString Master_Path;
    int Option = 0;
    bool Read_Back = false;
    bool Check_Devices = false;
    std::optional<int> Check_Tcp_Port; // instead of the Modbus port of the configuration
};

enum class Batch_Stage
{
    Waiting,
    Building,      // the images
    Echo_Test,     // Seconds of Limit_Seconds
    Updater,       // Seconds of Limit_Seconds
    Checking,      // the device check after the update
    Done,          // Record holds the outcome
    Images_Failed, // Error says why; nothing was sent
    Not_Reached,   // stopped before this converter
};

enum class Batch_Check
{
    Not_Made,
    Running,
    Done,         // Check_Rows, Check_Stopped
    No_Devices,   // the ID lists are empty
    Not_Possible, // Error says why (ParGen.xml unreadable)
};

struct Batch_Row
{
    Batch_Converter Converter;
    Batch_Stage Stage = Batch_Stage::Waiting;
    int Seconds = 0;
    int Limit_Seconds = 0;
    QString Error;
    Update_Record Record;  // from Done on
    QString History_Error; // the history line could not be written
    Batch_Check Check = Batch_Check::Not_Made;
    QList<Check_Row> Check_Rows;
    bool Check_Stopped = false;
};

struct Batch_Summary
{
    int Updated = 0;
    int Total = 0;
    int Not_Reached = 0;
};
Batch_Summary Summarize(const QList<Batch_Row>& rows);
// "3 of 4 converters updated", or the stopped run's line with the converters not reached.
QString Batch_Summary_Line(const QList<Batch_Row>& rows, const TText_Table& texts);

class Batch_Update : public QObject
{
    Q_OBJECT

public:
    Batch_Update(Updater_Run& updater, Echo_Test& echo, const TText_Table& texts, QObject* parent = nullptr);
    ~Batch_Update() override;

    // Everything after comes through signals, never from inside Start; Finished follows once.
    void Start(const Batch_Order& order);
    // The converter being updated ends as it would; the ones after it are not reached. A device
    // check under way is cut short, since it only reads.
    void Stop();

    bool Is_Running() const { return m_running; }
    bool Stop_Requested() const { return m_stop_requested; }
    const QList<Batch_Row>& Rows() const { return m_rows; }

signals:
    void Row_Changed(int row);
    void Finished();

private:
    void Next();
    void Step_Progress(Update_Step step, int seconds, int limit_seconds);
    void Update_Finished(const Update_Record& record, const Result& history);
    void Start_Check();
    void Check_Finished();
    void Left_Running_Ended(const Update_Record& record);
    void Finish();

    Update_Sequence m_sequence;
    TText_Table m_texts;
    Batch_Order m_order;
    QList<Batch_Row> m_rows;
    int m_current = -1;
    bool m_running = false;
    bool m_stop_requested = false;
    Device_Check* m_check = nullptr;
    std::unique_ptr<Work_Lock> m_check_hold; // of the configuration, while its check runs
};
