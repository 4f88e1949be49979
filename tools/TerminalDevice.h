#pragma once

#include <QIODevice>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>

// Standard output or error as the tool's text streams write to it: every control character and
// writing-direction mark in what passes is written out (\x1b, \u202e) before it reaches the
// terminal, so that a configuration's name, a history entry or a file's content can never move
// the cursor, recolour the terminal or make one name read as another. Line feeds and tabs pass.
class Terminal_Device : public QIODevice
{
public:
    explicit Terminal_Device(std::FILE* stream);
    // The same escaping into another device, for a run whose output is kept (a test's buffer).
    explicit Terminal_Device(QIODevice* target);

    // Writes bytes as they are, for the tool's own control characters (the carriage return of a
    // progress line that updates itself).
    void Write_Unescaped(const QByteArray& bytes);

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void Write_Bytes(const QByteArray& bytes);

    std::FILE* m_stream = nullptr;
    QIODevice* m_target = nullptr;
    // Keeps a character split over two writes whole.
    QStringDecoder m_decoder{QStringDecoder::Utf8};
};

// stream's pending text, then bytes as they are when stream writes to a Terminal_Device (else
// through the stream).
void Write_Unescaped(QTextStream& stream, const QByteArray& bytes);
