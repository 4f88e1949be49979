#pragma once

#include "common/AtomicFile.h"

#include <QDateTime>
#include <QString>

class TText_Table;
struct Update_Record;

// The commissioning report of one configuration as HTML: product, configuration, device type,
// the three serial ports, the device-ID lists, the Ethernet settings, the images with their
// sizes and checksums, the update history and the last device check, in the language of texts.
// Preview, printout, PDF and the HTML file are all made from this one text.
struct Report_Html
{
    bool ok = false;
    QString error; // why the report could not be made (an unreadable ParGen.xml)
    QString html;
};

Report_Html Commissioning_Report_Html(const QString& conf_path, const TText_Table& texts, const QDateTime& when);

// The outcome of an update in words, as the report and the history window show it.
QString Updater_Outcome_Text(const Update_Record& record, const TText_Table& texts);
QString Echo_Result_Text(const Update_Record& record, const TText_Table& texts);
QString Update_Option_Text(int option, const TText_Table& texts);
QString Record_Option_Text(const Update_Record& record, const TText_Table& texts); // "-" for a device check
QString Update_Mode_Text(const Update_Record& record, const TText_Table& texts);

// Writes the report's HTML as a UTF-8 file, whole or not at all.
Result Write_Report_Html(const QString& path, const QString& html);
