/*
 * Opens the one device-check window for the configuration the main window reported last, and keeps
 * it parented to the right top-level window. Open runs the before-open hook and refuses when no
 * configuration is open. It creates the window once, held by a QPointer that becomes null if the
 * window is deleted, and attaches it to a modal dialog or to the main window. It reloads the
 * configuration only for an idle window that is hidden or shows another path, then centres, shows
 * and raises it. Configuration_Changed keeps an open, idle window on the current configuration.
 */
#include "check/DeviceCheckEntry.h"

#include "check/UDeviceCheck.h"
#include "common/ErrorReport.h"
#include "common/MessageBox.h"
#include "language/ULanguage.h"
#include "language/texts/CheckTexts.h"
#include "language/texts/MainWindowTexts.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QShortcut>

namespace {

// The main window when from sits in a dialog above it; from's own window otherwise.
QWidget* Main_Window_Of(QWidget* window)
{
    // Climbs from each dialog to the window of its parent until it reaches a window that is no
    // dialog, or a dialog without a parent.
    while (qobject_cast<QDialog*>(window) != nullptr && window->parentWidget() != nullptr) {
        window = window->parentWidget()->window();
    }
    return window;
}

// A modal dialog blocks every window that is not its own; while one is up, the check window
// belongs to it, and goes back to the main window when the dialog closes.
void Attach(TFDevice_Check* check, QWidget* host)
{
    // Nothing is done when the window is already attached here, which also keeps the finished hook
    // from being added twice for the same dialog.
    if (check->parentWidget() == host) {
        return;
    }
    // Qt::Window keeps the check a separate top-level window while it takes host as its parent.
    check->setParent(host, Qt::Window);
    auto* dialog = qobject_cast<QDialog*>(host);
    if (dialog == nullptr || !dialog->isModal()) {
        return;
    }
    QObject::connect(
        dialog, &QDialog::finished, check,
        [check, dialog] {
            // The window may have moved to another host since; in that case this dialog no longer
            // holds it.
            if (check->parentWidget() != dialog) {
                return;
            }
            // Reparenting hides a widget, so visibility is read before the move and restored after
            // it; a running check is shown even if it was hidden.
            const bool keep_open = !check->isHidden() || check->Is_Running();
            check->setParent(Main_Window_Of(dialog), Qt::Window);
            if (keep_open) {
                check->show();
            }
        },
        Qt::SingleShotConnection);
}

// Opens over the window it was asked from, not in a corner of the screen.
void Center_On(QWidget* window, const QWidget* over)
{
    // The frame keeps its size; only its centre is moved onto the other window's centre.
    QRect geometry = window->frameGeometry();
    geometry.moveCenter(over->frameGeometry().center());
    window->move(geometry.topLeft());
}

} // namespace

Device_Check_Entry::Device_Check_Entry(const TText_Table& texts, QWidget* main_window)
    : QObject(main_window)
    , m_texts(texts)
    , m_main_window(main_window)
{
    // Add_Action sets the same key sequence on the menu entry.
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), main_window);
    shortcut->setObjectName(QStringLiteral("SC_Device_Check"));
    connect(shortcut, &QShortcut::activated, this, [this] { Open(m_main_window); });
}

void Device_Check_Entry::Open(QWidget* from)
{
    QWidget* host = from->window();
    // The hook says why itself, so a false here returns silently.
    if (m_before_open && !m_before_open()) {
        return;
    }
    if (m_conf_path.isEmpty()) {
        Message_Box::Information(host, m_texts[Main_Window_Text::Open_Configuration_First]);
        return;
    }
    // The reference means a window created here is stored straight into m_window.
    QPointer<TFDevice_Check>& check = m_window;
    if (check == nullptr) {
        check = new TFDevice_Check(m_texts);
    }
    // The check attaches to the asking window only when that window is the active modal dialog;
    // otherwise it goes to the main window.
    const bool modal_host = QApplication::activeModalWidget() == host;
    Attach(check, modal_host ? host : Main_Window_Of(host));
    // A running check keeps its configuration, and an idle window that is visible on the same path
    // keeps its state.
    if (!check->Is_Running() && (check->isHidden() || check->Conf_Path() != m_conf_path)) {
        if (const Result loaded = check->Load_Configuration(m_conf_path); !loaded.ok()) {
            Show_Error_Report(host, loaded.error());
            return;
        }
    }
    if (check->isHidden()) {
        // Only a window appearing now is centred; one already showing stays where it is.
        Center_On(check, check->parentWidget() != nullptr ? check->parentWidget()->window() : host);
    }
    check->show();
    check->raise();
    check->activateWindow();
}

QAction* Device_Check_Entry::Add_Action(QMenu* menu)
{
    QAction* action = menu->addAction(m_texts[Check_Text::Menu_Entry]);
    action->setObjectName(QStringLiteral("A_Device_Check"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(action, &QAction::triggered, this, [this] { Open(m_main_window); });
    return action;
}

TFDevice_Check* Device_Check_Entry::Window() const
{
    return m_window;
}

void Device_Check_Entry::Configuration_Changed(const QString& conf_path)
{
    m_conf_path = conf_path;
    // Nothing is done without a visible, idle window, or when the window already shows this path;
    // a hidden window loads on its next Open.
    if (m_window == nullptr || m_window->isHidden() || m_window->Is_Running() || m_window->Conf_Path() == m_conf_path) {
        return;
    }
    if (m_conf_path.isEmpty()) {
        m_window->hide();
        return;
    }
    // On failure the window is hidden and the error is reported over the main window.
    if (const Result loaded = m_window->Load_Configuration(m_conf_path); !loaded.ok()) {
        m_window->hide();
        Show_Error_Report(m_main_window, loaded.error());
    }
}

void Device_Check_Entry::Set_Lang()
{
    if (m_window != nullptr) {
        m_window->Set_Lang();
    }
}
