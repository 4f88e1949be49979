#include "ToolCommand.h"

#include "history/UpdateHistory.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr const char* kName = "history";

void Print_Help(QTextStream& out)
{
    out << "Usage: sw58302-tool history DIR [--json]\n"
           "\n"
           "Prints the update history of the configuration folder DIR (DIR/history.csv), oldest\n"
           "first: one line per press of the update button with its date and time, mode, target,\n"
           "option, read-back, echo test and the updater's outcome, and one line per finished\n"
           "device check (mode device-check) with its target and summary. --json prints every\n"
           "field, including the sizes and SHA-256 checksums of the images, as one JSON object.\n"
           "Torn or unreadable lines are skipped and counted.\n"
           "\n"
           "Exit status: 0 success (also for an empty history), 1 DIR or its history cannot be\n"
           "read, 2 wrong usage.\n";
}

QJsonObject Record_Json(const Update_Record& record)
{
    QJsonArray images;
    for (const Image_Fingerprint& image : record.Images) {
        QJsonObject object{{"file", image.File_Name}, {"present", image.Present}};
        if (image.Present) {
            object.insert("size", image.Size);
            object.insert("sha256", QString::fromLatin1(image.Sha256));
        }
        images.append(object);
    }
    QJsonObject object{
        {"date_time", record.When.toOffsetFromUtc(record.When.offsetFromUtc()).toString(Qt::ISODate)},
        {"mode", Update_Mode_Word(record.Mode)},
        {"target", record.Target},
        {"option", Update_Option_Word(record.Option)},
        {"read_back", record.Read_Back},
        {"outcome", Recorded_Outcome_Word(record.Outcome)},
        {"images", images},
        {"program_version", record.Program_Version},
    };
    if (record.Echo != Echo_Outcome::Not_Made) {
        object.insert("echo_test", Echo_Result_Word(record.Echo));
    }
    if (record.Exit_Code) {
        object.insert("exit_code", *record.Exit_Code);
    }
    if (!record.Reason.isEmpty()) {
        object.insert("reason", record.Reason);
    }
    return object;
}

QString Record_Line(const Update_Record& record)
{
    const QString when = record.When.toOffsetFromUtc(record.When.offsetFromUtc()).toString(Qt::ISODate);
    if (record.Mode == Update_Mode::Device_Check) {
        // Nothing was sent: no option, read-back or echo test to show.
        return QStringList{when, Update_Mode_Word(record.Mode), record.Target,
                           QString(record.Reason).replace(u'\n', u' ')}
            .join(QStringLiteral("  "));
    }
    QString outcome = Recorded_Outcome_Word(record.Outcome);
    if (record.Exit_Code) {
        outcome += QStringLiteral(" (exit code %1)").arg(*record.Exit_Code);
    }
    if (!record.Reason.isEmpty()) {
        outcome += QStringLiteral(": ") + QString(record.Reason).replace(u'\n', u' ');
    }
    QStringList fields = {when, Update_Mode_Word(record.Mode), record.Target, Update_Option_Word(record.Option),
                          record.Read_Back ? QStringLiteral("read-back") : QStringLiteral("no-read-back")};
    if (record.Echo != Echo_Outcome::Not_Made) {
        fields.append(QStringLiteral("echo ") + Echo_Result_Word(record.Echo));
    }
    fields.append(outcome);
    return fields.join(QStringLiteral("  "));
}

} // namespace

int Run_History(const QStringList& arguments, Tool_Streams& streams)
{
    const Command_Line line(arguments, {QCommandLineOption(QStringLiteral("json"))});
    if (line.Wants_Help()) {
        Print_Help(streams.out);
        return Exit_Ok;
    }
    if (!line.Options_Ok() || line.Positional().size() != 1) {
        Report_Error(streams, kName, QStringLiteral("expects one configuration folder; see --help"));
        return Exit_Usage;
    }
    const bool json = line.Is_Set(QStringLiteral("json"));
    const QString folder = line.Positional().first();
    if (!QFileInfo(folder).isDir()) {
        Report_Error(streams, kName, QStringLiteral("%1 is not a folder").arg(folder));
        return Exit_Failure;
    }
    const Update_History history = Read_Update_History(folder);
    if (!history.ok) {
        Report_Error(streams, kName, history.error);
        return Exit_Failure;
    }
    if (json) {
        QJsonArray records;
        for (const Update_Record& record : history.Records) {
            records.append(Record_Json(record));
        }
        const QJsonObject root{{"records", records}, {"skipped_lines", history.Skipped}};
        streams.out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
        return Exit_Ok;
    }
    if (history.Records.isEmpty()) {
        streams.out << "no updates recorded\n";
    }
    for (const Update_Record& record : history.Records) {
        streams.out << Record_Line(record) << '\n';
    }
    if (history.Skipped > 0) {
        streams.err << "sw58302-tool history: skipped " << history.Skipped << " torn or unreadable line(s)\n";
    }
    return Exit_Ok;
}
