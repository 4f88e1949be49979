#pragma once

#include "CommandDeclaration.h"

// Every command of sw58302-tool, in the order of its list of commands.
const QList<Command_Declaration>& Tool_Commands();
