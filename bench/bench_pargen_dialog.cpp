// The communication settings dialog must open and follow a change of device type without a
// visible pause: the goal is under 15 ms each, measured to the dialog's next paint, with the
// largest configuration (251 IDs in each list) and the windows created as at program start.
#include "BenchFolder.h"
#include "common/MessageBox.h"
#include "settings/UParGen.h"
#include "state/ApplicationState.h"
#include "support/ProgramWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Notes a paint of the dialog or of any of its controls; with close_dialog set, the first paint
// closes the dialog, so that a modal showing ends once the user would see it.
class Paint_Watch : public QObject
{
public:
    explicit Paint_Watch(TFParGen* dialog)
        : m_dialog(dialog)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~Paint_Watch() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool painted = false;
    bool close_dialog = false;

    // Runs the event loop until the dialog has painted again; false after 5 s without a paint.
    bool Wait()
    {
        QElapsedTimer limit;
        limit.start();
        while (!painted) {
            if (limit.elapsed() > 5000) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && (widget == m_dialog || m_dialog->isAncestorOf(widget))) {
                painted = true;
                if (close_dialog) {
                    QMetaObject::invokeMethod(m_dialog, &QDialog::reject, Qt::QueuedConnection);
                }
            }
        }
        return false;
    }

private:
    TFParGen* m_dialog;
};

// A control of the dialog by its object name.
template <class T> T* Control(const char* name)
{
    return FParGen->findChild<T*>(QString::fromLatin1(name));
}

bool Configuration_Loaded(benchmark::State& state)
{
    if (Control<QListWidget>("LB_Slave1_List_Devices")->count() != 251
        || Control<QListWidget>("LB_Slave0_List_Devices")->count() != 251) {
        state.SkipWithError("the configuration was not loaded");
        return false;
    }
    return true;
}

// Step 2 as the user sees it: exec reads ParGen.xml, fills the controls, stacks and sizes
// the panels and shows the dialog modally; the measure ends when the dialog has painted and
// closed again.
void BM_Show_Settings_Dialog(benchmark::State& state)
{
    Paint_Watch watch(FParGen);
    watch.close_dialog = true;
    for (auto _ : state) {
        watch.painted = false;
        FParGen->exec();
        if (!watch.painted) {
            state.SkipWithError("the dialog was not painted");
            break;
        }
    }
    Configuration_Loaded(state);
    state.counters["widgets"] = static_cast<double>(FParGen->findChildren<QWidget*>().size());
}

// A change of device type in the open dialog: the panels are stacked, captioned and sized
// again and the dialog repaints. Each step goes to the next type (0, 1, 2, 0 ...), so that the
// Ethernet panel and the master's serial row come and go.
void BM_Switch_Device_Type(benchmark::State& state)
{
    Paint_Watch watch(FParGen);
    if (!FParGen->FormShow()) {
        state.SkipWithError("the configuration could not be read");
        return;
    }
    FParGen->show();
    if (!watch.Wait() || !Configuration_Loaded(state)) {
        state.SkipWithError("the dialog was not painted");
        FParGen->hide();
        return;
    }
    QComboBox* device_type = Control<QComboBox>("CB_Device_Type_Type");
    int type = device_type->currentIndex();
    for (auto _ : state) {
        type = (type + 1) % 3;
        watch.painted = false;
        device_type->setCurrentIndex(type);
        if (!watch.Wait()) {
            state.SkipWithError("the dialog was not painted");
            break;
        }
    }
    FParGen->hide();
    QCoreApplication::processEvents();
}

} // namespace

// Both wait in the event loop for the paint, so the wall time is the figure; the CPU column
// shows the program's own share.
BENCHMARK(BM_Show_Settings_Dialog)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Switch_Device_Type)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

int main(int argc, char* argv[])
{
    // The dialog needs no display: without a platform chosen by the caller, draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    int result = 0;
    {
        const bench::Program_Folder folder;
        App().Prog_Path = folder.Path();
        // A message box would wait for a click that never comes.
        Message_Box::Start_Recording();
        Create_Forms();
        if (App().ParGen_File.isEmpty()) {
            std::fprintf(stderr, "start-up did not reopen the configuration\n");
            result = 1;
        } else {
            // What the main window hands the dialog when Step 2 is pressed.
            FParGen->Set_Configuration(App().ParGen_File, App().Conf_Name);
            benchmark::RunSpecifiedBenchmarks();
        }
        Destroy_Forms();
        Message_Box::Stop_Recording();
    }
    benchmark::Shutdown();
    return result;
}
