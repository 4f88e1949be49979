/*
 * Implements the history command, which reads the update history of a configuration folder and
 * prints it either as one indented JSON document or as one text line per record. Run checks three
 * things in order: the optional language, then the folder, then the history. It stops with a
 * failure exit at the first one that cannot be read, so nothing reaches the output stream until
 * all three have succeeded. Record_Json and Record_Line each turn one Update_Record into output.
 * Only the text form uses the loaded words, through the reason text. History_Command declares the
 * name, arguments, help and exit statuses, and hands Run to the runner.
 */
#include "ToolCommand.h"

#include "ToolTexts.h"
#include "history/UpdateHistory.h"
#include "history/UpdateOutcome.h"
#include "language/ULanguage.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Passed to Report_Error with every failure Run reports, and used as the declared command name.
constexpr const char* kName = "history";

// Optional keys (echo_test, exit_code, follows, reason, and reason_code with reason_values) appear
// only when the record carries them, so a reader must treat a missing key as not recorded.
QJsonObject Record_Json(const Update_Record& record)
{
    QJsonArray images;
    for (const Image_Fingerprint& image : record.Images) {
        QJsonObject object{{"file", image.File_Name}, {"present", image.Present}};
        // Size and sha256 are written only for images marked present; a missing image appears with
        // just its file name and present false.
        if (image.Present) {
            object.insert("size", image.Size);
            // fromLatin1 maps each stored byte to one character, so the checksum text passes
            // through byte for byte.
            object.insert("sha256", QString::fromLatin1(image.Sha256));
        }
        images.append(object);
    }
    // Converting When to a fixed offset equal to its own offset makes the ISO text end with that
    // offset, so the printed time does not depend on the zone the tool runs in.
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
    // Not_Made means no echo test was run; the key is then left out rather than written as a word.
    if (record.Echo != Echo_Outcome::Not_Made) {
        object.insert("echo_test", Echo_Result_Word(record.Echo));
    }
    // The test is on presence, not value, so a recorded exit code of 0 is still written.
    if (record.Exit_Code) {
        object.insert("exit_code", *record.Exit_Code);
    }
    // The end of an updater that had been left running names the record it follows by its time.
    if (record.Follows.isValid()) {
        object.insert("follows", record.Follows.toOffsetFromUtc(record.Follows.offsetFromUtc()).toString(Qt::ISODate));
    }
    // A sentence only in lines written before reasons were kept as codes.
    if (!record.Reason.isEmpty()) {
        object.insert("reason", record.Reason);
    }
    // For Unknown, the code text as it was read (Unknown_Reason) is written unchanged, so a code
    // this tool has no word for still reaches the output; known codes go through
    // Record_Reason_Word.
    if (record.Reason_Kind != Record_Reason::None) {
        object.insert("reason_code", record.Reason_Kind == Record_Reason::Unknown
                                         ? record.Unknown_Reason
                                         : Record_Reason_Word(record.Reason_Kind));
        // Whenever a reason code is present, reason_values is written, as an empty object if the
        // record has no values; each entry is copied key by key.
        QJsonObject values;
        for (auto value = record.Reason_Values.cbegin(); value != record.Reason_Values.cend(); ++value) {
            values.insert(value.key(), value.value());
        }
        object.insert("reason_values", values);
    }
    return object;
}

// Builds the text form: fields joined by two spaces, with the worded reason attached to the
// outcome.
QString Record_Line(const Update_Record& record, const TText_Table& texts)
{
    // Newlines in the reason become spaces so each record stays on exactly one output line.
    const QString reason = Record_Reason_Text(record, texts).replace(u'\n', u' ');
    const QString when = record.When.toOffsetFromUtc(record.When.offsetFromUtc()).toString(Qt::ISODate);
    // A device check returns only four fields: time, mode, target and reason.
    if (record.Mode == Update_Mode::Device_Check) {
        // Nothing was sent: no option, read-back or echo test to show.
        return QStringList{when, Update_Mode_Word(record.Mode), record.Target, reason}.join(QStringLiteral("  "));
    }
    // With outcome word W, exit code 3 and reason R, this builds "W (exit code 3): R"; without a
    // reason, only "W (exit code 3)".
    QString outcome = Recorded_Outcome_Word(record.Outcome);
    if (record.Exit_Code) {
        outcome += QStringLiteral(" (exit code %1)").arg(*record.Exit_Code);
    }
    if (!reason.isEmpty()) {
        outcome += QStringLiteral(": ") + reason;
    }
    QStringList fields = {when, Update_Mode_Word(record.Mode), record.Target, Update_Option_Word(record.Option),
                          record.Read_Back ? QStringLiteral("read-back") : QStringLiteral("no-read-back")};
    if (record.Echo != Echo_Outcome::Not_Made) {
        fields.append(QStringLiteral("echo ") + Echo_Result_Word(record.Echo));
    }
    fields.append(outcome);
    return fields.join(QStringLiteral("  "));
}

// The words of the records: a language beside the tool by name, or a language file.
Result Load_History_Language(const QString& language, const QString& program_dir, TText_Table& texts)
{
    // A value ending in .lng (any case) is used as a path as given; any other value is a name, so
    // "de" becomes program_dir/LANGUAGE/de.lng.
    const QString path =
        language.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive)
            ? language
            : QDir(program_dir).filePath(QStringLiteral("LANGUAGE/") + language + QStringLiteral(".lng"));
    // Checked before loading so that a missing file is reported with its native path.
    if (!QFileInfo(path).isFile()) {
        return Result::Failure(QStringLiteral("no language file %1").arg(QDir::toNativeSeparators(path)));
    }
    return Load_Language_File(path, texts);
}

int Run(const Command_Line& line, Tool_Streams& streams)
{
    const QString language_option = QStringLiteral("language");
    const bool json = line.Is_Set(QStringLiteral("json"));
    // Starts from the tool's texts; a language that is asked for and fails stops the command
    // instead of falling back to them.
    TText_Table texts = Tool_Texts();
    if (line.Is_Set(language_option)) {
        const Result loaded = Load_History_Language(line.Value(language_option), streams.program_dir, texts);
        if (!loaded.ok()) {
            Report_Error(streams, kName, loaded.error());
            return Exit_Failure;
        }
    }
    const QString folder = line.Positional().first();
    if (!QFileInfo(folder).isDir()) {
        Report_Error(streams, kName, QStringLiteral("%1 is not a folder").arg(folder));
        return Exit_Failure;
    }
    // Read_Update_History reports failure through ok and error; torn lines are not failures and
    // only add to Skipped.
    const Update_History history = Read_Update_History(folder);
    if (!history.ok) {
        Report_Error(streams, kName, history.error);
        return Exit_Failure;
    }
    // In JSON mode the skip count goes into the document as skipped_lines and nothing is written
    // to err.
    if (json) {
        QJsonArray records;
        for (const Update_Record& record : history.Records) {
            records.append(Record_Json(record));
        }
        const QJsonObject root{{"records", records}, {"skipped_lines", history.Skipped}};
        // toJson gives UTF-8 bytes; decoding them lets the text stream write them in its own
        // encoding.
        streams.out << QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
        return Exit_Ok;
    }
    // An empty history still exits with success, writing only this notice.
    if (history.Records.isEmpty()) {
        streams.out << "no updates recorded\n";
    }
    for (const Update_Record& record : history.Records) {
        streams.out << Record_Line(record, texts) << '\n';
    }
    // The count goes to err so that out keeps exactly one line per record.
    if (history.Skipped > 0) {
        streams.err << "sw58302-tool history: skipped " << history.Skipped << " torn or unreadable line(s)\n";
    }
    return Exit_Ok;
}

} // namespace

// Declares the history command; Run is the function the runner calls with the parsed line.
Command_Declaration History_Command()
{
    return {
        .name = kName,
        .summary = "print the update history of a configuration folder",
        .positional = {{"DIR"}},
        .options = {{"json"}, {"language", "NAME|FILE.lng"}},
        .description = "Prints the update history of the configuration folder DIR (DIR/history.csv), oldest\n"
                       "first: one line per press of the update button with its date and time, mode, target,\n"
                       "option, read-back, echo test and the updater's outcome, and one line per finished\n"
                       "device check (mode device-check) with its target and summary. Reasons and summaries are\n"
                       "worded in the tool's language. --json prints every field, including the sizes and\n"
                       "SHA-256 checksums of the images and each reason as a code with its values\n"
                       "(reason_code, reason_values), as one JSON object; lines written by older versions\n"
                       "carry their reason as the sentence they were written with (reason).\n"
                       "Torn or unreadable lines are skipped and counted. The words come from the language NAME\n"
                       "(LANGUAGE/NAME.lng beside the tool) or the language file FILE.lng, else English.\n",
        .exit_status = "0 success (also for an empty history), 1 DIR or its history cannot be\n"
                       "read, 2 wrong usage.\n",
        .run = &Run,
        .list_arguments = "DIR [--json]",
        .expects = "one configuration folder",
    };
}
