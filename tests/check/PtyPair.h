#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// Two linked pseudo-terminals made by socat: what is written to one end is read at the other,
// like a serial cable between two ports.
class Pty_Pair
{
public:
    // False when socat is missing or the pair did not come up.
    bool Open()
    {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty() || !m_dir.isValid()) {
            return false;
        }
        m_process.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + First(),
                                QStringLiteral("pty,raw,echo=0,link=") + Second()});
        if (!m_process.waitForStarted(5000)) {
            return false;
        }
        return QTest::qWaitFor([this] { return QFileInfo::exists(First()) && QFileInfo::exists(Second()); }, 5000);
    }

    QString First() const { return m_dir.filePath(QStringLiteral("converter")); }
    QString Second() const { return m_dir.filePath(QStringLiteral("device")); }

    ~Pty_Pair()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000)) {
                m_process.kill();
                m_process.waitForFinished(3000);
            }
        }
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};
