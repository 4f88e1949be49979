/*
 * Passes the report straight to Message_Box::Report.
 */
#include "common/ErrorReport.h"

#include "common/MessageBox.h"

void Show_Error_Report(QWidget* parent, const QString& text)
{
    Message_Box::Report(parent, text);
}
