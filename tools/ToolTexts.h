#pragma once

#include "language/ULanguage.h"

// The tool's own text table: each command words what it prints from a table of its own (English,
// or the language it is given), never from a table of the run.

// The English defaults.
TText_Table Tool_Texts();

// The few texts the lowest layer writes itself (a held lock, a refused link) from texts.
void Share_Common_Texts(const TText_Table& texts);
