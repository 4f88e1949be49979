// Runs a fuzz target over every file of the folders or files named on the command line.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

// The linked fuzz target; each input is passed to it once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// A file that cannot be opened stops the whole run with exit code 2.
void Replay(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
}

} // namespace

int main(int argc, char* argv[])
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(argument).isDir()) {
            // Folders are walked recursively, and only their files are replayed.
            QDirIterator files(argument, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                Replay(files.next());
                ++replayed;
            }
        } else {
            Replay(argument);
            ++replayed;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    // Exit code 1 when nothing was replayed, such as with no arguments or only empty folders.
    return replayed > 0 ? 0 : 1;
}
