#include "history/UpdateHistory.h"

#include "common/BoundedFile.h"
#include "common/CommonTexts.h"
#include "common/CsvField.h"
#include "common/FolderLock.h"
#include "common/ImageFiles.h"
#include "common/LinkSafety.h"
#include "common/ProductVersion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kHistoryFile = QStringLiteral("history.csv");

template <typename Enum, std::size_t N>
bool Word_To_Enum(const QString& word, const std::array<std::pair<Enum, const char*>, N>& table, Enum& value)
{
    for (const auto& [candidate, text] : table) {
        if (word == QLatin1String(text)) {
            value = candidate;
            return true;
        }
    }
    return false;
}

// A version that does not know a word skips the line as unreadable.
const std::array<std::pair<Update_Mode, const char*>, 3> kModes = {{
    {Update_Mode::Serial, "serial"},
    {Update_Mode::Ethernet, "ethernet"},
    {Update_Mode::Device_Check, "device-check"},
}};

const std::array<std::pair<Echo_Outcome, const char*>, 5> kEchoes = {{
    {Echo_Outcome::Not_Made, ""},
    {Echo_Outcome::Answered, "answered"},
    {Echo_Outcome::No_Answer, "no-answer"},
    {Echo_Outcome::Address_Error, "address-error"},
    {Echo_Outcome::Not_Possible, "not-possible"},
}};

const std::array<std::pair<Recorded_Outcome, const char*>, 5> kOutcomes = {{
    {Recorded_Outcome::Finished, "finished"},
    {Recorded_Outcome::Not_Started, "not-started"},
    {Recorded_Outcome::Still_Running, "still-running"},
    {Recorded_Outcome::Refused, "refused"},
    {Recorded_Outcome::Not_Run, "not-run"},
}};

const std::array<std::pair<Record_Reason, const char*>, 11> kReasons = {{
    {Record_Reason::None, ""},
    {Record_Reason::Updater_Missing, "updater-missing"},
    {Record_Reason::Updater_Not_Runnable, "updater-not-runnable"},
    {Record_Reason::Start_Failed, "start-failed"},
    {Record_Reason::Other_Update, "other-update"},
    {Record_Reason::Firmware_Missing, "firmware-missing"},
    {Record_Reason::Echo_Not_Possible, "echo-not-possible"},
    {Record_Reason::Echo_No_Answer, "echo-no-answer"},
    {Record_Reason::Echo_Address_Error, "echo-address-error"},
    {Record_Reason::Parameter_File, "parameter-file"},
    {Record_Reason::Check_Summary, "check-summary"},
}};

const std::array<std::pair<int, const char*>, 4> kOptions = {{
    {-1, "none"},
    {0, "firmware+configuration"},
    {1, "firmware"},
    {2, "configuration"},
}};

template <typename Enum, std::size_t N>
QString Enum_To_Word(Enum value, const std::array<std::pair<Enum, const char*>, N>& table)
{
    for (const auto& [candidate, text] : table) {
        if (candidate == value) {
            return QLatin1String(text);
        }
    }
    return {};
}

// Closes a torn line; a record holding it never counts, even when its torn tail happens to
// parse. Fields never hold it: it is removed when a record is written.
constexpr char kTornMark = '\x18';

QByteArray History_Field(QString text)
{
    text.remove(QLatin1Char(kTornMark));
    return Csv_Field(Csv_Guarded(text)).toUtf8();
}

struct Csv_Record
{
    QStringList fields;
    bool terminated = false; // ended by a line break, not by the end of the file
};

// RFC 4180 records: fields separated by commas, quoted fields may hold commas, doubled quotes
// and line breaks. CR LF and LF both end a record.
QList<Csv_Record> Parse_Csv(const QByteArray& bytes)
{
    QList<Csv_Record> records;
    Csv_Record record;
    QByteArray field;
    bool quoted = false;
    bool any = false;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        any = true;
        if (quoted) {
            if (c == '"') {
                if (i + 1 < size && bytes[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.fields.append(QString::fromUtf8(field));
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n') {
                ++i;
            }
            record.fields.append(QString::fromUtf8(field));
            record.terminated = true;
            records.append(record);
            record = {};
            field.clear();
            any = false;
        } else {
            field += c;
        }
    }
    if (any) {
        record.fields.append(QString::fromUtf8(field));
        records.append(record);
    }
    return records;
}

// What must stand before a new record so that a torn tail of the file stays a line of its own
// that is never read as a record: nothing after a complete line; after a torn one the torn mark,
// a closing quote when the tear came inside a quoted field, and a line break.
QByteArray Repair_Before_Append(const QByteArray& existing)
{
    bool quoted = false;
    for (const char c : existing) {
        quoted ^= c == '"';
    }
    if (quoted) {
        return QByteArray(1, kTornMark) + "\"\n";
    }
    // A lone CR ends a line for the reader as LF and CR LF do.
    if (!existing.isEmpty() && !existing.endsWith('\n') && !existing.endsWith('\r')) {
        return QByteArray(1, kTornMark) + '\n';
    }
    return {};
}

// The values of a reason as one field: a compact JSON object of strings.
QString Reason_Values_Field(const QMap<QString, QString>& values)
{
    if (values.isEmpty()) {
        return {};
    }
    QJsonObject object;
    for (auto value = values.cbegin(); value != values.cend(); ++value) {
        object.insert(value.key(), value.value());
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Values of other types, which a later version might write, are left out.
bool Parse_Reason_Values(const QString& field, QMap<QString, QString>& values)
{
    if (field.isEmpty()) {
        return true;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(field.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return false;
    }
    const QJsonObject object = document.object();
    for (auto value = object.constBegin(); value != object.constEnd(); ++value) {
        if (value.value().isString()) {
            values.insert(value.key(), value.value().toString());
        }
    }
    return true;
}

bool Parse_Int(const QString& text, qint64& value)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

bool Parse_Record(const QStringList& fields, Update_Record& record)
{
    // Later versions may add columns at the end; the known ones must all be there, the last three
    // (follows, reason_code, reason_values) only since they came.
    const int columns = static_cast<int>(Update_History_Columns().size()) - 3;
    if (fields.size() < columns) {
        return false;
    }
    record.When = QDateTime::fromString(fields[0], Qt::ISODate);
    if (!record.When.isValid()) {
        return false;
    }
    if (!Word_To_Enum(fields[1], kModes, record.Mode)) {
        return false;
    }
    record.Target = fields[2];
    if (!Word_To_Enum(fields[3], kOptions, record.Option)) {
        return false;
    }
    if (fields[4] != QLatin1String("1") && fields[4] != QLatin1String("0")) {
        return false;
    }
    record.Read_Back = fields[4] == QLatin1String("1");
    if (!Word_To_Enum(fields[5], kEchoes, record.Echo) || !Word_To_Enum(fields[6], kOutcomes, record.Outcome)) {
        return false;
    }
    qint64 number = 0;
    if (record.Outcome == Recorded_Outcome::Finished && !fields[7].isEmpty()) {
        if (!Parse_Int(fields[7], number)) {
            return false;
        }
        record.Exit_Code = static_cast<int>(number);
    }
    record.Reason = fields[8];
    for (int i = 0; i < 3; ++i) {
        Image_Fingerprint& image = record.Images[static_cast<std::size_t>(i)];
        image.File_Name = Image_File_Names()[i];
        const QString& size = fields[9 + 2 * i];
        const QString& hash = fields[10 + 2 * i];
        image.Present = !size.isEmpty();
        if (image.Present) {
            if (!Parse_Int(size, number) || number < 0 || hash.size() != 64) {
                return false;
            }
            image.Size = number;
            image.Sha256 = hash.toLatin1();
        }
    }
    record.Program_Version = fields[15];
    // Written since the history learned of updaters that end after the time limit; older lines
    // end before it.
    if (fields.size() > 16 && !fields[16].isEmpty()) {
        record.Follows = QDateTime::fromString(fields[16], Qt::ISODate);
        if (!record.Follows.isValid()) {
            return false;
        }
    }
    // Written since reasons are kept as a kind and values; older lines hold a sentence instead.
    if (fields.size() > 17 && !fields[17].isEmpty()) {
        const bool known = Word_To_Enum(fields[17], kReasons, record.Reason_Kind);
        if (!known) {
            // A later version's reason: the line still counts, its reason is named by its word.
            record.Reason_Kind = Record_Reason::Unknown;
            record.Unknown_Reason = fields[17];
        }
        const QString values = fields.size() > 18 ? fields[18] : QString();
        if (!Parse_Reason_Values(values, record.Reason_Values)) {
            record.Reason_Values.clear();
            return !known;
        }
    }
    return true;
}

} // namespace

QString Update_History_Path(const QString& conf_path)
{
    return QDir(conf_path).filePath(kHistoryFile);
}

const QStringList& Update_History_Columns()
{
    static const QStringList columns = {
        QStringLiteral("date_time"),       QStringLiteral("mode"),        QStringLiteral("target"),
        QStringLiteral("option"),          QStringLiteral("read_back"),   QStringLiteral("echo_test"),
        QStringLiteral("outcome"),         QStringLiteral("exit_code"),   QStringLiteral("reason"),
        QStringLiteral("bank_size"),       QStringLiteral("bank_sha256"), QStringLiteral("bankK1_size"),
        QStringLiteral("bankK1_sha256"),   QStringLiteral("bankK2_size"), QStringLiteral("bankK2_sha256"),
        QStringLiteral("program_version"), QStringLiteral("follows"),     QStringLiteral("reason_code"),
        QStringLiteral("reason_values"),
    };
    return columns;
}

std::array<Image_Fingerprint, 3> Image_Fingerprints(const QString& conf_path)
{
    // A save cut off half-way is finished first. When that cannot be done now (another program
    // holds the folder), the images are taken as they lie: a record is kept either way.
    static_cast<void>(Settle_Image_Files(conf_path));
    std::array<Image_Fingerprint, 3> images;
    const QDir bin(Image_Folder(conf_path));
    for (std::size_t i = 0; i < images.size(); ++i) {
        Image_Fingerprint& image = images[i];
        image.File_Name = Image_File_Names()[static_cast<qsizetype>(i)];
        // An image the builder made is a small regular file; anything else counts as absent.
        const Bounded_Read read = Read_File_Bounded(bin.filePath(image.File_Name), File_Limit::Image_File);
        if (!read.ok()) {
            continue;
        }
        image.Present = true;
        image.Size = read.bytes.size();
        image.Sha256 = QCryptographicHash::hash(read.bytes, QCryptographicHash::Sha256).toHex();
    }
    return images;
}

Update_Record New_Update_Record(const QString& conf_path, Update_Mode mode)
{
    Update_Record record;
    record.When = QDateTime::currentDateTime();
    record.Mode = mode;
    record.Images = Image_Fingerprints(conf_path);
    record.Program_Version = SW_Version;
    return record;
}

QByteArray Update_Record_Line(const Update_Record& record)
{
    QStringList fields;
    fields << record.When.toOffsetFromUtc(record.When.offsetFromUtc()).toString(Qt::ISODate)
           << Update_Mode_Word(record.Mode) << record.Target << Update_Option_Word(record.Option)
           << QString::number(record.Read_Back ? 1 : 0) << Echo_Result_Word(record.Echo)
           << Recorded_Outcome_Word(record.Outcome)
           << (record.Outcome == Recorded_Outcome::Finished && record.Exit_Code ? QString::number(*record.Exit_Code)
                                                                                : QString())
           << record.Reason;
    for (const Image_Fingerprint& image : record.Images) {
        fields << (image.Present ? QString::number(image.Size) : QString())
               << (image.Present ? QString::fromLatin1(image.Sha256) : QString());
    }
    fields << record.Program_Version
           << (record.Follows.isValid()
                   ? record.Follows.toOffsetFromUtc(record.Follows.offsetFromUtc()).toString(Qt::ISODate)
                   : QString());
    const bool coded = record.Reason_Kind != Record_Reason::None;
    fields << (record.Reason_Kind == Record_Reason::Unknown ? record.Unknown_Reason
                                                            : Record_Reason_Word(record.Reason_Kind))
           << (coded ? Reason_Values_Field(record.Reason_Values) : QString());
    QByteArray line;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += History_Field(fields[i]);
    }
    return line + '\n';
}

Result Append_Update_Record(const QString& conf_path, const Update_Record& record)
{
    const QString path = Update_History_Path(conf_path);
    // One writer of the folder's files at a time, across processes.
    Folder_Lock lock(conf_path);
    if (const Result locked = lock.Acquire(); !locked.ok()) {
        return locked.kind() == Folder_Lock::Busy
                   ? locked
                   : Result::Failure(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), locked.error()));
    }
    // The tail decides whether a torn line needs closing; a history that is no regular file or
    // has grown past its limit is not appended to.
    const Bounded_Read read = Read_File_Bounded(path, File_Limit::History_File);
    if (!read.ok() && read.status != Bounded_Read::Status::Missing) {
        return Result::Failure(read.error);
    }
    // Appending through a link would add our record to whatever file the link names.
    if (Is_Link(path)) {
        return Result::Failure(Common_Text().own_link.arg(QDir::toNativeSeparators(path)));
    }
    const QByteArray& existing = read.bytes;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        return Result::Failure(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    QByteArray bytes = Repair_Before_Append(existing);
    if (existing.isEmpty()) {
        bytes += Update_History_Columns().join(u',').toLatin1() + '\n';
    }
    bytes += Update_Record_Line(record);
    // One write for the whole record, so a power loss tears at most this line.
    const qint64 written = file.write(bytes);
    if (written != bytes.size() || !file.flush()) {
        return Result::Failure(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        return Result::Failure(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    }
    return {};
}

Update_History Parse_Update_History(const QByteArray& bytes)
{
    Update_History history;
    const QList<Csv_Record> records = Parse_Csv(bytes);
    for (int i = 0; i < records.size(); ++i) {
        const Csv_Record& csv = records[i];
        // The header line, also as an older version wrote it (fewer columns).
        const bool header = !csv.fields.isEmpty() && csv.fields.front() == Update_History_Columns().front();
        if (header || (csv.fields.size() == 1 && csv.fields.front().isEmpty() && csv.terminated)) {
            continue;
        }
        Update_Record record;
        const bool torn = !csv.terminated || csv.fields.join(QString()).contains(QLatin1Char(kTornMark));
        QStringList fields;
        for (const QString& field : csv.fields) {
            fields.append(Csv_Text_Of(field));
        }
        if (torn || !Parse_Record(fields, record)) {
            ++history.Skipped;
            continue;
        }
        history.Records.append(record);
    }
    return history;
}

Update_History Read_Update_History(const QString& conf_path)
{
    const Bounded_Read read = Read_File_Bounded(Update_History_Path(conf_path), File_Limit::History_File);
    if (read.status == Bounded_Read::Status::Missing) {
        return {};
    }
    if (!read.ok()) {
        Update_History history;
        history.ok = false;
        history.error = read.error;
        return history;
    }
    return Parse_Update_History(read.bytes);
}

QString Update_Mode_Word(Update_Mode mode)
{
    return Enum_To_Word(mode, kModes);
}

QString Echo_Result_Word(Echo_Outcome echo)
{
    return Enum_To_Word(echo, kEchoes);
}

QString Recorded_Outcome_Word(Recorded_Outcome outcome)
{
    return Enum_To_Word(outcome, kOutcomes);
}

QString Update_Option_Word(int option)
{
    return Enum_To_Word(option, kOptions);
}

QString Record_Reason_Word(Record_Reason reason)
{
    if (reason == Record_Reason::Unknown) {
        return QStringLiteral("unknown");
    }
    return Enum_To_Word(reason, kReasons);
}
