#pragma once

#include <QString>

class QWidget;

// The application's general error report: an unexpected failure (a malformed XML file, a file
// that could not be written) ends the current user action and is shown in an error box; the
// program goes on.
void Show_Error_Report(QWidget* parent, const QString& text);
