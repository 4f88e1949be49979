/*
 * Sends every message box through one recorder check. While test recording is active, each call
 * appends its kind and text instead of showing a box, and Confirm takes its answer from a queue.
 * Start_Recording and Stop_Recording both reset the whole recorder, including shown messages and
 * queued answers.
 */
#include "common/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QQueue>

namespace Message_Box {
namespace {

struct Recorder
{
    bool active = false;
    QList<Shown> shown;
    QQueue<bool> answers;
};

Recorder& The_Recorder()
{
    // The recorder is created on first use and shared by all calls.
    static Recorder recorder;
    return recorder;
}

QString Box_Title()
{
    return QApplication::applicationDisplayName();
}

bool Record(Kind kind, const QString& text)
{
    Recorder& recorder = The_Recorder();
    if (!recorder.active) {
        return false;
    }
    recorder.shown.append({kind, text});
    return true;
}

} // namespace

void Error(QWidget* parent, const QString& text)
{
    if (!Record(Kind::Error, text)) {
        QMessageBox::critical(parent, Box_Title(), text, QMessageBox::Ok);
    }
}

void Warning(QWidget* parent, const QString& text)
{
    if (!Record(Kind::Warning, text)) {
        QMessageBox::warning(parent, Box_Title(), text, QMessageBox::Ok);
    }
}

void Information(QWidget* parent, const QString& text)
{
    if (!Record(Kind::Information, text)) {
        QMessageBox::information(parent, Box_Title(), text, QMessageBox::Ok);
    }
}

bool Confirm(QWidget* parent, const QString& text)
{
    if (Record(Kind::Confirm, text)) {
        Recorder& recorder = The_Recorder();
        // An empty queue answers No; each answer is used once, in the order queued.
        return !recorder.answers.isEmpty() && recorder.answers.dequeue();
    }
    // No is the default button, so pressing Enter answers No.
    return QMessageBox::question(parent, Box_Title(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void Report(QWidget* parent, const QString& text)
{
    if (!Record(Kind::Report, text)) {
        // Report shows the same critical box as Error; only the recorded kind differs.
        QMessageBox::critical(parent, Box_Title(), text, QMessageBox::Ok);
    }
}

void Start_Recording()
{
    The_Recorder() = Recorder{};
    The_Recorder().active = true;
}

void Stop_Recording()
{
    The_Recorder() = Recorder{};
}

bool Is_Recording()
{
    return The_Recorder().active;
}

void Queue_Answer(bool yes)
{
    The_Recorder().answers.enqueue(yes);
}

QList<Shown> Recorded()
{
    return The_Recorder().shown;
}

void Clear_Recorded()
{
    The_Recorder().shown.clear();
}

} // namespace Message_Box
