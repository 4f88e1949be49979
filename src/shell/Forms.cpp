#include "shell/Forms.h"

#include "shell/UTessalyFirmWare.h"

TFTessalyFirmWare* FTessalyFirmWare = nullptr;

void Create_Forms()
{
    FTessalyFirmWare = new TFTessalyFirmWare;
}

void Destroy_Forms()
{
    delete FTessalyFirmWare;
    FTessalyFirmWare = nullptr;
}
