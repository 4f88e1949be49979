// A second process for the tests of files that several processes share: it works on them until a
// test kills it (kill -9), so the test sees what such a kill leaves behind.
//   save-images CONF PARGEN_A PARGEN_B   builds and saves CONF's images again and again, from
//                                        PARGEN_A and PARGEN_B in turn, as the configurator does;
//                                        prints "saving" once it has started
#include "image/USaveBincc.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.value(1);
    if (command == QLatin1String("save-images") && arguments.size() == 5) {
        std::puts("saving");
        std::fflush(stdout);
        for (unsigned round = 0;; ++round) {
            // A failure (a lock that a killed partner left for a while) is tried again.
            static_cast<void>(Build_Configuration_Images(arguments[2], arguments[3 + round % 2]));
        }
    }
    std::fputs("usage: sw58302-file-worker save-images CONF PARGEN_A PARGEN_B\n", stderr);
    return 2;
}
