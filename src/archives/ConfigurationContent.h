#pragma once

#include "configurations/ConfigurationOperations.h"

#include <QByteArray>
#include <QString>

// What each file of a configuration may hold, by the rules of the program's own readers: an
// archive is checked against them before anything of it is created on disk.

#include "common/BoundedFile.h"

// The most an archive may unpack to: what the largest legal configuration holds, so that a
// history of any size the program accepts can travel. Configuration_Content_Limit() adds the
// same limits up from the list of files.
constexpr qint64 Archive_Unpacked_Limit = File_Limit::Xml_File + 3 * File_Limit::Image_File + File_Limit::History_File
                                          + File_Limit::Device_Check_File + File_Limit::Report_Details_File;

// Runs every file of content through the reader the program uses for it and its limit; the
// first file refused names itself and why, under failure_message.
Configuration_Result Check_Configuration_Content(const Configuration_Content& content, int failure_message);
