/*
 * Keeps the run's single state and the helpers that open or close a configuration and derive its
 * paths and file names from the folders.
 */
#include "state/ApplicationState.h"

#include <QDir>

TApplication_State& App()
{
    // Built on the first call and shared by every later call.
    static TApplication_State state;
    return state;
}

void Reset_App_State()
{
    App() = TApplication_State{};
}

void Set_Conf_Files(TApplication_State& app)
{
    app.ParGen_File = app.Conf_Path.isEmpty() ? QString() : QDir(app.Conf_Path).filePath(QStringLiteral("ParGen.xml"));
}

void Set_Open_Configuration(TApplication_State& app, const QString& name)
{
    app.Conf_Name = name;
    app.Conf_Path = name.isEmpty() ? QString() : QDir(app.Projects_Path).filePath(name);
    Set_Conf_Files(app);
}

QString Open_Configuration_Name(const TApplication_State& app)
{
    if (app.Conf_Path.isEmpty()) {
        return {};
    }
    // With Projects_Path "C:/P" and Conf_Path "C:/P/Alpha", the name is "Alpha"; a Conf_Path
    // outside Projects_Path gives an empty name.
    const QString prefix = app.Projects_Path + QLatin1Char('/');
    return app.Conf_Path.startsWith(prefix) ? app.Conf_Path.mid(prefix.size()) : QString();
}

Update_Context Update_Context_Of(const TApplication_State& app)
{
    // The last update's choices travel with the folders, so the next update window can offer them
    // again.
    return {.Conf_Path = app.Conf_Path,
            .Prog_Path = app.Prog_Path,
            .Master_Path = app.Master_Path,
            .Last_IP_Address = app.Last_IP_Address,
            .Last_Update_Option = app.Last_Update_Option,
            .Last_Read_Back = app.Last_Read_Back};
}
