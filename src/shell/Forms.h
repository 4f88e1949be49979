#pragma once

// The single instances of the program's windows. The program entry creates them once, in a
// fixed order (the main window first, because the others read the texts it loads), and they
// live until the program ends.
class TFTessalyFirmWare;
class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;
class TFParGen;
class TFBoot;

extern TFTessalyFirmWare* FTessalyFirmWare;
extern TFNew_Project* FNew_Project;
extern TFOpenConf* FOpenConf;
extern TFAbout* FAbout;
extern TFSoftOptions* FSoftOptions;
extern TFParGen* FParGen;
extern TFBoot* FBoot;

// Creates every window in the program's order.
void Create_Forms();
// Destroys them again, the main window last.
void Destroy_Forms();
