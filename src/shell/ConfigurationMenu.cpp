/*
 * Builds the keyboard and context actions of the open dialog's list and carries each out on the
 * configuration folders, then tells the owner by signals. The constructor attaches the actions to
 * the list, and Update_Enabled keeps them in step with the current item and the selection.
 * Duplicate, rename and the fallback of import go through Ask_Name, which runs the operation
 * inside the name dialog, so a refused name keeps the dialog open. m_open_name is shared by rename
 * and delete. m_last_archive_folder carries the folder from one export or import to the next.
 */
#include "shell/ConfigurationMenu.h"

#include "archives/ConfigurationArchive.h"
#include "common/MessageBox.h"
#include "common/TextApplier.h"
#include "configurations/ConfigurationFolders.h"
#include "configurations/ConfigurationOperations.h"
#include "language/ULanguage.h"
#include "language/texts/OpenConfTexts.h"
#include "shell/ConfigurationNameDialog.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QStandardPaths>

namespace {

// The action is parented to the dialog, so Apply_Texts on the dialog reaches it by object name. It
// is added to the list so that it shows in the list's context menu. Empty keys leave it without a
// shortcut.
QAction* Make_Action(QWidget* dialog, QListWidget* list, const char* name, const QKeySequence& keys)
{
    auto* action = new QAction(dialog);
    action->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) {
        action->setShortcut(keys);
        // Only while the list has the focus: Del and F2 mean something else in other controls.
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    list->addAction(action);
    return action;
}

// A refusal for a name rule makes import ask for another name instead of failing.
bool Is_Name_Problem(const Configuration_Result& result)
{
    return Is_Name_Rule_Message(result.message);
}

} // namespace

TConfiguration_Menu::TConfiguration_Menu(const TText_Table& texts, const QString& projects_path, QWidget* dialog,
                                         QListWidget* list)
    : QObject(dialog)
    , m_texts(texts)
    , m_projects_path(projects_path)
    , m_dialog(dialog)
    , m_list(list)
{
    // With this policy a right click shows exactly the actions added to the list.
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    A_Duplicate = Make_Action(dialog, list, "A_Duplicate", QKeySequence(Qt::CTRL | Qt::Key_D));
    A_Rename = Make_Action(dialog, list, "A_Rename", QKeySequence(Qt::Key_F2));
    A_Delete = Make_Action(dialog, list, "A_Delete", QKeySequence(QKeySequence::Delete));
    A_Export = Make_Action(dialog, list, "A_Export", {});
    A_Import = Make_Action(dialog, list, "A_Import", {});
    A_Update_Selected = Make_Action(dialog, list, "A_Update_Selected", QKeySequence(Qt::CTRL | Qt::Key_U));
    // A build without archives has nothing to offer here.
    A_Export->setVisible(Configuration_Archives_Available());
    A_Import->setVisible(Configuration_Archives_Available());
    connect(A_Duplicate, &QAction::triggered, this, &TConfiguration_Menu::Duplicate_Click);
    connect(A_Rename, &QAction::triggered, this, &TConfiguration_Menu::Rename_Click);
    connect(A_Delete, &QAction::triggered, this, &TConfiguration_Menu::Delete_Click);
    connect(A_Export, &QAction::triggered, this, &TConfiguration_Menu::Export_Click);
    connect(A_Import, &QAction::triggered, this, &TConfiguration_Menu::Import_Click);
    connect(A_Update_Selected, &QAction::triggered, this, &TConfiguration_Menu::Update_Selected_Click);
    // The current row and the selection change independently. The single-item actions follow the
    // current item, while Update Selected follows the selection.
    connect(list, &QListWidget::currentRowChanged, this, &TConfiguration_Menu::Update_Enabled);
    connect(list, &QListWidget::itemSelectionChanged, this, &TConfiguration_Menu::Update_Enabled);
    // Sets the initial state before either signal has fired.
    Update_Enabled();
}

void TConfiguration_Menu::Set_Lang()
{
    // The actions are children of the dialog.
    Apply_Texts(m_dialog, Open_Conf_Text::Menu_Set_Lang_Table, m_texts);
}

QString TConfiguration_Menu::Archive_Folder() const
{
    // The remembered folder is used only while it still exists as a folder.
    return !m_last_archive_folder.isEmpty() && QFileInfo(m_last_archive_folder).isDir()
               ? m_last_archive_folder
               : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString TConfiguration_Menu::Ask_Archive_File(bool for_export, const QString& suggestion) const
{
    // A chooser that has been set takes precedence over the file dialogs.
    if (Choose_Archive_File) {
        return Choose_Archive_File(m_dialog, for_export, suggestion);
    }
    if (for_export) {
        return QFileDialog::getSaveFileName(m_dialog, m_texts[Open_Conf_Text::Export_Title], suggestion,
                                            m_texts[Open_Conf_Text::Archive_Files]);
    }
    return QFileDialog::getOpenFileName(m_dialog, m_texts[Open_Conf_Text::Import_Title], suggestion,
                                        m_texts[Open_Conf_Text::Archive_Files]);
}

QString TConfiguration_Menu::Selected() const
{
    const QListWidgetItem* item = m_list->currentItem();
    // With no current item the result is empty, and every click handler returns early on that.
    return item ? item->text() : QString();
}

bool TConfiguration_Menu::Is_Open(const QString& name) const
{
    // An empty name never counts as open, so while nothing is open this is always false.
    return !name.isEmpty() && m_open_name == name;
}

void TConfiguration_Menu::Update_Enabled()
{
    const bool selected = m_list->currentItem() != nullptr;
    A_Duplicate->setEnabled(selected);
    A_Rename->setEnabled(selected);
    A_Delete->setEnabled(selected);
    A_Export->setEnabled(selected);
    A_Update_Selected->setEnabled(!m_list->selectedItems().isEmpty());
}

QString TConfiguration_Menu::Ask_Name(int caption, int label, const QString& name,
                                      const std::function<Configuration_Result(const QString&)>& operation,
                                      const QString& note)
{
    const TText_Table& texts = m_texts;
    // Set only when the operation succeeds; because the dialog closes only after such a success,
    // it holds the accepted name.
    QString done;
    TFConfiguration_Name ask(texts, m_dialog, texts[caption], texts[label], name, [&](const QString& typed) {
        const Configuration_Result result = operation(typed);
        if (!result.ok()) {
            Message_Box::Error(m_dialog, Configuration_Result_Text(texts, result));
            // Returning false keeps the name dialog open with the typed text after the error is
            // shown.
            return false;
        }
        done = typed;
        return true;
    });
    if (!note.isEmpty()) {
        ask.Set_Note(note);
    }
    return ask.exec() == QDialog::Accepted ? done : QString();
}

void TConfiguration_Menu::Duplicate_Click()
{
    const QString name = Selected();
    if (name.isEmpty()) {
        return;
    }
    // The copy is offered a free name at once: "NAME (2)", or the next free number.
    const QString created =
        Ask_Name(Open_Conf_Text::Duplicate_Title, Open_Conf_Text::Copy_Name, Next_Free_Copy_Name(m_projects_path, name),
                 [&](const QString& new_name) { return Duplicate_Configuration(m_projects_path, name, new_name); });
    // Empty means the dialog was cancelled.
    if (!created.isEmpty()) {
        emit Configurations_Changed(created);
    }
}

void TConfiguration_Menu::Rename_Click()
{
    const QString name = Selected();
    if (name.isEmpty()) {
        return;
    }
    const QString renamed =
        Ask_Name(Open_Conf_Text::Rename_Title, Open_Conf_Text::New_Name, name,
                 [&](const QString& new_name) { return Rename_Configuration(m_projects_path, name, new_name); });
    if (renamed.isEmpty()) {
        return;
    }
    // The old name is compared before m_open_name is updated.
    if (Is_Open(name)) {
        m_open_name = renamed;
        emit Open_Configuration_Renamed(renamed);
    }
    emit Configurations_Changed(renamed);
}

void TConfiguration_Menu::Delete_Click()
{
    const QString name = Selected();
    if (name.isEmpty() || !Message_Box::Confirm(m_dialog, m_texts[Open_Conf_Text::Delete_Question] + name)) {
        return;
    }
    // Read before the delete; it compares names only.
    const bool was_open = Is_Open(name);
    const Configuration_Result result =
        Delete_Configuration(m_projects_path, name, QDateTime::currentDateTime(), Move_To_Trash);
    if (!result.ok()) {
        Message_Box::Error(m_dialog, Configuration_Result_Text(m_texts, result));
        // The list is still read again on failure, keeping the same name selected.
        emit Configurations_Changed(name);
        return;
    }
    if (was_open) {
        m_open_name.clear();
        emit Open_Configuration_Deleted();
    }
    // An empty name selects nothing after the deletion.
    emit Configurations_Changed({});
}

void TConfiguration_Menu::Export_Click()
{
    const QString name = Selected();
    if (name.isEmpty()) {
        return;
    }
    // With Archive_Folder "/home/u/Documents" and name "Cfg", the suggestion is
    // "/home/u/Documents/Cfg.zip".
    const QString path = Ask_Archive_File(true, QDir(Archive_Folder()).filePath(name + QStringLiteral(".zip")));
    if (path.isEmpty()) {
        return;
    }
    // The folder is remembered as soon as a file is chosen, even if the export then fails.
    m_last_archive_folder = QFileInfo(path).absolutePath();
    const Configuration_Result result = Export_Configuration(m_projects_path, name, path);
    if (!result.ok()) {
        Message_Box::Error(m_dialog, Configuration_Result_Text(m_texts, result));
        return;
    }
    Message_Box::Information(m_dialog, m_texts[Open_Conf_Text::Exported_To].arg(QDir::toNativeSeparators(path)));
}

void TConfiguration_Menu::Import_Click()
{
    const QString path = Ask_Archive_File(false, Archive_Folder());
    if (path.isEmpty()) {
        return;
    }
    m_last_archive_folder = QFileInfo(path).absolutePath();
    Configuration_Content content;
    // The archive is read once; every install attempt, including those made from the name dialog,
    // reuses this content.
    if (const Configuration_Result read = Read_Configuration_Archive(path, content); !read.ok()) {
        Message_Box::Error(m_dialog, Configuration_Result_Text(m_texts, read));
        return;
    }
    const QString projects = m_projects_path;
    // The lambda captures content by reference, which stays alive until Ask_Name returns.
    const auto install = [&](const QString& name) {
        return Install_Configuration(projects, name, content, Configuration_Texts::Import_Failed);
    };
    const TText_Table& texts = m_texts;
    // The archive's own name first; only when it cannot be used is the user asked for another.
    int problem = New_Configuration_Name_Problem(projects, content.folder);
    // Zero means the archive's own name passes the checks; the install can still refuse it for a
    // name rule, and then the dialog below is shown too.
    if (problem == 0) {
        const Configuration_Result result = install(content.folder);
        if (result.ok()) {
            emit Configurations_Changed(content.folder);
            return;
        }
        if (!Is_Name_Problem(result)) {
            Message_Box::Error(m_dialog, Configuration_Result_Text(texts, result));
            return;
        }
        // Both the name check and the install refusal give a message number, which is then used to
        // look up the note in the texts.
        problem = result.message;
    }
    // Not a failure: the name dialog comes at once and says why the archive's name is not used.
    const QString imported =
        Ask_Name(Open_Conf_Text::Import_Title, Open_Conf_Text::Imported_Name, content.folder, install, texts[problem]);
    if (!imported.isEmpty()) {
        emit Configurations_Changed(imported);
    }
}

void TConfiguration_Menu::Update_Selected_Click()
{
    // In the order the list shows them, whatever order they were clicked in.
    QStringList names;
    // Rows are walked in order, so the names come out in list order.
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->isSelected()) {
            names << m_list->item(row)->text();
        }
    }
    if (!names.isEmpty()) {
        emit Update_Selected_Requested(names);
    }
}
