#pragma once

#include "common/AtomicFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

// The update history of a configuration: one line per press of the update button, and one per
// finished device check, appended to history.csv in the configuration's folder, so a technician
// can later show what was sent to which device, when, and that the devices answered afterwards.

enum class Update_Mode
{
    Serial,
    Ethernet,
    Device_Check, // not an update: a check that the devices answer through the converter
};

// What the echo test before an Ethernet update found. Serial updates make no test.
enum class Echo_Outcome
{
    Not_Made,      // serial mode
    Answered,      // the device answered; the update went on
    No_Answer,     // replies without data or none within the limit
    Address_Error, // no reply at all, e.g. an address that cannot be resolved
    Not_Possible,  // this machine cannot send echo requests
};

enum class Recorded_Outcome
{
    Finished,      // the updater ended; Exit_Code holds its exit code
    Not_Started,   // the updater could not be started; Reason says why
    Still_Running, // still running after the wait limit, left running
    Refused,       // an earlier updater still runs, so this one was not started
    Not_Run,       // an earlier step stopped the update (echo test, parameter file); Reason says why
};

// Size and SHA-256 of one image file as it lay in the bin folder at the time of the update.
struct Image_Fingerprint
{
    QString File_Name; // bank.bin, bankK1.bin, bankK2.bin
    bool Present = false;
    qint64 Size = 0;
    QByteArray Sha256; // lower-case hexadecimal, 64 characters; empty when not present

    bool operator==(const Image_Fingerprint&) const = default;
};

// Why a press stopped before or at the updater, or what a check found: a kind kept in the file as
// a machine word, with its values (a path, an address, counts). Words come only when a record is
// shown, in the reader's language.
enum class Record_Reason
{
    None,
    Updater_Missing,      // path: the updater program
    Updater_Not_Runnable, // path
    Start_Failed,         // path, process_error: the system refused to start it
    Other_Update,         // holder: the configuration, mode, target and start of the update that runs
    Firmware_Missing,     // path
    Echo_Not_Possible,    // address; system_error: the system's own words, kept for the tool only
    Echo_No_Answer,       // address
    Echo_Address_Error,   // address
    Parameter_File,       // path; system_error as above
    Check_Summary,        // answered, checked, stopped (0/1), not_asked
    Unknown,              // a word of a later version, kept in Unknown_Reason
};

struct Update_Record
{
    QDateTime When; // local time; stored with its offset from UTC, and read back with that offset
    Update_Mode Mode = Update_Mode::Serial;
    QString Target; // serial port, or the device address as typed; host:port for a check over TCP
    int Option = 0; // update option index: 0 firmware + configuration, 1 firmware, 2 configuration
    bool Read_Back = false;
    Echo_Outcome Echo = Echo_Outcome::Not_Made;
    Recorded_Outcome Outcome = Recorded_Outcome::Finished;
    std::optional<int> Exit_Code; // Finished only; empty when the way it was run does not tell
    // A sentence, only in records written before the reason was kept as a kind and values;
    // shown as written.
    QString Reason;
    Record_Reason Reason_Kind = Record_Reason::None;
    QMap<QString, QString> Reason_Values;
    QString Unknown_Reason; // the machine word of a reason written by a later version
    std::array<Image_Fingerprint, 3> Images;
    QString Program_Version;
    // For the end of an updater that had been left running: the time of the record it follows.
    QDateTime Follows;

    bool operator==(const Update_Record&) const = default;
};

// The history file of a configuration folder.
QString Update_History_Path(const QString& conf_path);

// The column names of the header line, in order.
const QStringList& Update_History_Columns();

// The three images of conf_path's bin folder, in the order bank.bin, bankK1.bin, bankK2.bin.
std::array<Image_Fingerprint, 3> Image_Fingerprints(const QString& conf_path);

// A record for an update pressed now: local time, the images of conf_path and this program's version.
Update_Record New_Update_Record(const QString& conf_path, Update_Mode mode);

// One line of the file, ending in a line break, with CSV quoting where a field needs it.
QByteArray Update_Record_Line(const Update_Record& record);

// Appends the record with a single write in append mode; earlier records are never rewritten.
// A new file starts with the header line. A torn last line left by a failed earlier write is
// closed first, so it cannot swallow this record.
Result Append_Update_Record(const QString& conf_path, const Update_Record& record);

struct Update_History
{
    QList<Update_Record> Records; // oldest first
    int Skipped = 0;              // lines that were torn or did not parse
    bool ok = true;               // false when the file exists but cannot be read
    QString error;
};

// Reads the history; a missing file is an empty history. Lines that are torn (no line break at
// the end of the file) or do not parse are skipped and counted.
Update_History Read_Update_History(const QString& conf_path);
Update_History Parse_Update_History(const QByteArray& bytes);

// Machine words used in the file and the JSON output of the companion tool.
QString Update_Mode_Word(Update_Mode mode);
QString Echo_Result_Word(Echo_Outcome echo);
QString Recorded_Outcome_Word(Recorded_Outcome outcome);
QString Update_Option_Word(int option);
QString Record_Reason_Word(Record_Reason reason);
