#pragma once

#include "configurations/ProgramSettings.h"
#include "update/UpdateContext.h"

#include <QString>

// The run's values, one set for the whole run, owned by the program and read by the main window,
// which hands each window what it works on; the core gets what it needs as plain arguments.
// Paths never end with a separator. A configuration is open exactly when Conf_Path is not empty.
struct TApplication_State : TProgram_Settings
{
    QString Prog_Path;     // folder of the executable
    QString Master_Path;   // Prog_Path/MASTER: firmware files for the updaters
    QString Projects_Path; // Prog_Path/PROJECTS: one folder per configuration
    QString Language_Path; // Prog_Path/LANGUAGE: language files and flag pictures
    QString Conf_Path;     // Projects_Path/Conf_Name while a configuration is open, else empty
    QString ParGen_File;   // Conf_Path/ParGen.xml
    QString Main_Caption;
    QString SW_Code;
    QString SW_Desc;
    int Last_Update_Option = 0;
    bool Last_Read_Back = false;
};

// The one application state of the run.
TApplication_State& App();
// Puts every value back to how the process starts (empty, zero, false). For tests.
void Reset_App_State();

// Sets ParGen_File from Conf_Path (empty while no configuration is open).
void Set_Conf_Files(TApplication_State& app);

// Opens the configuration called name (or, with an empty name, closes the open one).
void Set_Open_Configuration(TApplication_State& app, const QString& name);

// The open configuration's name as it stands in Conf_Path (the part after Projects_Path).
QString Open_Configuration_Name(const TApplication_State& app);

// What an update window works on, from the run's state: the open configuration, the folders,
// the choices of the last update.
Update_Context Update_Context_Of(const TApplication_State& app);
