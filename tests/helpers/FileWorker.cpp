// A second process for the tests of files that several processes share: it works on them until a
// test kills it (kill -9), so the test sees what such a kill leaves behind.
//   save-images CONF PARGEN_A PARGEN_B   builds and saves CONF's images again and again, from
//                                        PARGEN_A and PARGEN_B in turn, as the configurator does;
//                                        prints "saving" once it has started
//   hold-staging PROJECTS                makes a staging folder for an import under PROJECTS with
//                                        a file in it, prints its path and keeps it until killed
//   save-and-check CONF PARGEN_A PARGEN_B COUNT
//                                        the same COUNT times, and after each save checks that
//                                        the three images are the ones it built; exit status 3
//                                        when they are not (another process undid the save)
#include "configurations/StagingFolder.h"
#include "image/USaveBincc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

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
    if (command == QLatin1String("save-and-check") && arguments.size() == 6) {
        const QDir bin(QDir(arguments[2]).filePath(QStringLiteral("bin")));
        for (int round = 0; round < arguments[5].toInt(); ++round) {
            const QString& pargen = arguments[3 + round % 2];
            TBank_Images images;
            if (!Create_Banks(pargen, images).ok()) {
                return 1;
            }
            if (const Result saved = Build_Configuration_Images(arguments[2], pargen); !saved.ok()) {
                std::fprintf(stderr, "save %d: %s\n", round, qPrintable(saved.error()));
                return 1;
            }
            // Nobody else writes the images: what this save wrote must still be there.
            const QByteArray expected[] = {images.Bank, images.BankK1, images.BankK2};
            const char* names[] = {"bank.bin", "bankK1.bin", "bankK2.bin"};
            for (int i = 0; i < 3; ++i) {
                QFile file(bin.filePath(QLatin1String(names[i])));
                if (!file.open(QIODevice::ReadOnly) || file.readAll() != expected[i]) {
                    std::fprintf(stderr, "save %d: %s is not the image just saved\n", round, names[i]);
                    return 3;
                }
            }
        }
        return 0;
    }
    if (command == QLatin1String("hold-staging") && arguments.size() == 3) {
        const Staging_Folder staging(arguments[2]);
        QFile file(QDir(staging.Path()).filePath(QStringLiteral("ParGen.xml")));
        if (!staging.Is_Valid() || !file.open(QIODevice::WriteOnly) || file.write("<Par_Gen/>") != 10) {
            return 1;
        }
        file.close();
        std::puts(qPrintable(staging.Path()));
        std::fflush(stdout);
        for (;;) {
            QThread::sleep(60);
        }
    }
    std::fputs(
        "usage: sw58302-file-worker save-images CONF PARGEN_A PARGEN_B | save-and-check CONF PARGEN_A PARGEN_B COUNT\n"
        "       sw58302-file-worker hold-staging PROJECTS\n",
        stderr);
    return 2;
}
