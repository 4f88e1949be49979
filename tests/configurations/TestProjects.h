#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A PROJECTS folder for one test, kept for inspection when the test failed.
class Test_Projects
{
public:
    Test_Projects() { QDir(m_dir.path()).mkdir(QStringLiteral("PROJECTS")); }
    ~Test_Projects() { m_dir.setAutoRemove(!QTest::currentTestFailed()); }

    QString Program() const { return m_dir.path(); }
    QString Path() const { return m_dir.filePath(QStringLiteral("PROJECTS")); }
    QString File(const QString& relative) const { return QDir(Path()).filePath(relative); }

    void Write(const QString& relative, const QByteArray& bytes) const
    {
        QDir(Path()).mkpath(QFileInfo(File(relative)).path());
        QFile file(File(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray Read(const QString& relative) const
    {
        QFile file(File(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Everything under PROJECTS, hidden entries too, with sizes: two equal listings mean nothing
    // was created, removed or changed in size.
    QStringList Listing() const
    {
        QStringList entries;
        QDirIterator it(Path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            entries.append(QDir(Path()).relativeFilePath(path) + QLatin1Char(' ')
                           + QString::number(QFileInfo(path).isDir() ? -1 : QFileInfo(path).size()));
        }
        entries.sort();
        return entries;
    }

private:
    QTemporaryDir m_dir;
};
