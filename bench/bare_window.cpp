// The floor for the start-up figures: what Qt itself costs to show one empty window of the
// main window's size and paint it once.
#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("SW58302"));
    QWidget window;
    window.resize(694, 352);
    bench::Quit_After_First_Paint quit(&window);
    window.show();
    return QApplication::exec();
}
