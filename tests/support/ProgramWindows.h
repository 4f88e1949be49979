#pragma once

#include "language/ULanguage.h"
#include "options/USoftOptions.h"
#include "settings/UParGen.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "update/UBoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The program's windows for a test, made as the program makes them: the main window, which owns
// the dialogs. The program creates each dialog on its first use; a test creates them all at once
// so that it can reach any of them by these handles before the main window opens it.
inline TFTessalyFirmWare* FTessalyFirmWare = nullptr;
inline TFNew_Project* FNew_Project = nullptr;
inline TFOpenConf* FOpenConf = nullptr;
inline TFAbout* FAbout = nullptr;
inline TFSoftOptions* FSoftOptions = nullptr;
inline TFParGen* FParGen = nullptr;
inline TFBoot* FBoot = nullptr;

inline void Create_Forms()
{
    FTessalyFirmWare = new TFTessalyFirmWare;
    FNew_Project = &FTessalyFirmWare->New_Project_Form();
    FOpenConf = &FTessalyFirmWare->Open_Conf_Form();
    FAbout = &FTessalyFirmWare->About_Form();
    FSoftOptions = &FTessalyFirmWare->Soft_Options_Form();
    FParGen = &FTessalyFirmWare->ParGen_Form();
    FBoot = &FTessalyFirmWare->Boot_Form();
}

// Changes the windows' language as the options dialog does: the language file (a path) is put
// into the program's language folder and the main window's Change_Language loads and applies it.
inline bool Change_Language_To_File(const QString& language_file)
{
    const QString target = QDir(App().Language_Path).filePath(QFileInfo(language_file).fileName());
    QFile::remove(target);
    if (!QFile::copy(language_file, target)) {
        return false;
    }
    FTessalyFirmWare->Change_Language(QFileInfo(language_file).completeBaseName());
    return true;
}

// The same for a table of texts, written whole to a language file called name.
inline bool Change_Language_To_Table(const TText_Table& texts, const QString& name)
{
    QByteArray lines("\xEF\xBB\xBF");
    for (int index = 0; index < TText_Table::Size; ++index) {
        lines += "STR" + QByteArray::number(index) + " = " + texts[index].toUtf8() + "\r\n";
    }
    QFile file(QDir(App().Language_Path).filePath(name + QStringLiteral(".lng")));
    if (!file.open(QIODevice::WriteOnly) || file.write(lines) != lines.size()) {
        return false;
    }
    file.close();
    FTessalyFirmWare->Change_Language(name);
    return true;
}

inline void Destroy_Forms()
{
    delete FTessalyFirmWare;
    FTessalyFirmWare = nullptr;
    FNew_Project = nullptr;
    FOpenConf = nullptr;
    FAbout = nullptr;
    FSoftOptions = nullptr;
    FParGen = nullptr;
    FBoot = nullptr;
}
