#pragma once

#include "common/Result.h"
#include "common/WorkLock.h"

#include <QString>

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

// The kind() of a refusal because work runs.
inline constexpr int Configuration_Frozen = 2;

// Success when no work runs on the configuration; else a failure (kind Configuration_Frozen) that
// names the work. Whoever changes the configuration asks this while holding its Folder_Lock.
Result Check_Not_Frozen(const QString& conf_path);

// The work and its holder in words: "update Plant, ethernet 10.0.0.5, 2026-12-13 10:00:00, PID 12",
// and, when it runs on another computer, which one and how to clear a lock left there; lock_path
// is the lock file named for that.
QString Work_In_Words(const Work_Description& about, const QString& lock_path);

// The refusal of work that cannot start because other work holds the configuration.
Result Work_Refusal(const Work_Description& holder, const QString& lock_path);

// Takes the configuration's work lock for work of kind on it; the failure names the work that
// holds it (kind Configuration_Frozen) or why no lock could be made.
Result Take_Configuration_Work(Work_Lock& lock, const QString& conf_path, const char* kind, const QString& target = {});
