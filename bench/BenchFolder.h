#pragma once

// What the benchmarks work on: a program folder as a technician's machine has it after some use
// (settings file, a complete language file, one configuration with the largest ParGen.xml the
// dialog can produce), so that every measured operation reads real files of full size.
#include "configurations/ProgramSettings.h"
#include "language/DefaultTexts.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringConverter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace bench {

inline const QString Configuration_Name = QStringLiteral("Bench");
inline const QString Language_Name = QStringLiteral("Italiano");

[[noreturn]] inline void Fail(const char* what)
{
    std::fprintf(stderr, "benchmark set-up failed: %s\n", what);
    std::abort();
}

// A language file that defines every one of the 1200 entries, as a translator's file does:
// UTF-8 with byte-order mark, CR LF, a remark on every tenth line, pilcrows wherever a text
// keeps leading or trailing blanks (and for the blank entries).
inline QByteArray Complete_Language_File()
{
    QString texts[TText_Table::Size];
    for (QString& text : texts) {
        text = QStringLiteral(" ");
    }
    for (const Default_Text& entry : Default_Texts()) {
        texts[entry.index] = QString::fromLatin1(entry.text);
    }
    const QChar pilcrow(0x00B6);
    QString file;
    file.reserve(TText_Table::Size * 48);
    file += QStringLiteral("/#/ Complete language file: every entry translated\r\n");
    for (int index = 0; index < TText_Table::Size; ++index) {
        QString text = texts[index];
        if (text.trimmed() != text || text.trimmed().isEmpty()) {
            text = pilcrow + text + pilcrow;
        } else {
            text = QStringLiteral("[it] ") + text;
        }
        file += QStringLiteral("STR%1 = %2").arg(index).arg(text);
        if (index % 10 == 0) {
            file += QStringLiteral(" /#/ checked");
        }
        file += QStringLiteral("\r\n");
    }
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
    return encoder(file);
}

// The largest configuration: device type 1 with every ID 0 to 250 on both slave ports.
inline TParGen_Values Largest_ParGen_Values()
{
    TParGen_Values values = ParGen_Defaults_Without_File();
    values.Device_Type_Type = 1;
    for (int id = 0; id <= 250; ++id) {
        values.Port_1_Devices.append(QString::number(id));
        values.Port_0_Devices.append(QString::number(id));
    }
    values.Ethernet_EN_GAT = true;
    return values;
}

inline void Write_Plain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        Fail(qPrintable(path));
    }
}

inline QString Language_File_In(const QString& program)
{
    return QDir(program).filePath(QStringLiteral("LANGUAGE/") + Language_Name + QStringLiteral(".lng"));
}

inline QString ParGen_File_In(const QString& program)
{
    return QDir(program).filePath(QStringLiteral("PROJECTS/") + Configuration_Name + QStringLiteral("/ParGen.xml"));
}

// Fills an empty folder as the program folder: the program's folders, the settings naming the
// language and the configuration, the language file and the configuration with its ParGen.xml.
inline void Prepare_Program_Folder(const QString& path)
{
    const QDir program(path);
    for (const QString& folder : {QStringLiteral("MASTER"), QStringLiteral("LANGUAGE"),
                                  QStringLiteral("PROJECTS/") + Configuration_Name + QStringLiteral("/bin")}) {
        if (!program.mkpath(folder)) {
            Fail("program folders");
        }
    }
    TProgram_Settings settings;
    Apply_Settings_Defaults(settings);
    settings.Conf_Name = Configuration_Name;
    settings.Language_Name = Language_Name;
    Write_Plain(program.filePath(QStringLiteral("Tessaly.xml")), Program_Settings_Bytes(settings));
    Write_Plain(Language_File_In(path), Complete_Language_File());
    Write_Plain(ParGen_File_In(path), ParGen_Xml_Bytes(Largest_ParGen_Values()));
}

// A folder in memory (tmpfs), where flushing a file to the disk costs nothing: the write
// benchmarks run there as well to show the program's own share apart from the disk's. Empty
// where there is none.
inline QString Memory_Folder()
{
    const QString shm = QStringLiteral("/dev/shm");
    return QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm : QString();
}

// A fresh program folder in the temporary folder (or under base), prepared, and removed again
// at the end. The application state is left untouched: the program's own start-up reads it.
class Program_Folder
{
public:
    explicit Program_Folder(const QString& base = {})
        : m_dir(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/sw58302-bench-XXXXXX")
                               : base + QStringLiteral("/sw58302-bench-XXXXXX"))
    {
        if (!m_dir.isValid()) {
            Fail("temporary folder");
        }
        Prepare_Program_Folder(m_dir.path());
    }

    QString Path() const { return m_dir.path(); }
    QString Language_Folder() const { return QDir(m_dir.path()).filePath(QStringLiteral("LANGUAGE")); }
    QString Language_File() const { return Language_File_In(m_dir.path()); }
    QString ParGen_File() const { return ParGen_File_In(m_dir.path()); }

private:
    QTemporaryDir m_dir;
};

} // namespace bench
