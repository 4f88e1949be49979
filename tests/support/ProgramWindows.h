#pragma once

#include "options/USoftOptions.h"
#include "settings/UParGen.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UTessalyFirmWare.h"
#include "update/UBoot.h"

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
