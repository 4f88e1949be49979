#pragma once

#include <QByteArray>
#include <QList>

#include <archive.h>
#include <archive_entry.h>

// Builds zip archives entry by entry with libarchive's writer, so tests can make archives that
// the configurator itself would never write.
struct Test_Entry
{
    Test_Entry(QByteArray entry_path = {}, QByteArray entry_data = {}, unsigned entry_type = AE_IFREG,
               QByteArray link_target = {})
        : path(std::move(entry_path))
        , data(std::move(entry_data))
        , type(entry_type)
        , symlink(std::move(link_target))
    {
    }

    QByteArray path;
    QByteArray data;
    unsigned type = AE_IFREG;
    QByteArray symlink; // target, for AE_IFLNK
};

inline QByteArray Zip_Of(const QList<Test_Entry>& entries)
{
    QByteArray bytes;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_set_bytes_in_last_block(writer, 1);
    archive_write_open(
        writer, &bytes, nullptr,
        [](archive*, void* client, const void* buffer, size_t length) -> la_ssize_t {
            static_cast<QByteArray*>(client)->append(static_cast<const char*>(buffer), static_cast<qsizetype>(length));
            return static_cast<la_ssize_t>(length);
        },
        nullptr);
    for (const Test_Entry& test_entry : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, test_entry.path.constData());
        archive_entry_set_filetype(entry, test_entry.type);
        archive_entry_set_perm(entry, 0644);
        if (test_entry.type == AE_IFLNK) {
            archive_entry_set_symlink(entry, test_entry.symlink.constData());
        }
        archive_entry_set_size(entry, test_entry.type == AE_IFREG ? test_entry.data.size() : 0);
        archive_write_header(writer, entry);
        if (!test_entry.data.isEmpty()) {
            archive_write_data(writer, test_entry.data.constData(), static_cast<size_t>(test_entry.data.size()));
        }
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return bytes;
}

// The zip of entries with the file type of every entry named special_path changed to type in its
// central directory record (the Unix mode in the high half of the external attributes), as
// another program may write it: libarchive's writer itself writes only files, folders and links.
inline QByteArray Zip_With_Type(const QList<Test_Entry>& entries, const QByteArray& special_path, unsigned type)
{
    QByteArray bytes = Zip_Of(entries);
    const QByteArray central("PK\x01\x02", 4);
    for (qsizetype at = bytes.indexOf(central); at >= 0; at = bytes.indexOf(central, at + 4)) {
        const auto field = [&](int offset) {
            return static_cast<quint16>(static_cast<quint8>(bytes[at + offset])
                                        | static_cast<quint8>(bytes[at + offset + 1]) << 8);
        };
        const quint16 name_length = field(28);
        if (bytes.mid(at + 46, name_length) != special_path) {
            continue;
        }
        const quint32 mode = (type & 0170000u) | 0644u;
        bytes[at + 5] = 3; // made on Unix: the external attributes hold the mode
        bytes[at + 40] = static_cast<char>(mode & 0xff);
        bytes[at + 41] = static_cast<char>((mode >> 8) & 0xff);
    }
    return bytes;
}
