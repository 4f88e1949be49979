// The commissioning report of the largest history the program reads (history.csv up to 16 MB):
// 20,000 records and one with a 1 MB field. The report shows the last 50 records and cuts every
// field, so it stays short; the goal is a report, HTML to PDF, in a few seconds.
#include "BenchFolder.h"

#include "common/BoundedFile.h"
#include "history/UpdateHistory.h"
#include "image/USaveBincc.h"
#include "report/CommissioningReport.h"
#include "report/ReportDocument.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 20000;

Update_Record Record(const QString& conf, int i)
{
    Update_Record record = New_Update_Record(conf, i % 2 == 0 ? Update_Mode::Ethernet : Update_Mode::Serial);
    record.When = QDateTime(QDate(2026, 1, 1), QTime(8, 0)).addSecs(60 * i);
    record.Target =
        i % 2 == 0 ? QStringLiteral("10.20.%1.%2").arg(i / 250 % 250).arg(i % 250) : QStringLiteral("/dev/ttyUSB0");
    record.Exit_Code = i % 7;
    return record;
}

// A configuration whose history holds 20,000 records (or, full, as many as fit the 16 MB the
// program reads), the last but one with a 1 MB reason, so that the report shows and cuts it.
class Large_History
{
public:
    explicit Large_History(bool full)
    {
        m_conf = QFileInfo(m_folder.ParGen_File()).absolutePath();
        if (!Build_Configuration_Images(m_conf, m_folder.ParGen_File()).ok()) {
            bench::Fail("images");
        }
        // The first through the program's own writer, which starts the file with its header.
        if (!Append_Update_Record(m_conf, Record(m_conf, 0)).ok()) {
            bench::Fail("history");
        }
        Update_Record long_one = Record(m_conf, 1);
        long_one.Outcome = Recorded_Outcome::Not_Run;
        long_one.Reason = QString(1024 * 1024, u'x');
        const QByteArray long_line = Update_Record_Line(long_one);
        const qint64 room =
            File_Limit::History_File - QFileInfo(Update_History_Path(m_conf)).size() - long_line.size() - 1024;
        QByteArray lines;
        int i = 2;
        for (;; ++i) {
            const QByteArray line = Update_Record_Line(Record(m_conf, i));
            if (full ? lines.size() + 2 * line.size() > room : i >= kRecords) {
                break;
            }
            lines += line;
        }
        lines += long_line + Update_Record_Line(Record(m_conf, i));
        m_records = i + 1;
        QFile file(Update_History_Path(m_conf));
        if (!file.open(QIODevice::Append) || file.write(lines) != lines.size()) {
            bench::Fail("history");
        }
        file.close();
        if (file.size() > File_Limit::History_File) {
            bench::Fail("history larger than the program reads");
        }
        Load_Default_Texts(m_texts);
    }

    const QString& Conf() const { return m_conf; }
    int Records() const { return m_records; }
    Report_Html Report() const { return Commissioning_Report_Html(m_conf, m_texts, QDateTime::currentDateTime()); }
    QString Pdf() const { return QDir(m_folder.Path()).filePath(QStringLiteral("report.pdf")); }

private:
    bench::Program_Folder m_folder;
    QString m_conf;
    int m_records = 0;
    TText_Table m_texts;
};

const Large_History& History(bool full = false)
{
    static const Large_History history(false);
    static const Large_History full_history(true);
    return full ? full_history : history;
}

// Reading and parsing history.csv, and the report's parts in words.
void BM_Report_Html(benchmark::State& state)
{
    for (auto _ : state) {
        const Report_Html report = History().Report();
        if (!report.ok) {
            state.SkipWithError("no report");
            break;
        }
        benchmark::DoNotOptimize(report.html.size());
    }
}

// The pages: every part laid out, the page breaks found.
void BM_Report_Pages(benchmark::State& state)
{
    const Report_Html report = History().Report();
    int pages = 0;
    for (auto _ : state) {
        const Report_Pages laid_out(report);
        pages = laid_out.Page_Count();
    }
    state.counters["pages"] = pages;
}

// What the companion tool and "Save Report as PDF" do: report, pages, PDF file.
void BM_Report_To_Pdf(benchmark::State& state)
{
    const Large_History& history = History(state.range(0) != 0);
    for (auto _ : state) {
        if (!Write_Report_Pdf(history.Pdf(), history.Report()).ok()) {
            state.SkipWithError("PDF not written");
            break;
        }
    }
    state.counters["records"] = history.Records();
    state.counters["history_mib"] =
        static_cast<double>(QFileInfo(Update_History_Path(history.Conf())).size()) / (1024 * 1024);
    state.counters["pdf_kib"] = static_cast<double>(QFileInfo(history.Pdf()).size()) / 1024;
}

} // namespace

BENCHMARK(BM_Report_Html)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Report_Pages)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Report_To_Pdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char* argv[])
{
    // The PDF needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    History(false); // both prepared outside the measure
    History(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
