/*
 * A write-only QIODevice between a QTextStream and either a C stream or another device. Each write
 * is decoded as UTF-8, passed through Escape_Hidden_Characters and written on. Write_Unescaped
 * skips that escaping. The free Write_Unescaped flushes the stream's queued text first, so the raw
 * bytes land after it.
 */
#include "TerminalDevice.h"

#include "common/HiddenCharacters.h"

Terminal_Device::Terminal_Device(std::FILE* stream)
    : m_stream(stream)
{
    // Opened at construction so a QTextStream can write at once; Unbuffered hands each write
    // straight to writeData rather than collecting it in QIODevice's buffer.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

Terminal_Device::Terminal_Device(QIODevice* target)
    : m_target(target)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 Terminal_Device::readData(char* data, qint64 size)
{
    Q_UNUSED(data);
    Q_UNUSED(size);
    // Reading is refused: -1 tells QIODevice that the read failed.
    return -1;
}

qint64 Terminal_Device::writeData(const char* data, qint64 size)
{
    const QString text = m_decoder.decode(QByteArrayView(data, size));
    const QByteArray escaped = Escape_Hidden_Characters(text, true).toUtf8();
    if (m_target != nullptr) {
        // Success reports the caller's byte count, not the escaped length, because escaping can
        // lengthen the text and QIODevice counts how much of data was taken.
        return m_target->write(escaped) == escaped.size() ? size : -1;
    }
    if (std::fwrite(escaped.constData(), 1, static_cast<size_t>(escaped.size()), m_stream)
        != static_cast<size_t>(escaped.size())) {
        return -1;
    }
    // Keeps standard output and error in the order they were written.
    std::fflush(m_stream);
    return size;
}

void Terminal_Device::Write_Unescaped(const QByteArray& bytes)
{
    Write_Bytes(bytes);
}

void Terminal_Device::Write_Bytes(const QByteArray& bytes)
{
    if (m_target != nullptr) {
        m_target->write(bytes);
        return;
    }
    // Unlike writeData, a short write here goes unreported.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_stream);
    std::fflush(m_stream);
}

void Write_Unescaped(QTextStream& stream, const QByteArray& bytes)
{
    // Flushing first pushes out text still queued in the stream, so the raw bytes follow it
    // instead of overtaking it.
    stream.flush();
    if (auto* terminal = dynamic_cast<Terminal_Device*>(stream.device())) {
        terminal->Write_Unescaped(bytes);
        return;
    }
    stream << QString::fromUtf8(bytes);
}
