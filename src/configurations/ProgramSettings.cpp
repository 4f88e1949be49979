/*
 * Reads and writes the program's settings as XML. Reading goes through a size-bounded file read,
 * treats an empty file like a missing one, and then parses: every value starts at its default and
 * is replaced only by a leaf that is found. The kFlags table drives the defaults, the reading and
 * the writing of all four flags, so the three stay in step. Writing builds the same element layout
 * and hands the bytes to Write_File_Atomically. Keep_Unusable_Settings_File renames an unreadable
 * file aside without copying it.
 */
#include "configurations/ProgramSettings.h"

#include "common/BoundedFile.h"
#include "common/XmlDocument.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// One XML leaf name paired with a pointer to the bool member it fills.
struct Flag_Leaf
{
    const char* name;
    bool TProgram_Settings::*value;
};

// The entries are written under lastinternet in this order, and each entry added here is
// defaulted, read and written.
constexpr Flag_Leaf kFlags[] = {
    {"enable_internet", &TProgram_Settings::Enable_Internet},
    {"enable_update", &TProgram_Settings::Enable_Update},
    {"enable_jump_field_tables", &TProgram_Settings::Enable_Jump_Field_Tables},
    {"Double_Click_Auto_Size", &TProgram_Settings::Double_Click_Auto_Size},
};

std::optional<QString> Leaf_Text(const pugi::xml_node& root, const char* group, const char* leaf)
{
    // The leaf is looked for only under the named group element directly below root.
    return Xml_Child_Text(root.child(group), leaf);
}

// The first element at the top of the document: a declaration, comment or processing
// instruction that a hand-edited file puts before the root is passed over.
pugi::xml_node First_Element(const pugi::xml_document& document)
{
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() == pugi::node_element) {
            return node;
        }
    }
    // A document without an element gives a null node; pugixml reports the children of a null node
    // as null too.
    return {};
}

// Renames the directory entry itself, never copying: a file that cannot be read, a link to a
// device or a FIFO is kept as it is (a copying fallback would block on a FIFO or never end).
bool Rename_Entry(const QString& from, const QString& to)
{
#ifndef Q_OS_WIN
    // The bytes come from the file-system encoding, so names outside ASCII reach the system as the
    // file system stores them.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#else
    return QFile::rename(from, to);
#endif
}

} // namespace

void Apply_Settings_Defaults(TProgram_Settings& app)
{
    app.Conf_Name.clear();
    app.Last_IP_Address = QStringLiteral("192.168.2.205");
    app.Language_Name = QStringLiteral("English");
    for (const Flag_Leaf& flag : kFlags) {
        app.*flag.value = false;
    }
}

Result Read_Program_Settings(const QString& path, TProgram_Settings& app)
{
    const Bounded_Read read = Read_File_Bounded(path, File_Limit::Xml_File);
    if (!read.ok()) {
        Apply_Settings_Defaults(app);
        return Result::Failure(read.error, read.status == Bounded_Read::Status::Missing ? Settings_Read::Missing
                                                                                        : Settings_Read::Unusable);
    }
    // Trimming makes a file of only blanks and line breaks count as empty.
    if (read.bytes.trimmed().isEmpty()) {
        // An empty file holds nothing to lose: the same as no file.
        Apply_Settings_Defaults(app);
        return Result::Failure(QStringLiteral("%1 is empty").arg(path), Settings_Read::Missing);
    }
    return Read_Program_Settings_Bytes(read.bytes, app);
}

Result Read_Program_Settings_Bytes(const QByteArray& bytes, TProgram_Settings& app)
{
    // Defaults first, so a parse failure and every leaf that is missing leave default values.
    Apply_Settings_Defaults(app);
    pugi::xml_document document;
    const Result parsed = Load_Xml_Bytes(bytes, document);
    if (!parsed.ok()) {
        return Result::Failure(parsed.error(), Settings_Read::Unusable);
    }
    // The root's name is not checked: the first element is taken whatever its name.
    const pugi::xml_node root = First_Element(document);
    app.Conf_Name = Leaf_Text(root, "lastproj", "projectname").value_or(QString());
    app.Last_IP_Address = Leaf_Text(root, "lastipadd", "ipaddress").value_or(app.Last_IP_Address);
    app.Language_Name = Leaf_Text(root, "lastlang", "language").value_or(app.Language_Name);
    for (const Flag_Leaf& flag : kFlags) {
        // Only the exact text "1" sets a flag; a missing leaf, "true" or "01" reads as false.
        app.*flag.value = Leaf_Text(root, "lastinternet", flag.name) == QStringLiteral("1");
    }
    return {};
}

QString Keep_Unusable_Settings_File(const QString& path)
{
    constexpr int kTries = 100;
    for (int n = 1; n <= kTries; ++n) {
        // First try path.bad, then path.bad2, up to path.bad100; once all are taken, the result is
        // empty.
        const QString kept = path + QStringLiteral(".bad") + (n == 1 ? QString() : QString::number(n));
        // A dangling link under the name still takes it.
        if (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink()) {
            continue;
        }
        // If renaming to the first free name fails, no later name is tried.
        return Rename_Entry(path, kept) ? kept : QString();
    }
    return {};
}

QByteArray Program_Settings_Bytes(const TProgram_Settings& app)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Conf_Settings");
    pugi::xml_node project = root.append_child("lastproj");
    Xml_Append_Text_Element(project, "projectname", app.Conf_Name);
    pugi::xml_node address = root.append_child("lastipadd");
    Xml_Append_Text_Element(address, "ipaddress", app.Last_IP_Address);
    pugi::xml_node language = root.append_child("lastlang");
    Xml_Append_Text_Element(language, "language", app.Language_Name);
    pugi::xml_node flags = root.append_child("lastinternet");
    for (const Flag_Leaf& flag : kFlags) {
        Xml_Append_Text_Element(flags, flag.name, app.*flag.value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return Xml_Raw_Bytes(document);
}

Result Write_Program_Settings(const QString& path, const TProgram_Settings& app)
{
    return Write_File_Atomically(path, Program_Settings_Bytes(app));
}
