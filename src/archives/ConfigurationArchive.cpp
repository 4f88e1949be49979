/*
 * Moves one configuration folder into and out of a zip archive held in memory, with a file-level
 * wrapper on each side. Reading opens the bytes with libarchive and walks the zip central
 * directory itself to learn each entry's Unix file type. It runs every entry through Check_Entry,
 * counts unpacked bytes against Archive_Unpacked_Limit and the per-file limit, and then passes the
 * whole content to Check_Configuration_Content. Writing emits the top folder, then its bin folder,
 * then each file under it, appending the zip straight into a QByteArray; both directions hold a
 * Utf8_Archive_Names for their whole run. Without libarchive, the three byte-level functions only
 * reset their output and report No_Archives.
 */
#include "archives/ConfigurationArchive.h"

#include "common/AtomicFile.h"
#include "common/BoundedFile.h"

#include <QHash>
#include <QSet>

#include <algorithm>

#ifdef SW58302_ARCHIVES
#include "archives/ArchiveEntryNames.h"

#include <archive.h>
#include <archive_entry.h>
#endif

#include <memory>

using namespace Configuration_Texts;

#ifdef SW58302_ARCHIVES

namespace {

// Deleters that let unique_ptr free the reader, the writer and the entry on every early return
// below.
struct Read_Closer
{
    void operator()(archive* a) const { archive_read_free(a); }
};
struct Write_Closer
{
    void operator()(archive* a) const { archive_write_free(a); }
};
struct Entry_Closer
{
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// libarchive may have no error text; a question mark keeps the failure message from ending in
// nothing.
QString Archive_Error(archive* a)
{
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("?");
}

// Catches "/x", "\\share\x" and "C:x" alike. The path is judged before backslashes become slashes,
// so both leading separators are tested here.
bool Is_Absolute(const QString& path)
{
    if (path.startsWith(u'/') || path.startsWith(u'\\')) {
        return true;
    }
    // A drive letter: "C:" and everything after it.
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter();
}

// Reads size bytes starting at at, least significant first: the bytes 0x34 0x12 give 0x1234. The
// caller must already have checked that at + size lies within bytes, because nothing here tests
// it.
quint32 Little_Endian(const QByteArray& bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<quint8>(bytes[at + i]);
    }
    return value;
}

// The Unix file type of each entry made on Unix, as the central directory records it, by name.
// libarchive reads a FIFO entry as a regular file (an empty one), so the type is taken from here.
// An archive whose directory cannot be walked gives nothing; libarchive judges it then.
QHash<QString, quint32> Unix_Entry_Types(const QByteArray& bytes)
{
    QHash<QString, quint32> types;
    // The end-of-central-directory record is 22 bytes and may be followed by a comment of up to
    // 65535 bytes, so it cannot start before search_from; a signature found earlier lies inside
    // entry data.
    constexpr qsizetype end_record = 22;
    const qsizetype search_from = std::max<qsizetype>(0, bytes.size() - end_record - 65535);
    // lastIndexOf gives -1 when the signature is absent, and -1 is always below search_from, so
    // that case returns nothing too.
    qsizetype end = bytes.lastIndexOf(QByteArrayView("PK\x05\x06", 4));
    if (end < search_from || end + end_record > bytes.size()) {
        return types;
    }
    // Offset 10 of the end record holds the total entry count, and offset 16 holds where the
    // central directory starts.
    const qsizetype count = Little_Endian(bytes, end + 10, 2);
    qsizetype at = Little_Endian(bytes, end + 16, 4);
    for (qsizetype i = 0; i < count; ++i) {
        // Each central header is 46 fixed bytes followed by a name, an extra field and a comment.
        // A wrong signature or a header running past the end stops the walk and keeps the types
        // found so far.
        if (at < 0 || at + 46 > bytes.size() || bytes.mid(at, 4) != QByteArrayView("PK\x01\x02", 4)) {
            return types;
        }
        // The high byte of the "version made by" field names the host system.
        const quint32 host = Little_Endian(bytes, at + 4, 2) >> 8;
        const qsizetype name_length = Little_Endian(bytes, at + 28, 2);
        const qsizetype extra_length = Little_Endian(bytes, at + 30, 2);
        const qsizetype comment_length = Little_Endian(bytes, at + 32, 2);
        if (at + 46 + name_length > bytes.size()) {
            return types;
        }
        if (host == 3) { // Unix: the mode in the high half of the external attributes
            // The mask 0170000 keeps only the file-type bits of the mode, which compare directly
            // with libarchive's AE_IF constants.
            types.insert(QString::fromUtf8(bytes.mid(at + 46, name_length)),
                         Little_Endian(bytes, at + 38, 4) >> 16 & 0170000);
        }
        // Skips to the next header past this one's three variable-length fields.
        at += 46 + name_length + extra_length + comment_length;
    }
    return types;
}

// Checks one entry's name and kind; on success folder and relative hold its parts. unix_type is
// the type the central directory gives (0 when it gives none).
Configuration_Result Check_Entry(archive_entry* entry, const QString& path, quint32 unix_type, QString& folder,
                                 QString& relative)
{
    if (Is_Absolute(path)) {
        return Configuration_Failure(Import_Failed, Absolute_Entry, path);
    }
    // Both separators count: an archive made on Windows may use backslashes.
    QStringList parts = QString(path).replace(u'\\', u'/').split(u'/');
    // Splitting after the separators are normalised catches "a\..\b" as well as "a/../b".
    if (parts.contains(QStringLiteral(".."))) {
        return Configuration_Failure(Import_Failed, Climbing_Entry, path);
    }
    if (archive_entry_hardlink(entry) || archive_entry_symlink(entry) || archive_entry_filetype(entry) == AE_IFLNK) {
        return Configuration_Failure(Import_Failed, Link_Entry, path);
    }
    // A link that libarchive reads as something else is still refused when the central directory
    // records it as a link.
    if (unix_type == AE_IFLNK) {
        return Configuration_Failure(Import_Failed, Link_Entry, path);
    }
    const auto type = archive_entry_filetype(entry);
    // A unix_type of 0 means the directory gave no type (the entry was not made on Unix, or its
    // name was not found), and then only libarchive's type is judged.
    if ((type != AE_IFREG && type != AE_IFDIR) || (unix_type != 0 && unix_type != AE_IFREG && unix_type != AE_IFDIR)) {
        return Configuration_Failure(Import_Failed, Special_Entry, path);
    }
    // A folder entry ends in a separator, which leaves an empty last part; "cfg/bin/" becomes cfg,
    // bin.
    if (type == AE_IFDIR && parts.size() > 1 && parts.last().isEmpty()) {
        parts.removeLast(); // "name/bin/"
    }
    // Any remaining empty part ("cfg//x", or a file ending in "/") or "." part is refused rather
    // than normalised.
    if (parts.isEmpty() || parts.contains(QString()) || parts.contains(QStringLiteral("."))) {
        return Configuration_Failure(Import_Failed, Foreign_Entry, path);
    }
    // "cfg/bin/bank.bin" gives folder cfg and relative "bin/bank.bin"; the folder entry "cfg/"
    // gives an empty relative.
    folder = parts.takeFirst();
    relative = parts.join(u'/');
    // A folder may only be the top folder itself or its bin; a file must be one of the names a
    // configuration holds.
    const bool allowed = type == AE_IFDIR ? (relative.isEmpty() || relative == QLatin1String("bin"))
                                          : Configuration_Files().contains(relative);
    if (!allowed) {
        return Configuration_Failure(Import_Failed, Foreign_Entry, path);
    }
    return {};
}

} // namespace

bool Configuration_Archives_Available()
{
    return true;
}

Configuration_Result Read_Configuration_Archive_Bytes(const QByteArray& bytes, Configuration_Content& content)
{
    // content starts empty, so only what this archive holds is collected.
    content = Configuration_Content{};
    // Held for the whole read, so every header's name converts through UTF-8.
    const Utf8_Archive_Names utf8_names;
    std::unique_ptr<archive, Read_Closer> reader(archive_read_new());
    if (!reader) {
        return Configuration_Failure(Import_Failed, Damaged_Archive, QStringLiteral("out of memory"));
    }
    // Only archives with their central directory: a truncated file is refused, not read as far as it goes.
    archive_read_support_format_zip_seekable(reader.get());
    if (archive_read_open_memory(reader.get(), bytes.constData(), static_cast<size_t>(bytes.size())) != ARCHIVE_OK) {
        return Configuration_Failure(Import_Failed, Damaged_Archive, Archive_Error(reader.get()));
    }
    // A name missing from the table gives 0 from value(), which Check_Entry treats as no type
    // given.
    const QHash<QString, quint32> unix_types = Unix_Entry_Types(bytes);
    qint64 unpacked = 0;
    QSet<QString> seen;
    bool any_entry = false;
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) {
            break;
        }
        // ARCHIVE_OK and ARCHIVE_WARN carry on; the lower statuses, ARCHIVE_FAILED and
        // ARCHIVE_FATAL, stop the read.
        if (status < ARCHIVE_WARN) {
            return Configuration_Failure(Import_Failed, Damaged_Archive, Archive_Error(reader.get()));
        }
        const QString path = Entry_Path(entry);
        QString folder;
        QString relative;
        if (Configuration_Result checked = Check_Entry(entry, path, unix_types.value(path), folder, relative);
            !checked.ok()) {
            return checked;
        }
        // The first entry fixes the folder, and every later entry must name the same one.
        if (any_entry && folder != content.folder) {
            return Configuration_Failure(Import_Failed, Several_Folders, path);
        }
        content.folder = folder;
        any_entry = true;
        // Folders get a trailing slash in the key, so a folder bin and a file bin are kept apart,
        // while the same name appearing twice is refused.
        const QString key = relative + (archive_entry_filetype(entry) == AE_IFDIR ? QStringLiteral("/") : QString());
        if (seen.contains(key)) {
            return Configuration_Failure(Import_Failed, Repeated_Entry, path);
        }
        seen.insert(key);
        if (archive_entry_filetype(entry) == AE_IFDIR) {
            continue;
        }
        // What an entry claims is only a first test; the bytes are counted as they come.
        const qint64 file_limit = Configuration_File_Limit(relative);
        // The claimed size is compared with what remains of the limit, so no sum is formed that
        // could overflow when an entry claims a huge size.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > Archive_Unpacked_Limit - unpacked) {
            return Configuration_Failure(Import_Failed, Too_Big);
        }
        const auto too_large = [&] {
            return Configuration_Failure(Import_Failed, Entry_Too_Large,
                                         path + QStringLiteral(" (") + Describe_File_Size(file_limit) + u')');
        };
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > file_limit) {
            return too_large();
        }
        QByteArray data;
        // Reads in 64 KiB chunks. Both limits are tested before each chunk is appended, so data
        // never grows past file_limit.
        char buffer[65536];
        for (;;) {
            const la_ssize_t got = archive_read_data(reader.get(), buffer, sizeof buffer);
            // Zero ends this entry's data, and a negative count is a read error.
            if (got == 0) {
                break;
            }
            if (got < 0) {
                return Configuration_Failure(Import_Failed, Damaged_Archive, Archive_Error(reader.get()));
            }
            unpacked += got;
            if (unpacked > Archive_Unpacked_Limit) {
                return Configuration_Failure(Import_Failed, Too_Big);
            }
            if (data.size() + got > file_limit) {
                return too_large();
            }
            data.append(buffer, static_cast<qsizetype>(got));
        }
        // Folder entries add nothing here; only file data is kept, keyed by relative path.
        content.files.insert(relative, data);
    }
    // This refuses an archive with no entries at all; one holding only folders passes here and is
    // judged by the content check.
    if (!any_entry) {
        return Configuration_Failure(Import_Failed, Empty_Archive);
    }
    // Nothing is created from an archive whose files the program would then refuse to read.
    if (Configuration_Result checked = Check_Configuration_Content(content, Import_Failed); !checked.ok()) {
        // files is emptied so that no refused file data is left in content.
        content.files.clear();
        return checked;
    }
    return {};
}

Configuration_Result Configuration_Archive_Bytes(const Configuration_Content& content, QByteArray& bytes)
{
    bytes.clear();
    // Held for the whole write, so every entry name converts through UTF-8.
    const Utf8_Archive_Names utf8_names;
    std::unique_ptr<archive, Write_Closer> writer(archive_write_new());
    std::unique_ptr<archive_entry, Entry_Closer> entry(archive_entry_new());
    if (!writer || !entry) {
        return Configuration_Failure(Export_Failed, Write_Failed, QStringLiteral("out of memory"));
    }
    archive_write_set_format_zip(writer.get());
    // Names in UTF-8 and flagged so, on every system: without the option libarchive writes them in
    // the system's code page (Windows) or the locale's character set, which another computer reads
    // differently.
    if (archive_write_set_format_option(writer.get(), "zip", "hdrcharset", "UTF-8") != ARCHIVE_OK) {
        return Configuration_Failure(Export_Failed, Write_Failed, Archive_Error(writer.get()));
    }
    // The write callback appends each block libarchive produces to the QByteArray passed as
    // client, and it returns the full length so no block counts as short.
    const auto append = [](archive*, void* client, const void* buffer, size_t length) -> la_ssize_t {
        static_cast<QByteArray*>(client)->append(static_cast<const char*>(buffer), static_cast<qsizetype>(length));
        return static_cast<la_ssize_t>(length);
    };
    // No padding of the last block: the archive ends where its data ends.
    archive_write_set_bytes_in_last_block(writer.get(), 1);
    if (archive_write_open(writer.get(), &bytes, nullptr, append, nullptr) != ARCHIVE_OK) {
        return Configuration_Failure(Export_Failed, Write_Failed, Archive_Error(writer.get()));
    }
    const auto write_entry = [&](const QString& path, bool folder, const QByteArray& data) -> bool {
        // One entry object is reused for every write; clearing it drops the previous entry's name,
        // type and size.
        archive_entry_clear(entry.get());
        Set_Entry_Path(entry.get(), path);
        archive_entry_set_filetype(entry.get(), folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(entry.get(), folder ? 0755 : 0644);
        archive_entry_set_size(entry.get(), folder ? 0 : data.size());
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK) {
            return false;
        }
        // Folders and empty files have no data to write; otherwise the write must take every byte.
        return folder || data.isEmpty()
               || archive_write_data(writer.get(), data.constData(), static_cast<size_t>(data.size())) == data.size();
    };
    const QString top = content.folder + QLatin1Char('/');
    // The top folder and its bin folder are always written first, so an import finds both even
    // when no file lives in bin.
    bool ok = write_entry(top, true, {}) && write_entry(top + QStringLiteral("bin/"), true, {});
    // Files go in the order content.files iterates, and the loop stops at the first entry that
    // fails.
    for (auto file = content.files.cbegin(); ok && file != content.files.cend(); ++file) {
        ok = write_entry(top + file.key(), false, file.value());
    }
    // Closing writes the central directory, so a close failure is reported like any other write
    // failure.
    if (!ok || archive_write_close(writer.get()) != ARCHIVE_OK) {
        return Configuration_Failure(Export_Failed, Write_Failed, Archive_Error(writer.get()));
    }
    return {};
}

#else

bool Configuration_Archives_Available()
{
    return false;
}

// Even without libarchive, the output is reset, so a caller sees empty content or empty bytes
// along with the failure.
Configuration_Result Read_Configuration_Archive_Bytes(const QByteArray&, Configuration_Content& content)
{
    content = Configuration_Content{};
    return Configuration_Failure(Import_Failed, No_Archives);
}

Configuration_Result Configuration_Archive_Bytes(const Configuration_Content&, QByteArray& bytes)
{
    bytes.clear();
    return Configuration_Failure(Export_Failed, No_Archives);
}

#endif

Configuration_Result Read_Configuration_Archive(const QString& path, Configuration_Content& content)
{
    content = Configuration_Content{};
    // A packed archive is never much larger than what it unpacks to.
    const Bounded_Read read = Read_File_Bounded(path, 2 * Archive_Unpacked_Limit);
    // Too_Large is told apart from other read failures, so an oversized file reports Too_Big, the
    // same as an archive that unpacks too far.
    if (read.status == Bounded_Read::Status::Too_Large) {
        return Configuration_Failure(Import_Failed, Too_Big);
    }
    if (!read.ok()) {
        return Configuration_Failure(Import_Failed, Read_Failed,
                                     path + QStringLiteral(" (") + read.reason + QLatin1Char(')'));
    }
    return Read_Configuration_Archive_Bytes(read.bytes, content);
}

Configuration_Result Export_Configuration(const QString& projects_path, const QString& name,
                                          const QString& archive_path)
{
    // Checked first, so a build without libarchive reads no folder before failing.
    if (!Configuration_Archives_Available()) {
        return Configuration_Failure(Export_Failed, No_Archives);
    }
    Configuration_Content content;
    if (Configuration_Result read = Read_Configuration_Folder(projects_path, name, content, Export_Failed);
        !read.ok()) {
        return read;
    }
    QByteArray bytes;
    if (Configuration_Result packed = Configuration_Archive_Bytes(content, bytes); !packed.ok()) {
        return packed;
    }
    // Only finished bytes reach the disk, and they are written atomically to the path the user
    // named.
    const Result written = Write_File_Atomically(archive_path, bytes, Output_Kind::Named_By_User);
    if (!written.ok()) {
        return Configuration_Failure(Export_Failed, Write_Failed, written.error());
    }
    return {};
}

Configuration_Result Import_Configuration(const QString& projects_path, const QString& archive_path,
                                          const QString& name)
{
    Configuration_Content content;
    if (Configuration_Result read = Read_Configuration_Archive(archive_path, content); !read.ok()) {
        return read;
    }
    // What is installed has already passed Check_Entry and Check_Configuration_Content during the
    // read.
    return Install_Configuration(projects_path, name.isEmpty() ? content.folder : name, content, Import_Failed);
}
