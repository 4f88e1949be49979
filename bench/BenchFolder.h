#pragma once

// What the benchmarks work on: a program folder as a technician's machine has it after some use
// (settings file, a complete language file, one configuration with the largest ParGen.xml the
// dialog can produce), so that every measured operation reads real files of full size.
#include "language/DefaultTexts.h"
#include "language/ULanguage.h"
#include "settings/ParGenModel.h"
#include "shell/ProgramSettings.h"
#include "shell/UComon.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringConverter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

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

// A fresh program folder: in the temporary folder and removed again at the end, or in the given
// empty folder, which the caller removes. The application state is left untouched: the
// program's own start-up reads the folder.
class Program_Folder
{
public:
    explicit Program_Folder(const QString& given = {})
    {
        if (given.isEmpty()) {
            m_temporary = std::make_unique<QTemporaryDir>();
            if (!m_temporary->isValid()) {
                Fail("temporary folder");
            }
            m_path = m_temporary->path();
        } else {
            m_path = QDir(given).absolutePath();
        }
        const QDir program(m_path);
        for (const QString& folder : {QStringLiteral("MASTER"), QStringLiteral("LANGUAGE"),
                                      QStringLiteral("PROJECTS/") + Configuration_Name + QStringLiteral("/bin")}) {
            if (!program.mkpath(folder)) {
                Fail("program folders");
            }
        }
        TApplication_State settings;
        Apply_Settings_Defaults(settings);
        settings.Conf_Name = Configuration_Name;
        settings.Language_Name = Language_Name;
        Write_Plain(program.filePath(QStringLiteral("Tessaly.xml")), Program_Settings_Bytes(settings));
        Write_Plain(Language_File(), Complete_Language_File());
        Write_Plain(ParGen_File(), ParGen_Xml_Bytes(Largest_ParGen_Values()));
    }

    QString Path() const { return m_path; }
    QString Language_Folder() const { return QDir(m_path).filePath(QStringLiteral("LANGUAGE")); }
    QString Language_File() const { return QDir(Language_Folder()).filePath(Language_Name + QStringLiteral(".lng")); }
    QString Configuration_Folder() const
    {
        return QDir(m_path).filePath(QStringLiteral("PROJECTS/") + Configuration_Name);
    }
    QString ParGen_File() const { return QDir(Configuration_Folder()).filePath(QStringLiteral("ParGen.xml")); }

private:
    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_path;
};

} // namespace bench
