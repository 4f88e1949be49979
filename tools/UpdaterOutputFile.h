#pragma once

#include <QString>
#include <QTemporaryFile>

// What an updater printed, as --json carries it.
struct Captured_Output
{
    bool ran = false;       // an updater was started for this configuration (its caller knows)
    QString text;           // its last Output_Limit bytes at most, as UTF-8 (bad bytes replaced)
    bool truncated = false; // it printed more than that
};

// A file of its own that takes an updater's output for --json: a file rather than a pipe, so an
// updater that outlives the tool is never cut off by a closed pipe. Removed with this object.
class Updater_Output_File
{
public:
    // What --json keeps of one updater's output: its end, where its verdict stands.
    static constexpr qint64 Output_Limit = 64 * 1024;

    Updater_Output_File();
    ~Updater_Output_File();

    QString Path() const { return m_path; }
    // What the updater printed since its start, read and emptied for the next one.
    Captured_Output Take();

private:
    QString m_path;
};
