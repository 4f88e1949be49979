#pragma once

#include <QUrl>

#include <functional>

// Asks the desktop to open a web address in the user's browser. Tests install a handler that
// records the address instead.
void Shell_Open(const QUrl& url);

using Shell_Open_Handler = std::function<void(const QUrl&)>;
// An empty handler restores the desktop's own.
void Set_Shell_Open_Handler(Shell_Open_Handler handler);
