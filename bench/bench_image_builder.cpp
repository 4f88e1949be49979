// Step 3 builds and writes the three images while the user waits: the goal is well under 1 ms
// per build for the largest configuration the settings dialog can produce (251 IDs per list).
#include "image/USaveBincc.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Builds the ParGen.xml text directly as bytes: device type 1, the same 251-entry device list for
// both slave ports, fixed values for the other fields, and a remark after the closing root
// element.
QByteArray Largest_ParGen()
{
    QByteArray devices;
    for (int id = 0; id <= 250; ++id) {
        // Each ID becomes one "<Device>N</Device>" element, so IDs 0 to 250 give 251 elements, and
        // the one block is inserted for both ports.
        devices += "<Device>" + QByteArray::number(id) + "</Device>";
    }
    return "<Par_Gen><Device_Type_Type>1</Device_Type_Type><Port_1_Baud>7</Port_1_Baud><Port_1_Par>1</Port_1_Par>"
           "<Port_1_StopBits>0</Port_1_StopBits><Port_1_Devices>"
           + devices
           + "</Port_1_Devices><Port_0_Baud>3</Port_0_Baud><Port_0_Par>0</Port_0_Par>"
             "<Port_0_StopBits>1</Port_0_StopBits><Port_0_Devices>"
           + devices
           + "</Port_0_Devices><Port_Master_Serial>1</Port_Master_Serial><Port_Master_Baud>4</Port_Master_Baud>"
             "<Port_Master_Par>2</Port_Master_Par><Port_Master_StopBits>0</Port_Master_StopBits>"
             "<Port_Master_TO>1000</Port_Master_TO><Ethernet_IP1>192</Ethernet_IP1><Ethernet_IP2>168</Ethernet_IP2>"
             "<Ethernet_IP3>0</Ethernet_IP3><Ethernet_IP4>10</Ethernet_IP4><Ethernet_SM1>255</Ethernet_SM1>"
             "<Ethernet_SM2>255</Ethernet_SM2><Ethernet_SM3>255</Ethernet_SM3><Ethernet_SM4>0</Ethernet_SM4>"
             "<Ethernet_GAT1>192</Ethernet_GAT1><Ethernet_GAT2>168</Ethernet_GAT2><Ethernet_GAT3>0</Ethernet_GAT3>"
             "<Ethernet_GAT4>1</Ethernet_GAT4><Ethernet_EN_GAT>1</Ethernet_EN_GAT></Par_Gen>"
             "<!--SW_VERSION = 2.100-->";
}

// A temporary folder that holds the largest ParGen.xml and is removed together with the object;
// the images are written into the same folder.
struct Configuration
{
    QTemporaryDir folder;
    QString pargen;

    // With an empty base the folder goes into the system's temporary folder, otherwise under base
    // (for example /dev/shm); QTemporaryDir fills in the XXXXXX to make the name unique.
    explicit Configuration(const QString& base = {})
        : folder(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/sw58302-bench-XXXXXX")
                                : base + QStringLiteral("/sw58302-bench-XXXXXX"))
        , pargen(folder.filePath(QStringLiteral("ParGen.xml")))
    {
        QFile file(pargen);
        const QByteArray content = Largest_ParGen();
        // An invalid folder, a failed open or a short write aborts the process, so no benchmark
        // runs without its input file.
        if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            std::abort();
        }
    }
};

// Each iteration builds the images from the file and then writes them into the configuration
// folder, reusing one image set; the first failure marks the run as skipped and ends the loop.
void Create_And_Save_Banks_In(benchmark::State& state, const QString& base)
{
    Configuration conf(base);
    TBank_Images images;
    for (auto _ : state) {
        if (!Create_Banks(conf.pargen, images).ok() || !Save_Banks(conf.folder.path(), images).ok()) {
            state.SkipWithError("build failed");
            break;
        }
        // Using the result keeps the compiler from discarding the build as unused work.
        benchmark::DoNotOptimize(images.Bank.size());
    }
}

void BM_Create_And_Save_Banks(benchmark::State& state)
{
    Create_And_Save_Banks_In(state, {});
}

// The same in a folder in memory (tmpfs), where the flush of each file costs nothing: the
// program's own share of the build and the three writes.
void BM_Create_And_Save_Banks_Memory(benchmark::State& state)
{
    // Where /dev/shm is missing or not writable the benchmark is skipped rather than run on disk.
    const QString shm = QStringLiteral("/dev/shm");
    if (!QFileInfo(shm).isDir() || !QFileInfo(shm).isWritable()) {
        state.SkipWithError("no folder in memory (/dev/shm)");
        return;
    }
    Create_And_Save_Banks_In(state, shm);
}

// The build alone, without the three writes, in the default temporary folder.
void BM_Create_Banks(benchmark::State& state)
{
    Configuration conf;
    TBank_Images images;
    for (auto _ : state) {
        if (!Create_Banks(conf.pargen, images).ok()) {
            state.SkipWithError("build failed");
            break;
        }
        benchmark::DoNotOptimize(images.BankK1.size());
    }
}

} // namespace

// Wall time: the three atomic writes wait for the disk.
BENCHMARK(BM_Create_And_Save_Banks)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
// Without UseRealTime the iteration count is chosen from CPU time.
BENCHMARK(BM_Create_And_Save_Banks_Memory)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_Create_Banks)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
