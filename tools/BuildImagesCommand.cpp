/*
 * Implements the build-images subcommand. Run takes the single folder argument and checks that it
 * is a directory. It then passes the folder path and its ParGen.xml to Build_Configuration_Images
 * and, on success, lists the three images under bin with their sizes on the out stream.
 * Build_Images_Command returns the declaration the command runner uses for help and usage errors
 * before it calls Run.
 */
#include "ToolCommand.h"

#include "image/USaveBincc.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kName = "build-images";

int Run(const Command_Line& line, Tool_Streams& streams)
{
    // The declaration requires exactly one DIR, and a command's run gets the line only once its
    // arguments are right, so first() always has an element here.
    const QString folder = line.Positional().first();
    if (!QFileInfo(folder).isDir()) {
        Report_Error(streams, kName, QStringLiteral("%1 is not a folder").arg(folder));
        return Exit_Failure;
    }
    const QDir conf(folder);
    const Result result = Build_Configuration_Images(conf.path(), conf.filePath(QStringLiteral("ParGen.xml")));
    if (!result.ok()) {
        Report_Error(streams, kName, result.error());
        return Exit_Failure;
    }
    const QDir bin(conf.filePath(QStringLiteral("bin")));
    // The sizes are read back from disk after the build; QFileInfo gives 0 for a file that does
    // not exist, so such a file is listed with 0 bytes rather than reported as an error.
    for (const char* file : {"bank.bin", "bankK1.bin", "bankK2.bin"}) {
        const QString path = bin.filePath(QString::fromLatin1(file));
        streams.out << "wrote " << QDir::toNativeSeparators(path) << " (" << QFileInfo(path).size() << " bytes)\n";
    }
    return Exit_Ok;
}

} // namespace

Command_Declaration Build_Images_Command()
{
    return {
        .name = kName,
        .summary = "build bin/bank.bin, bin/bankK1.bin and bin/bankK2.bin of a configuration folder",
        .positional = {{"DIR"}},
        .description = "Builds the configuration images of the configuration folder DIR from DIR/ParGen.xml\n"
                       "exactly as the configurator's update step does, and writes them to DIR/bin/bank.bin,\n"
                       "DIR/bin/bankK1.bin and DIR/bin/bankK2.bin (the bin folder is created when missing).\n"
                       "Without ParGen.xml the images hold the device defaults.\n"
                       "\n"
                       "A ParGen.xml that is not well-formed or a device list of more than 255 IDs refuses the\n"
                       "build and no image is written.\n",
        .exit_status = "0 success, 1 build refused or a file not written, 2 wrong usage.\n",
        .run = &Run,
        .expects = "one configuration folder",
    };
}
