// ParGen.xml is read each time the settings dialog opens and at each image build, and written
// on OK: the goal is under 0.5 ms each for the largest file (251 IDs on both slave ports).
#include "BenchFolder.h"

#include "settings/ParGenModel.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Read_ParGen_File(benchmark::State& state)
{
    const bench::Program_Folder folder;
    const TParGen_Values expected = bench::Largest_ParGen_Values();
    TParGen_Values values;
    for (auto _ : state) {
        if (!Read_ParGen_File(folder.ParGen_File(), values).ok()) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(values.Port_0_Devices.size());
    }
    if (values != expected) {
        state.SkipWithError("read gave other values than written");
    }
}

// The whole write: the document built, written to a temporary file, flushed to the disk and
// renamed over the old file. The flush waits for the disk, so the wall time is the figure.
void Write_ParGen_File_In(benchmark::State& state, const QString& base)
{
    const bench::Program_Folder folder(base);
    const TParGen_Values values = bench::Largest_ParGen_Values();
    for (auto _ : state) {
        if (!Write_ParGen_File(folder.ParGen_File(), values).ok()) {
            state.SkipWithError("write failed");
            break;
        }
    }
}

void BM_Write_ParGen_File(benchmark::State& state)
{
    Write_ParGen_File_In(state, {});
}

// The same in a folder in memory: the write without waiting for the disk.
void BM_Write_ParGen_File_Memory(benchmark::State& state)
{
    if (bench::Memory_Folder().isEmpty()) {
        state.SkipWithError("no folder in memory (/dev/shm)");
        return;
    }
    Write_ParGen_File_In(state, bench::Memory_Folder());
}

// The program's own share of the write: the document's bytes, without the file system.
void BM_ParGen_Xml_Bytes(benchmark::State& state)
{
    const TParGen_Values values = bench::Largest_ParGen_Values();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParGen_Xml_Bytes(values).size());
    }
}

} // namespace

BENCHMARK(BM_Read_ParGen_File)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_Write_ParGen_File)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Write_ParGen_File_Memory)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_ParGen_Xml_Bytes)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
