#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TFDevice_Check;
class TText_Table;

// The ways to the device check window: the main window's configuration box (context menu and
// Ctrl+D) and the update dialog's link. The main window owns one entry, and through it the one
// check window of the run, created on its first opening.
class Device_Check_Entry : public QObject
{
    Q_OBJECT

public:
    // Adds the shortcut (Ctrl+D) to main_window, which owns the entry. texts: the run's table.
    Device_Check_Entry(const TText_Table& texts, QWidget* main_window);

    // Opens the check of the open configuration (the one Configuration_Changed named last) on top of from's window;
    // with no configuration open it says to open or create one first. A check under way is only raised.
    void Open(QWidget* from);

    // Appends the entry that opens the check to a context menu of the main window (the
    // configuration box's).
    QAction* Add_Action(QMenu* menu);

    // The window, once it has been opened (else null).
    TFDevice_Check* Window() const;

    // Re-applies the texts after a language change.
    void Set_Lang();

    // Step 1 opened another configuration (conf_path; empty: none): a window left open shows the
    // new one, so a check started from it asks that one's devices and goes into that one's
    // records. A check under way ends on the configuration it was started for.
    void Configuration_Changed(const QString& conf_path);

    // Asked before each opening; false stops it (the main window's check that the open
    // configuration is still there, which says why itself).
    void Set_Before_Open(std::function<bool()> before_open) { m_before_open = std::move(before_open); }

private:
    const TText_Table& m_texts;
    QString m_conf_path; // of the open configuration; empty while none is open
    std::function<bool()> m_before_open;
    QWidget* m_main_window;
    QPointer<TFDevice_Check> m_window;
};
