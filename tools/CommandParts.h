#pragma once

#include "ToolCommand.h"

#include "check/DeviceCheckRecord.h"
#include "settings/ParGenModel.h"

// What several commands share: the options and checks of the commands that reach a converter
// (check, update), and the reading of a configuration folder's settings.

// --json and --quiet, as check and update declare them.
Option_Declaration Json_Option();
Option_Declaration Quiet_Option();

// "expects either --first or --second" unless exactly one of the two is given.
QString Exactly_One_Of(const Command_Line& line, const QString& first, const QString& second);

// Reads CONF_DIR/ParGen.xml as the settings dialog does; prints why when it cannot.
bool Load_Configuration(const QString& command, const QString& folder, TParGen_Values& values, Tool_Streams& streams);

// Keeps a finished device check in its configuration (history line, device-check.json) and says
// on stderr when the history line could not be written.
Device_Check_Saved Save_Check(const QString& command, const Device_Check_Record& record, const TText_Table& texts,
                              Tool_Streams& streams);
