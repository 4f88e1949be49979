#pragma once

#include "common/Result.h"
#include "common/WorkLock.h"

#include <QString>

#include <memory>

// The work that runs on one configuration for a while, from any process: its update (held by the
// updater for as long as it runs) or its device check. While such work runs the configuration is
// frozen: its settings and images stay as the work read them, and it is not renamed, deleted or
// replaced, so that every record of the work lands in the configuration it started on.

// The lock file inside the configuration folder (a leading dot keeps it out of listings and archives).
QString Configuration_Work_Lock_Path(const QString& conf_path);

// The kinds of work, as the lock file names them.
inline constexpr const char* Work_Update = "update";
inline constexpr const char* Work_Check = "check";
inline constexpr const char* Work_Move = "move"; // a rename or delete, for a moment

// The kind() of a refusal because another holder has the lock: its error is that holder in words.
inline constexpr int Work_Held = 1;
// The kind() of a refusal because work runs on the configuration: its error is the whole sentence.
inline constexpr int Configuration_Frozen = 2;

// Success when no work runs on the configuration; else a failure (kind Configuration_Frozen) that
// names the work. Whoever changes the configuration asks this while holding its Folder_Lock.
Result Check_Not_Frozen(const QString& conf_path);

// The work and its holder in words: "update Plant, Ethernet 10.0.0.5, 2026-12-13 10:00:00, PID 12",
// and, when it runs on another computer, which one and how to clear a lock left there; lock_path
// is the lock file named for that.
QString Work_In_Words(const Work_Description& about, const QString& lock_path);

// Takes lock for the work about names. A refusal (kind Work_Held) is the holder in words; any other
// failure says why no lock could be made.
Result Take_Work(Work_Lock& lock, const Work_Description& about);

// Holds the configuration for work of kind on it (hold is made here, and empty again after a
// failure). The failure names the work that holds it (kind Configuration_Frozen) or says why no
// lock could be made.
Result Hold_Configuration(std::unique_ptr<Work_Lock>& hold, const QString& conf_path, const char* kind,
                          const QString& way = {}, const QString& target = {});
