#pragma once

#include "configurations/ConfigurationOperations.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QListWidget;
class QWidget;
class TText_Table;

// Chooses the archive file of an export (save) or an import (open); empty when the user cancels.
using Archive_File_Chooser = std::function<QString(QWidget* parent, bool for_export, const QString& suggestion)>;

// The context menu and keys of the open dialog's list: duplicate, rename, delete, export and
// import the current configuration, and update the selected ones. It tells the owner by signals
// when the open configuration was renamed or deleted, when the list must be read again and which
// configurations to update.
class TConfiguration_Menu : public QObject
{
    Q_OBJECT

public:
    // texts: the run's table; projects_path: the folder of the configurations listed.
    TConfiguration_Menu(const TText_Table& texts, const QString& projects_path, QWidget* dialog, QListWidget* list);

    void Set_Lang();
    // The name of the configuration open in the program (empty: none), which rename and delete
    // report by signals.
    void Set_Open_Name(const QString& name) { m_open_name = name; }

    // The file dialogs of export and import (tests replace them); empty: the system's own.
    Archive_File_Chooser Choose_Archive_File;
    // The move to the system's trash on delete (tests replace it); empty: QFile::moveToTrash.
    Move_To_Trash_Function Move_To_Trash;

signals:
    void Open_Configuration_Renamed(const QString& new_name);
    void Open_Configuration_Deleted();
    // The configurations changed; select names this one when it is not empty.
    void Configurations_Changed(const QString& select);
    // The selected configurations, in list order, to be updated one after another.
    void Update_Selected_Requested(const QStringList& names);

private:
    void Duplicate_Click();
    void Rename_Click();
    void Delete_Click();
    void Export_Click();
    void Import_Click();
    void Update_Selected_Click();

    QAction* A_Duplicate = nullptr;
    QAction* A_Rename = nullptr;
    QAction* A_Delete = nullptr;
    QAction* A_Export = nullptr;
    QAction* A_Import = nullptr;
    QAction* A_Update_Selected = nullptr;

    QString Selected() const;
    // Asks a name until operation accepts it (its refusals are shown); empty when cancelled. A
    // note, when given, stands above the prompt (why a name is asked for).
    QString Ask_Name(int caption, int label, const QString& name,
                     const std::function<Configuration_Result(const QString&)>& operation, const QString& note = {});
    bool Is_Open(const QString& name) const;
    void Update_Enabled();
    QString Ask_Archive_File(bool for_export, const QString& suggestion) const;
    QString Archive_Folder() const;

    const TText_Table& m_texts;
    QString m_projects_path;
    QString m_open_name;
    // The folder of the last archive exported or imported; the documents folder before.
    QString m_last_archive_folder;
    QWidget* m_dialog;
    QListWidget* m_list;
};
