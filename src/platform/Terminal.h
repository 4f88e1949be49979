#pragma once

// Whether standard error goes to a terminal (a console window on Windows) rather than to a file
// or a pipe: a terminal can take a line that overwrites itself.
bool Standard_Error_Is_Terminal();
