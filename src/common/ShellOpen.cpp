/*
 * Routes each open request through a handler kept in a function-local static, and falls back to
 * QDesktopServices while that handler is empty.
 */
#include "common/ShellOpen.h"

#include <QDesktopServices>

namespace {

Shell_Open_Handler& Current_Handler()
{
    static Shell_Open_Handler handler;
    return handler;
}

} // namespace

void Shell_Open(const QUrl& url)
{
    if (Current_Handler()) {
        Current_Handler()(url);
        return;
    }
    QDesktopServices::openUrl(url);
}

void Set_Shell_Open_Handler(Shell_Open_Handler handler)
{
    Current_Handler() = std::move(handler);
}
