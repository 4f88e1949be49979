#include "ToolCommand.h"

#include "language/ULanguage.h"
#include "report/CommissioningReport.h"
#include "report/ReportDocument.h"
#include "shell/ProgramSettings.h"
#include "shell/UComon.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kName = "report";

void Print_Help(QTextStream& out)
{
    out << "Usage: sw58302-tool report DIR [--html FILE] [--pdf FILE] [--language NAME|FILE.lng]\n"
           "\n"
           "Writes the commissioning report of the configuration folder DIR: product, configuration,\n"
           "device type, the settings of the three serial ports, the device-ID lists, the Ethernet\n"
           "settings, the images in DIR/bin with their sizes and SHA-256 checksums, and the update\n"
           "history. At least one of --html and --pdf is needed; the PDF has A4 pages.\n"
           "\n"
           "The texts come from the language NAME (LANGUAGE/NAME.lng beside the tool) or from the\n"
           "language file FILE.lng; without --language, from the language that Tessaly.xml beside\n"
           "the tool names, else English.\n"
           "\n"
           "Exit status: 0 success, 1 report not made or a file not written, 2 wrong usage.\n";
}

// Fills the text table for the report; false with a reason when the language cannot be read.
bool Load_Report_Language(const QString& language, QString& error)
{
    TApplication_State& app = App();
    app.Prog_Path = QCoreApplication::applicationDirPath();
    app.Language_Path = QDir(app.Prog_Path).filePath(QStringLiteral("LANGUAGE"));
    if (language.isEmpty()) {
        Read_Program_Settings(QDir(app.Prog_Path).filePath(QStringLiteral("Tessaly.xml")), app);
        Load_Language();
        return true;
    }
    const QString path = language.endsWith(QLatin1String(".lng"), Qt::CaseInsensitive)
                             ? language
                             : QDir(app.Language_Path).filePath(language + QStringLiteral(".lng"));
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("no language file %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    Load_Default_Texts();
    Load_Language_File(path);
    return true;
}

} // namespace

int Run_Report(const QStringList& arguments, Tool_Streams& streams)
{
    if (Wants_Help(arguments)) {
        Print_Help(streams.out);
        return Exit_Ok;
    }
    QString folder;
    QString html_file;
    QString pdf_file;
    QString language;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString* value = nullptr;
        if (argument == QLatin1String("--html")) {
            value = &html_file;
        } else if (argument == QLatin1String("--pdf")) {
            value = &pdf_file;
        } else if (argument == QLatin1String("--language")) {
            value = &language;
        } else if (!argument.startsWith(u'-') && folder.isEmpty()) {
            folder = argument;
            continue;
        } else {
            Report_Error(streams, kName, QStringLiteral("unexpected argument '%1'; see --help").arg(argument));
            return Exit_Usage;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty() || !value->isEmpty()) {
            Report_Error(streams, kName, QStringLiteral("%1 needs one value; see --help").arg(argument));
            return Exit_Usage;
        }
        *value = arguments[++i];
    }
    if (folder.isEmpty() || (html_file.isEmpty() && pdf_file.isEmpty())) {
        Report_Error(streams, kName, QStringLiteral("expects a configuration folder and --html or --pdf; see --help"));
        return Exit_Usage;
    }
    if (!QFileInfo(folder).isDir()) {
        Report_Error(streams, kName, QStringLiteral("%1 is not a folder").arg(folder));
        return Exit_Failure;
    }
    QString error;
    if (!Load_Report_Language(language, error)) {
        Report_Error(streams, kName, error);
        return Exit_Failure;
    }
    const QString conf_path = QDir(folder).absolutePath();
    const Report_Html report = Commissioning_Report_Html(conf_path, Text_Table(), QDateTime::currentDateTime());
    if (!report.ok) {
        Report_Error(streams, kName, report.error);
        return Exit_Failure;
    }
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
        const Result written = Write_Report_Pdf(pdf_file, report.html);
        if (written.ok()) {
            streams.out << "wrote " << QDir::toNativeSeparators(pdf_file) << '\n';
        } else {
            Report_Error(streams, kName, written.error());
            status = Exit_Failure;
        }
    }
    return status;
}
