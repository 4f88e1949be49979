#include "ToolCommands.h"

// The declarations, one per command file.
Command_Declaration Build_Images_Command();
Command_Declaration Check_Command();
Command_Declaration Dump_Command();
Command_Declaration Lang_Check_Command();
Command_Declaration List_Command();
Command_Declaration Show_Command();
Command_Declaration Set_Command();
Command_Declaration New_Command();
Command_Declaration Duplicate_Command();
Command_Declaration Rename_Command();
Command_Declaration Delete_Command();
Command_Declaration Export_Command();
Command_Declaration Import_Command();
Command_Declaration Report_Command();
Command_Declaration History_Command();
Command_Declaration Update_Command();

// The one list of commands: a new command adds its declaration here, above and in the list.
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
