#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The three images of a configuration on disk, and how they are replaced together. A device must
// never get a set of old and new images, not even after the writing process was killed half-way:
// the new images are written beside their targets with a copy of each previous one, a hidden
// journal in the bin folder records the decision ("commit"), and only then do the new files take
// their places. Whoever next finds the journal, or leftovers without one, finishes or undoes that
// save before the images are read.

// bank.bin, bankK1.bin, bankK2.bin: the order of every set of images.
const QStringList& Image_File_Names();

// conf_path's "bin" folder, which holds the images.
QString Image_Folder(const QString& conf_path);

// The configuration folder of path when it names one of the three images in a bin folder
// (".../<configuration>/bin/bankK1.bin"), else empty.
QString Configuration_Of_Image(const QString& path);

// The steps of a save and of its recovery, as a watch sees them.
enum class Image_Save_Step
{
    Write_New,       // an image is written beside its target (bank.bin.new)
    Write_Backup,    // the previous image is copied (bank.bin.backup)
    Write_Commit,    // the journal says commit: from here on the new set wins
    Move_New,        // a new image takes its target's place
    Write_Undo,      // the journal says undo: a move failed, the previous set wins
    Restore_Backup,  // a previous image goes back to its place
    Remove_Journal,  // the save is settled
    Remove_Leftover, // a file that is no longer needed goes
};

// What a watch tells a step: go on; stop there, as a kill would (nothing more is done, nothing
// is tidied); or fail it, as a file system that refuses would.
enum class Image_Save_Turn
{
    Go_On,
    Stop,
    Fail,
};

// Called before each step that changes a file; file is the image the step works on (empty for the
// journal's steps). Tests cut a save off or make a step fail with it.
using Image_Save_Watch = std::function<Image_Save_Turn(Image_Save_Step step, const QString& file)>;

// Replaces the three images in conf_path's bin folder (which must exist) by images, in the order
// of Image_File_Names(). An interrupted earlier save is finished first. After any failure the
// previous images are all there unchanged (or, where there were none, none is), and the result
// names the file that failed. The caller holds the configuration's Folder_Lock.
Result Replace_Image_Files(const QString& conf_path, const std::array<QByteArray, 3>& images,
                           const Image_Save_Watch& watch = {});

// Finishes a save that was cut off in conf_path: a journal that says commit puts the rest of the
// new set in place, one that says undo puts the rest of the previous set back, and without a
// journal the leftovers go and the images stay as they are. Success when nothing was interrupted.
// The caller holds the configuration's Folder_Lock.
Result Finish_Interrupted_Image_Save(const QString& conf_path, const Image_Save_Watch& watch = {});

// What a reader of the images calls first: when conf_path shows signs of an interrupted save,
// takes the configuration's Folder_Lock and finishes it. Success when there was nothing to do.
Result Settle_Image_Files(const QString& conf_path);
