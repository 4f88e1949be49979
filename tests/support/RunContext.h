#pragma once

#include "settings/UParGen.h"
#include "shell/UOpenConf.h"
#include "state/ApplicationState.h"
#include "state/RunTexts.h"
#include "update/UBatchUpdate.h"
#include "update/UBoot.h"
#include "update/UpdateContext.h"

// The windows of Step 2 and Step 3 made by a test as the main window and the open dialog make
// them: with the run's text table and what they work on taken from the run's state, and the
// choices they tell back kept in it.

// The choices of the last update, kept in the run's state for the next one.
inline void Keep_Update_Choices(int option, bool read_back)
{
    App().Last_Update_Option = option;
    App().Last_Read_Back = read_back;
}

// The run's state keeps the choices an update window tells back, as the program's openers do.
inline void Keep_Choices_In_Run(TFBoot* dialog)
{
    QObject::connect(dialog, &TFBoot::Choices_Remembered, dialog, &Keep_Update_Choices);
    QObject::connect(dialog, &TFBoot::Address_Answered, dialog,
                     [](const QString& address) { App().Last_IP_Address = address; });
}

// The open dialog hands "Update selected..." what the run's state holds now, and the run keeps
// the choices the several-converters window tells back, as the main window does.
inline void Keep_Choices_In_Run(TFOpenConf* dialog)
{
    dialog->Set_Update_Context(Update_Context_Of(App()));
    QObject::connect(dialog, &TFOpenConf::Choices_Remembered, dialog, &Keep_Update_Choices);
}

// Shows the update dialog (modeless) with what the run's state holds now.
inline void Show_For_Run(TFBoot* dialog)
{
    dialog->Set_Context(Update_Context_Of(App()));
    dialog->show();
}

// The settings dialog with the run's table, working on the open configuration's ParGen.xml.
class Run_ParGen_Dialog : public TFParGen
{
public:
    explicit Run_ParGen_Dialog(QWidget* parent = nullptr)
        : TFParGen(Text_Table(), parent)
    {
        Set_Configuration(App().ParGen_File, App().Conf_Name);
    }
};

// Shows the settings dialog modally for the configuration open in the run, as Step 2 does.
inline int Execute_For_Run(TFParGen& dialog)
{
    return dialog.Show_For(App().ParGen_File, App().Conf_Name);
}
