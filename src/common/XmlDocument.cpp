/*
 * Wraps pugixml for the program's XML files: loading from a size-bounded file read or from bytes,
 * reading element text by child name, appending text elements and saving as compact UTF-8. Parse
 * failures become Result failures carrying the parser's description and byte offset, with the path
 * in front when the bytes came from a file.
 */
#include "common/XmlDocument.h"

#include "common/BoundedFile.h"

#include <sstream>

namespace {

// A value of blanks only ("<ipaddress> </ipaddress>") is a value too: keep it when it is the
// element's only content, so that what was written reads back the same.
constexpr unsigned int kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments
                                       | pugi::parse_pi | pugi::parse_doctype | pugi::parse_ws_pcdata_single;

QString Node_Text(const pugi::xml_node& node)
{
    // An element's text is the text of its first text child; a text node is its own value.
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        return QString::fromUtf8(node.value());
    }
    // text() takes the first PCDATA or CDATA child, and get() returns an empty string when there
    // is none, so an empty element reads as an empty QString rather than nothing.
    return QString::fromUtf8(node.text().get());
}

} // namespace

Result Load_Xml_Bytes(const QByteArray& bytes, pugi::xml_document& document)
{
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kParseOptions);
    // The parse result converts to false on error; offset is the byte position where parsing
    // stopped.
    if (!result) {
        return Result::Failure(
            QStringLiteral("%1 at offset %2").arg(QString::fromUtf8(result.description())).arg(result.offset));
    }
    return {};
}

Result Load_Xml_File(const QString& path, pugi::xml_document& document)
{
    const Bounded_Read read = Read_File_Bounded(path, File_Limit::Xml_File);
    if (!read.ok()) {
        return Result::Failure(read.error);
    }
    const Result parsed = Load_Xml_Bytes(read.bytes, document);
    if (!parsed.ok()) {
        return Result::Failure(QStringLiteral("%1: %2").arg(path, parsed.error()));
    }
    return {};
}

pugi::xml_node Xml_Root(const pugi::xml_document& document)
{
    // This can be a declaration or comment node because those are kept, and then child lookups
    // under it find no elements.
    return document.first_child();
}

std::optional<QString> Xml_Child_Text(const pugi::xml_node& parent, const char* name)
{
    const pugi::xml_node child = parent.child(name);
    if (!child) {
        return std::nullopt;
    }
    return Node_Text(child);
}

QStringList Xml_Child_List(const pugi::xml_node& parent, const char* name)
{
    QStringList texts;
    // A missing element gives a null node whose children() is empty, so the list comes back empty.
    for (const pugi::xml_node& item : parent.child(name).children()) {
        texts.append(Node_Text(item));
    }
    return texts;
}

void Xml_Append_Text_Element(pugi::xml_node& parent, const char* name, const QString& text)
{
    pugi::xml_node element = parent.append_child(name);
    // An empty text adds no text node and gives an empty element, which Xml_Child_Text reads back
    // as an empty string.
    if (!text.isEmpty()) {
        element.text().set(text.toUtf8().constData());
    }
}

QByteArray Xml_Raw_Bytes(const pugi::xml_document& document)
{
    std::ostringstream out;
    // format_raw writes no indentation or line breaks, and the empty indent string matches that.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string bytes = out.str();
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
