// The language is loaded at every start and at every language change in the options dialog:
// the goal is under 1 ms for a file that defines all 1200 entries.
#include "BenchFolder.h"
#include "language/ULanguage.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

// The whole operation: the English defaults, then the file read, decoded and applied.
void BM_Load_Language(benchmark::State& state)
{
    const bench::Program_Folder folder;
    App().Language_Path = folder.Language_Folder();
    for (auto _ : state) {
        App().Language_Name = bench::Language_Name;
        Load_Language();
        benchmark::DoNotOptimize(Text_Table()[1199].size());
    }
    if (Text_Table()[0] != QStringLiteral("[it] Begin")) {
        state.SkipWithError("the language file was not applied");
    }
}

// Its parts: the default fill alone, and the file's bytes applied without the file system.
void BM_Load_Default_Texts(benchmark::State& state)
{
    for (auto _ : state) {
        Load_Default_Texts();
        benchmark::DoNotOptimize(Text_Table()[1199].size());
    }
}

void BM_Load_Language_Bytes(benchmark::State& state)
{
    const QByteArray bytes = bench::Complete_Language_File();
    Load_Default_Texts();
    for (auto _ : state) {
        Load_Language_Bytes(bytes, Text_Table());
        benchmark::DoNotOptimize(Text_Table()[1199].size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}

} // namespace

BENCHMARK(BM_Load_Language)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_Load_Default_Texts)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_Load_Language_Bytes)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
