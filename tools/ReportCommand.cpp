/*
 * Implements the report command, which writes the commissioning report of a configuration folder
 * as HTML, PDF or both. Run checks the arguments and the folder, then loads the report language.
 * It then stores any customer, site, technician or notes values given on the command line into the
 * folder's details file. Because the details are stored before the report is built, the report
 * reads the values just given. The report is built once, and each requested file is written from
 * it. A failed write does not stop the other one, but it makes the exit status a failure.
 */
#include "ToolCommand.h"
#include "configurations/ProgramSettings.h"
#include "language/ULanguage.h"
#include "report/CommissioningReport.h"
#include "report/ReportDetails.h"
#include "report/ReportDocument.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// Passed to Report_Error with each warning and failure, and used as the declared command name.
constexpr const char* kName = "report";

// Fills texts for the report. A language named on the command line that cannot be read is a
// failure; the language of Tessaly.xml falls back to English as the configurator does, with a
// warning when its file cannot be read.
Result Load_Report_Language(const QString& language, TText_Table& texts, Tool_Streams& streams)
{
    // LANGUAGE beside the tool is used both for the settings' language and for a name given with
    // --language.
    const QString prog_path = streams.program_dir;
    const QString language_path = QDir(prog_path).filePath(QStringLiteral("LANGUAGE"));
    // Without --language, the language comes from the program settings file beside the tool. A
    // language file that cannot be read is only a warning here: the function still returns
    // success, so the report is made with the texts that Load_Language produced.
    if (language.isEmpty()) {
        TProgram_Settings settings;
        // A missing or unusable file gives the defaults, as the configurator reads it.
        static_cast<void>(Read_Program_Settings(QDir(prog_path).filePath(QStringLiteral("Tessaly.xml")), settings));
        const Loaded_Language loaded = Load_Language(language_path, settings.Language_Name, texts);
        if (!loaded.read.ok()) {
            Report_Error(streams, kName, QStringLiteral("warning: ") + loaded.read.error());
        }
        return {};
    }
    // A value ending in .lng (any case) is a path as given; any other value is a name, so "de"
    // becomes LANGUAGE/de.lng beside the tool.
    const QString path = language.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive)
                             ? language
                             : QDir(language_path).filePath(language + QStringLiteral(".lng"));
    // Unlike the settings' language, a language asked for on the command line that does not exist
    // is a failure.
    if (!QFileInfo(path).isFile()) {
        return Result::Failure(QStringLiteral("no language file %1").arg(QDir::toNativeSeparators(path)));
    }
    // texts arrives empty from Run, so the defaults are loaded first and the file then sets the
    // entries it contains.
    Load_Default_Texts(texts);
    return Load_Language_File(path, texts);
}

// Stores the details given on the command line, keeping the others of report-details.json. A
// damaged file is warned about and replaced when any detail is given.
Result Set_Details(const QString& conf_path, const Command_Line& line, const QStringList& options,
                   Tool_Streams& streams)
{
    // given is true when any detail option has a value. An option given with an empty TEXT still
    // yields one empty value, so it counts as given and clears that detail. With no option given,
    // the details file is neither read nor written.
    bool given = false;
    for (const QString& option : options) {
        given = given || !line.Values(option).isEmpty();
    }
    if (!given) {
        return {};
    }
    // A file that cannot be read is only warned about; the write below then replaces it with
    // read.details.
    Report_Details_Read read = Read_Report_Details(conf_path);
    if (!read.read.ok()) {
        Report_Error(streams, kName, QStringLiteral("warning: ") + read.read.error());
    }
    // Paired with options by index, so this order must match detail_options in Run: customer,
    // site, technician, notes.
    QString* const fields[] = {&read.details.Customer, &read.details.Site, &read.details.Technician,
                               &read.details.Notes};
    for (int i = 0; i < options.size(); ++i) {
        if (!line.Values(options[i]).isEmpty()) {
            *fields[i] = line.Values(options[i]).first();
        }
    }
    // A failed write stops the command before any report is made.
    const Result written = Write_Report_Details(conf_path, read.details);
    if (!written.ok()) {
        return Result::Failure(QStringLiteral("report details not saved: ") + written.error());
    }
    return {};
}

int Run(const Command_Line& line, Tool_Streams& streams)
{
    const QString html_option = QStringLiteral("html");
    const QString pdf_option = QStringLiteral("pdf");
    const QString language_option = QStringLiteral("language");
    const QStringList detail_options{QStringLiteral("customer"), QStringLiteral("site"), QStringLiteral("technician"),
                                     QStringLiteral("notes")};
    // value(0) returns an empty string when DIR is missing, so the usage error below is reached
    // instead of reading past an empty list.
    const QString folder = line.Positional().value(0);
    const QString html_file = line.Value(html_option);
    const QString pdf_file = line.Value(pdf_option);
    const QString language = line.Value(language_option);
    // At least one of --html and --pdf is required.
    if (folder.isEmpty() || (html_file.isEmpty() && pdf_file.isEmpty())) {
        return Usage_Error(streams, kName, QStringLiteral("expects a configuration folder and --html or --pdf"));
    }
    if (!QFileInfo(folder).isDir()) {
        Report_Error(streams, kName, QStringLiteral("%1 is not a folder").arg(folder));
        return Exit_Failure;
    }
    TText_Table texts;
    const Result loaded = Load_Report_Language(language, texts, streams);
    if (!loaded.ok()) {
        Report_Error(streams, kName, loaded.error());
        return Exit_Failure;
    }
    // The absolute path is passed to both the details and the report code, so both work on the
    // same folder.
    const QString conf_path = QDir(folder).absolutePath();
    const Result details = Set_Details(conf_path, line, detail_options, streams);
    if (!details.ok()) {
        Report_Error(streams, kName, details.error());
        return Exit_Failure;
    }
    // One report is made with the current time and serves both outputs, so HTML and PDF carry the
    // same content.
    const Report_Html report = Commissioning_Report_Html(conf_path, texts, QDateTime::currentDateTime());
    if (!report.ok) {
        Report_Error(streams, kName, report.error);
        return Exit_Failure;
    }
    // Stays Exit_Ok unless a write fails; both writes are still attempted.
    int status = Exit_Ok;
    if (!html_file.isEmpty()) {
        const Result written = Write_Report_Html(html_file, report.html);
        if (written.ok()) {
            streams.out << "wrote " << QDir::toNativeSeparators(html_file) << '\n';
        } else {
            Report_Error(streams, kName, written.error());
            status = Exit_Failure;
        }
    }
    if (!pdf_file.isEmpty()) {
        // The PDF is made from the whole report object, not only its HTML.
        const Result written = Write_Report_Pdf(pdf_file, report);
        if (written.ok()) {
            streams.out << "wrote " << QDir::toNativeSeparators(pdf_file) << '\n';
        } else {
            Report_Error(streams, kName, written.error());
            status = Exit_Failure;
        }
    }
    return status;
}

} // namespace

// needs_gui asks the runner for a QGuiApplication, which laying out the report's documents
// requires.
Command_Declaration Report_Command()
{
    return {
        .name = kName,
        .summary = "write the commissioning report of a configuration folder",
        .positional = {{"DIR"}},
        .options = {{"html", "FILE", {}, &One_Non_Empty_Value},
                    {"pdf", "FILE", {}, &One_Non_Empty_Value},
                    {"language", "NAME|FILE.lng", {}, &One_Non_Empty_Value},
                    {"customer", "TEXT", {}, &One_Value},
                    {"site", "TEXT", {}, &One_Value},
                    {"technician", "TEXT", {}, &One_Value},
                    {"notes", "TEXT", {}, &One_Value}},
        .description = "Writes the commissioning report of the configuration folder DIR: product, configuration,\n"
                       "device type, customer, site, technician and notes, the settings of the three serial ports,\n"
                       "the device-ID lists, the Ethernet settings, the images in DIR/bin with their sizes and\n"
                       "SHA-256 checksums, the last 50 records of the update history, the last device check and\n"
                       "lines to sign. At least one of --html and --pdf is needed; the PDF has A4 pages, each\n"
                       "with the product, the configuration and its page number.\n"
                       "\n"
                       "--customer, --site, --technician and --notes set those details (at most 300 characters\n"
                       "each; an empty TEXT clears one) in DIR/report-details.json before the report is made;\n"
                       "the details not given are kept as they are there.\n"
                       "\n"
                       "The texts come from the language NAME (LANGUAGE/NAME.lng beside the tool) or from the\n"
                       "language file FILE.lng; without --language, from the language that Tessaly.xml beside\n"
                       "the tool names, else English.\n",
        .exit_status = "0 success, 1 report not made or a file not written, 2 wrong usage.\n",
        .run = &Run,
        .list_arguments = "DIR --html|--pdf FILE",
        .usage = "DIR [--html FILE] [--pdf FILE] [--language NAME|FILE.lng]\n"
                 "                          [--customer TEXT] [--site TEXT] [--technician TEXT] [--notes TEXT]",
        .errors = Usage_Errors::Unexpected_Argument,
        .expects = "a configuration folder and --html or --pdf",
        .needs_gui = true,
    };
}
