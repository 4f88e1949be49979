#pragma once

#include <QString>

#include <functional>

class QMenu;
class QWidget;

// The commissioning report in the windows: preview, print with the system's printers, save as
// PDF. Each works on the configuration folder named when the action is chosen; with none (no
// configuration open) it says to open or create one first.
namespace Report_Actions {

// Appends the three report actions for the configuration in conf_path to menu (a context menu,
// built when it opens, which may hold actions of others too).
void Add_To_Menu(QMenu* menu, QWidget* parent, const QString& conf_path);

void Preview(QWidget* parent, const QString& conf_path);
void Print(QWidget* parent, const QString& conf_path);
void Save_Pdf(QWidget* parent, const QString& conf_path);

// Asks for the PDF's file name (a file dialog); an empty answer cancels. Tests replace it.
using Ask_File_Name_Type = std::function<QString(QWidget* parent, const QString& suggested)>;
void Set_Ask_Pdf_File_Name(Ask_File_Name_Type ask);

} // namespace Report_Actions
