#include "shell/Forms.h"

#include "configurations/ConfigurationFolders.h"
#include "options/USoftOptions.h"
#include "settings/UParGen.h"
#include "shell/UAbout.h"
#include "shell/UNew_Project.h"
#include "shell/UOpenConf.h"
#include "shell/UTessalyFirmWare.h"
#include "state/ApplicationState.h"
#include "update/UBoot.h"

TFTessalyFirmWare* FTessalyFirmWare = nullptr;
TFNew_Project* FNew_Project = nullptr;
TFOpenConf* FOpenConf = nullptr;
TFAbout* FAbout = nullptr;
TFSoftOptions* FSoftOptions = nullptr;
TFParGen* FParGen = nullptr;
TFBoot* FBoot = nullptr;

namespace {

template <typename Form> void Destroy(Form*& form)
{
    delete form;
    form = nullptr;
}

} // namespace

void Create_Forms()
{
    // The dialogs are parented to the main window so that they are centred on it and share its
    // task-bar entry.
    FTessalyFirmWare = new TFTessalyFirmWare;
    FNew_Project = new TFNew_Project(FTessalyFirmWare);
    FOpenConf = new TFOpenConf(FTessalyFirmWare);
    // Renaming or deleting the open configuration in the open dialog changes what is open at once,
    // in the main window and in Tessaly.xml.
    QObject::connect(FOpenConf, &TFOpenConf::Open_Configuration_Renamed, FTessalyFirmWare, [](const QString& name) {
        Set_Open_Configuration(App(), name);
        FTessalyFirmWare->Set_Files();
        FTessalyFirmWare->Save_Setting();
    });
    QObject::connect(FOpenConf, &TFOpenConf::Open_Configuration_Deleted, FTessalyFirmWare, [] {
        Set_Open_Configuration(App(), {});
        FTessalyFirmWare->Set_Files();
        FTessalyFirmWare->Save_Setting();
    });
    FAbout = new TFAbout(FTessalyFirmWare);
    FSoftOptions = new TFSoftOptions(FTessalyFirmWare);
    FSoftOptions->Change_Language_Function = [] {
        FTessalyFirmWare->Change_Language();
    };
    FParGen = new TFParGen(FTessalyFirmWare);
    FBoot = new TFBoot(FTessalyFirmWare);
}

void Destroy_Forms()
{
    Destroy(FBoot);
    Destroy(FParGen);
    Destroy(FSoftOptions);
    Destroy(FAbout);
    Destroy(FOpenConf);
    Destroy(FNew_Project);
    Destroy(FTessalyFirmWare);
}
