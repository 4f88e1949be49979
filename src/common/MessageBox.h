#pragma once

#include <QList>
#include <QString>

class QWidget;

// The one way the program shows a message box. In tests a recorder replaces the real boxes:
// what would have been shown is recorded and questions take their answers from a queue.
namespace Message_Box {

enum class Kind
{
    Error,       // error box with one OK button
    Warning,     // warning box with one OK button
    Information, // information box with one OK button
    Confirm,     // question with Yes and No
    Report,      // the general error report of an unexpected failure
};

struct Shown
{
    Kind kind;
    QString text;
};

void Error(QWidget* parent, const QString& text);
void Warning(QWidget* parent, const QString& text);
void Information(QWidget* parent, const QString& text);
// True when the user answers Yes.
bool Confirm(QWidget* parent, const QString& text);
// Used by the general error report only.
void Report(QWidget* parent, const QString& text);

// Test hooks. While recording, no box is shown; Confirm answers from the queue (No when empty).
void Start_Recording();
void Stop_Recording();
bool Is_Recording();
void Queue_Answer(bool yes);
QList<Shown> Recorded();
void Clear_Recorded();

} // namespace Message_Box
