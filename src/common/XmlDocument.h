#pragma once

#include "common/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <optional>

// Helpers shared by every reader and writer of the program's XML files. The files use elements
// only; a reader takes the first top-level node as the root (even when that node is a
// declaration or a comment) and looks each value up by element name.

// Loads a file keeping declarations, comments and processing instructions as nodes, so that
// "first top-level node" means what the file really holds. On failure error holds the parser's
// message with the offset in the result. Only a regular file of at most File_Limit::Xml_File bytes is read.
Result Load_Xml_File(const QString& path, pugi::xml_document& document);
Result Load_Xml_Bytes(const QByteArray& bytes, pugi::xml_document& document);

// The document's first top-level node, whatever its kind.
pugi::xml_node Xml_Root(const pugi::xml_document& document);

// Text of the first child element called name, or nothing when there is no such element.
std::optional<QString> Xml_Child_Text(const pugi::xml_node& parent, const char* name);

// Texts of every child node of the first child element called name, in document order and
// whatever their names; empty when the element is missing.
QStringList Xml_Child_List(const pugi::xml_node& parent, const char* name);

// Appends <name>text</name> to parent.
void Xml_Append_Text_Element(pugi::xml_node& parent, const char* name, const QString& text);

// The document as raw UTF-8 bytes: no declaration, no indentation, no line breaks.
QByteArray Xml_Raw_Bytes(const pugi::xml_document& document);
