#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QListWidget;
class QWidget;
struct Configuration_Result;

// Chooses the archive file of an export (save) or an import (open); empty when the user cancels.
using Archive_File_Chooser = std::function<QString(QWidget* parent, bool for_export, const QString& suggestion)>;
// Replaces the file dialogs (tests); an empty function restores them.
void Set_Archive_File_Chooser(Archive_File_Chooser chooser);

// The context menu and keys of the open dialog's list: duplicate, rename, delete, export and
// import the current configuration, and update the selected ones. It tells the owner by signals
// when the open configuration was renamed or deleted, when the list must be read again and which
// configurations to update.
class TConfiguration_Menu : public QObject
{
    Q_OBJECT

public:
    TConfiguration_Menu(QWidget* dialog, QListWidget* list);

    void Set_Lang();

    void Duplicate_Click();
    void Rename_Click();
    void Delete_Click();
    void Export_Click();
    void Import_Click();
    void Update_Selected_Click();

signals:
    void Open_Configuration_Renamed(const QString& new_name);
    void Open_Configuration_Deleted();
    // The configurations changed; select names this one when it is not empty.
    void Configurations_Changed(const QString& select);
    // The selected configurations, in list order, to be updated one after another.
    void Update_Selected_Requested(const QStringList& names);

private:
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

    QWidget* m_dialog;
    QListWidget* m_list;
};
