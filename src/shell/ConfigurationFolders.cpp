/*
 * Keeps the open configuration's name, folder and settings file in the application state. It also
 * checks, creates, lists and finds configuration folders below the projects folder.
 * Set_Open_Configuration sets the name and folder, then calls Set_Conf_Files so that ParGen_File
 * always follows Conf_Path. Create_Configuration_Folder runs every name check before it touches
 * the disk. Open_Configuration_Name recovers the name from the path that was joined.
 */
#include "shell/ConfigurationFolders.h"

#include "common/PathNames.h"
#include "common/PlainText.h"
#include "shell/UComon.h"

#include <QDir>
#include <QFileInfo>

void Set_Conf_Files(TApplication_State& app)
{
    // An empty Conf_Path gives an empty ParGen_File rather than a path built from an empty folder.
    app.ParGen_File = app.Conf_Path.isEmpty() ? QString() : QDir(app.Conf_Path).filePath(QStringLiteral("ParGen.xml"));
}

void Set_Open_Configuration(TApplication_State& app, const QString& name)
{
    app.Conf_Name = name;
    // An empty name also clears the path, so nothing counts as open.
    app.Conf_Path = name.isEmpty() ? QString() : QDir(app.Projects_Path).filePath(name);
    Set_Conf_Files(app);
}

New_Configuration_Outcome Check_New_Configuration_Name(const QString& projects_path, const QString& name)
{
    if (name.isEmpty()) {
        return New_Configuration_Outcome::Empty_Name;
    }
    // Existence is checked before the one-folder rule, so a name that already exists, such as
    // "a/b" when PROJECTS/a/b is there, reports Already_Exists rather than Not_Valid.
    if (QFileInfo::exists(QDir(projects_path).filePath(name))) {
        return New_Configuration_Outcome::Already_Exists;
    }
    // The name becomes a folder name: anything that is not exactly one folder below PROJECTS
    // is refused before the file system is touched.
    if (!Is_Single_Path_Component(name)) {
        return New_Configuration_Outcome::Not_Valid;
    }
    // Created here only means that the name passes; no folder is made.
    return New_Configuration_Outcome::Created;
}

int New_Configuration_Message(New_Configuration_Outcome outcome)
{
    switch (outcome) {
    case New_Configuration_Outcome::Created:
        return 0;
    case New_Configuration_Outcome::Empty_Name:
        return 107;
    case New_Configuration_Outcome::Already_Exists:
        return 106;
    case New_Configuration_Outcome::Not_Valid:
        break;
    }
    // Not_Valid, and any value outside the enumerators, reach this return.
    return 105;
}

New_Configuration_Outcome Create_Configuration_Folder(const QString& projects_path, const QString& name)
{
    if (const New_Configuration_Outcome problem = Check_New_Configuration_Name(projects_path, name);
        problem != New_Configuration_Outcome::Created) {
        return problem;
    }
    const QDir projects(projects_path);
    // A false result from mkdir is reported as Not_Valid.
    if (!projects.mkdir(name)) {
        return New_Configuration_Outcome::Not_Valid;
    }
    // A failure here shows up later, when the images cannot be written.
    QDir(projects.filePath(name)).mkpath(QStringLiteral("bin"));
    return New_Configuration_Outcome::Created;
}

QStringList Existing_Configurations(const QString& projects_path)
{
    if (projects_path.isEmpty()) {
        return {};
    }
    // The list holds folders only, in file-system order; an empty projects path returns nothing
    // instead of listing the current folder.
    return QDir(projects_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

int Search_Configuration(const QStringList& names, const QString& name)
{
    // The first match wins under ASCII case folding, so "cfg" finds "CFG"; -1 when there is none.
    const QString wanted = Ascii_Upper(name);
    for (int i = 0; i < names.size(); ++i) {
        if (Ascii_Upper(names[i]) == wanted) {
            return i;
        }
    }
    return -1;
}

QString Open_Configuration_Name(const TApplication_State& app)
{
    if (app.Conf_Path.isEmpty()) {
        return {};
    }
    // With Projects_Path "/p" and Conf_Path "/p/Cfg" this gives "Cfg". The slash keeps "/p2/x"
    // from matching "/p", and a path outside the projects folder gives empty.
    const QString prefix = app.Projects_Path + QLatin1Char('/');
    return app.Conf_Path.startsWith(prefix) ? app.Conf_Path.mid(prefix.size()) : QString();
}
