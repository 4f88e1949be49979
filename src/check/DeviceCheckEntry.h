#pragma once

#include <QList>

class QAction;
class QMenu;
class QWidget;
class TFDevice_Check;

// The ways to the device check window: the main window's configuration box (context menu and
// Ctrl+D) and the update dialog's link. There is one window for the run.

// Opens the check of the open configuration on top of from's window; with no configuration open
// it shows the main window's "not valid" message instead. A check under way is only raised.
void Open_Device_Check(QWidget* from);

// Adds the shortcut (Ctrl+D) to window.
void Install_Device_Check_Entry(QWidget* window);

// Appends the entry that opens the check to a context menu of window (the configuration box's).
QAction* Add_Device_Check_Action(QMenu* menu, QWidget* window);

// The window, once it has been opened (else null).
TFDevice_Check* Device_Check_Window();

// Re-applies the texts after a language change.
void Device_Check_Set_Lang();
