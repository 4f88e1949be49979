#pragma once

#include "common/Result.h"
#include "settings/ParGenModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The image builder: compiles a configuration's ParGen.xml into bank.bin (for the serial
// updater), bankK1.bin and bankK2.bin (for the Ethernet updater). It knows nothing of windows or
// of the application state: the caller names the files.

// Kinds of a failed build or save (Result::kind()).
namespace Build_Failure {
// Anything else: a list too long for the images, a folder or file that cannot be written.
inline constexpr int Other = 0;
// ParGen.xml could not be read or parsed; the error holds the reader's detail.
inline constexpr int Settings_Damaged = 1;
} // namespace Build_Failure

// The images of one build, rebuilt from scratch by every Create_Banks.
struct TBank_Images
{
    QByteArray Bank;         // bank.bin
    QByteArray BankK1_Block; // the configuration block, worked on in place
    QByteArray BankK1;       // bankK1.bin: the sealed copy of the block
    QByteArray BankK2;       // bankK2.bin: the device-list table
};

// The raw texts of a ParGen.xml (the same reader as the settings dialog's), read afresh for each
// build. Each value is looked up on its own and gets the builder's default when it is missing or
// does not parse.
class TParGen_Texts
{
public:
    // No file at path is not an error (a configuration whose settings were never confirmed);
    // a file that cannot be read or is not well-formed is (kind Build_Failure::Settings_Damaged).
    Result Load(const QString& path);
    // The same for the bytes of a file already in memory.
    Result Load_Bytes(const QByteArray& bytes);

    bool Exists() const { return m_exists; }
    std::optional<QString> Text(ParGen_Field field) const;
    // The element parsed as an integer; fallback when it is missing or does not parse.
    int Integer(ParGen_Field field, int fallback) const;
    // With the default for a missing element as fallback.
    int Integer(ParGen_Field field) const;
    QStringList List(ParGen_Field field) const;

private:
    TParGen_Raw m_raw;
    bool m_exists = false;
};

// Builds the three images from the ParGen.xml at pargen_file. A malformed file or a device list
// longer than an image can describe refuses the build: the result holds the reason and images
// is left empty, so nothing stale can be saved.
Result Create_Banks(const QString& pargen_file, TBank_Images& images);
// The same from texts already loaded.
Result Create_Banks(const TParGen_Texts& pargen, TBank_Images& images);

// Writes bank.bin, bankK1.bin and bankK2.bin into conf_path's "bin" folder, creating that
// folder when it is missing. The three replace the previous three together or not at all: after
// any failure the previous files are all still there unchanged (or, where there were none, none
// is left), and the result names the file that failed. A kill half-way leaves a journal from
// which the next reader or writer finishes the save or undoes it (common/ImageFiles.h); a save
// cut off earlier is finished first. The caller holds the configuration's Folder_Lock.
Result Save_Banks(const QString& conf_path, const TBank_Images& images);

// Whether the caller holds the configuration's work lock (common/ConfigurationWork.h).
enum class Image_Work
{
    Refused_While_Held, // images are not rebuilt while an update or a device check holds the configuration
    Held_By_Caller,     // the caller's own update builds them
};

// Create_Banks then Save_Banks: what the update step of the main window and the command-line
// tool run. Nothing is written when the build is refused, also not while an update of the
// configuration runs (kind Configuration_Frozen, naming that update).
Result Build_Configuration_Images(const QString& conf_path, const QString& pargen_file,
                                  Image_Work work = Image_Work::Refused_While_Held);

// The steps of Create_Banks, in their order.
void Compile_Bank(const TParGen_Texts& pargen, QByteArray& bank);
void Set_BankK1_Defaults(QByteArray& block);
void Compile_BankK1(const TParGen_Texts& pargen, QByteArray& block, QByteArray& table);
void Seal_BankK1(QByteArray& block, QByteArray& sealed);

// Sum of the bytes 0x000-0x7FB of a configuration block.
quint32 BankK1_Checksum(const QByteArray& block);

// Device-side values of the configuration block.
quint32 Device_Baud_Rate(int baud_index);
quint8 Device_Parity(int parity_index);
quint8 Device_Stop_Bits(int stop_bits_index);
