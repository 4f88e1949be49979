#pragma once

#include "common/AtomicFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace pugi {
class xml_document;
}

// The communication settings of one configuration, as ParGen.xml stores them. List values are
// the zero-based indices of the dialog's fixed lists and are kept as loaded, even outside their
// list; texts are kept exactly as typed.
struct TParGen_Values
{
    int Device_Type_Type = 0;
    int Port_1_Baud = 7;
    int Port_1_Par = 0;
    int Port_1_StopBits = 0;
    QStringList Port_1_Devices;
    int Port_0_Baud = 7;
    int Port_0_Par = 0;
    int Port_0_StopBits = 0;
    QStringList Port_0_Devices;
    int Port_Master_Serial = 0;
    int Port_Master_Baud = 7;
    int Port_Master_Par = 0;
    int Port_Master_StopBits = 0;
    QString Port_Master_TO = QStringLiteral("1000");
    std::array<QString, 4> Ethernet_IP = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"),
                                          QStringLiteral("10")};
    std::array<QString, 4> Ethernet_SM = {QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("255"),
                                          QStringLiteral("0")};
    std::array<QString, 4> Ethernet_GAT = {QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("0"),
                                           QStringLiteral("1")};
    bool Ethernet_EN_GAT = false;

    bool operator==(const TParGen_Values&) const = default;
};

// Items of the dialog's fixed lists; their texts are not translated.
const QStringList& Device_Type_Items();
const QStringList& Baud_Rate_Items();
const QStringList& Parity_Items();
const QStringList& Stop_Bits_Items();
const QStringList& Master_Serial_Items();

// The values of a configuration that has no ParGen.xml yet (device type 1).
TParGen_Values ParGen_Defaults_Without_File();
// The value each element takes when the file lacks it or it does not parse (device type 0).
TParGen_Values ParGen_Defaults_For_Missing_Elements();

// The 27 element names under Par_Gen, in the order in which the file stores them.
const std::array<const char*, 27>& ParGen_Element_Names();

inline const QString ParGen_Version_Comment = QStringLiteral("SW_VERSION = 2.100");

// What a reader sees in ParGen.xml before applying defaults of its own: the text of each of the
// 27 elements that is present (the first of that name under the root) and the two device lists
// (every child node of the list element, in document order, whatever its name). The image
// builder applies different defaults than the dialog, so this holds no interpretation at all.
struct TParGen_Raw
{
    QHash<QString, QString> Texts; // element name -> text, only for elements present
    QStringList Port_1_Devices;
    QStringList Port_0_Devices;

    std::optional<QString> Text(const QString& element) const;
};

enum class ParGen_Load
{
    Loaded,
    No_File,   // nothing at the path: the caller applies its defaults for a missing file
    Malformed, // the file exists but could not be read or parsed; error holds the reason
};

TParGen_Raw Read_ParGen_Raw(const pugi::xml_document& document);
ParGen_Load Read_ParGen_Raw_File(const QString& path, TParGen_Raw& raw, QString& error);
ParGen_Load Read_ParGen_Raw_Bytes(const QByteArray& bytes, TParGen_Raw& raw, QString& error);

// The dialog's reading of the raw texts: missing or unparseable elements take their own default.
TParGen_Values ParGen_Values_From_Raw(const TParGen_Raw& raw);

// Reads ParGen.xml with the dialog's defaults; without a file, values become the defaults
// without a file. On Malformed, values are left untouched.
ParGen_Load Read_ParGen_File(const QString& path, TParGen_Values& values, QString& error);

// The whole file: Par_Gen with the 27 elements in order, then the version comment; raw UTF-8,
// no declaration, no whitespace.
QByteArray ParGen_Xml_Bytes(const TParGen_Values& values);

// Replaces the file whole; the previous file survives a failed write.
Write_Result Write_ParGen_File(const QString& path, const TParGen_Values& values);
