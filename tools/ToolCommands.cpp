#include "ToolCommands.h"

#include "ToolCommand.h"

// The one list of commands: a new command adds its declaration here.
const QList<Command_Declaration>& Tool_Commands()
{
    static const QList<Command_Declaration> commands{
        Build_Images_Command(), Check_Command(),  Dump_Command(),    Lang_Check_Command(),
        List_Command(),         Show_Command(),   Set_Command(),     New_Command(),
        Duplicate_Command(),    Rename_Command(), Delete_Command(),  Export_Command(),
        Import_Command(),       Report_Command(), History_Command(), Update_Command(),
    };
    return commands;
}
