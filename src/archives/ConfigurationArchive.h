#pragma once

#include "archives/ConfigurationContent.h"

#include <QByteArray>
#include <QString>

// Configuration archives: one zip file holding a configuration's folder ("<name>/ParGen.xml",
// "<name>/bin/bank.bin", ...). Only present when the program is built with libarchive.

// Archive_Unpacked_Limit (ConfigurationContent.h) bounds what an archive unpacks to; its entries
// are counted as they are read, not as they claim.

// True when this build can read and write archives.
bool Configuration_Archives_Available();

// Reads an archive into content. Refuses absolute and climbing paths, links, devices, FIFOs and
// other special entries, entries that a configuration does not hold, entries of more than one
// folder, a repeated entry, more than Archive_Unpacked_Limit bytes, a damaged archive, and any
// file that the program's own reader for it would refuse or that exceeds that reader's limit.
Configuration_Result Read_Configuration_Archive_Bytes(const QByteArray& bytes, Configuration_Content& content);
Configuration_Result Read_Configuration_Archive(const QString& path, Configuration_Content& content);

// The archive of content.
Configuration_Result Configuration_Archive_Bytes(const Configuration_Content& content, QByteArray& bytes);

// Writes the archive of the configuration name to archive_path (whole, or not at all).
Configuration_Result Export_Configuration(const QString& projects_path, const QString& name,
                                          const QString& archive_path);

// Reads the archive and creates the configuration name from it (the archive's folder name when
// name is empty).
Configuration_Result Import_Configuration(const QString& projects_path, const QString& archive_path,
                                          const QString& name = {});
