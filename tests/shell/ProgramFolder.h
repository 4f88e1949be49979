#pragma once

#include "common/MessageBox.h"
#include "common/ShellOpen.h"
#include "state/ApplicationState.h"
#include "support/ProgramWindows.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A fresh program folder for one test: the windows are created in it as at program start and
// destroyed again at the end. Message boxes are recorded and web pages are not opened.
class Program_Folder
{
public:
    Program_Folder()
    {
        m_dir.setAutoRemove(true);
        Reset_App_State();
        App().Prog_Path = m_dir.path();
        Message_Box::Start_Recording();
        Set_Shell_Open_Handler([this](const QUrl& url) { opened.append(url); });
    }

    ~Program_Folder()
    {
        Destroy_Forms();
        Set_Shell_Open_Handler({});
        Message_Box::Stop_Recording();
        m_dir.setAutoRemove(!QTest::currentTestFailed());
    }

    QString Path(const QString& relative = {}) const
    {
        return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
    }

    void Write(const QString& relative, const QByteArray& bytes) const
    {
        QVERIFY2(Write_File(Path(relative), bytes), qPrintable(relative));
    }

    QByteArray Read(const QString& relative) const { return Read_File(Path(relative)); }

    void Start() const { Create_Forms(); }

    // The firmware files the maker ships in MASTER, which an update that sends firmware needs.
    void Put_Firmware() const
    {
        Write(QStringLiteral("MASTER/sim58302.sim"), "firmware");
        Write(QStringLiteral("MASTER/Sim58302K.sim"), "firmware");
    }

    // The texts of the message boxes shown so far.
    static QStringList Recorded_Texts()
    {
        QStringList texts;
        for (const Message_Box::Shown& shown : Message_Box::Recorded()) {
            texts.append(shown.text);
        }
        return texts;
    }

    QList<QUrl> opened;

private:
    QTemporaryDir m_dir;
};
