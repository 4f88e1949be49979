#pragma once

#include <QObject>

// Work that must not be disturbed by the user: an echo test or an updater run. While any such
// work is in progress, clicks, keys, the wheel, drops, touch and close requests on every window
// are dropped (not held back for later) and the cursor shows that the program is busy. The windows
// keep painting.
class Busy_Work : public QObject
{
    Q_OBJECT

public:
    static Busy_Work& Instance();

    // Begin and End come in pairs; work may nest.
    void Begin();
    void End();
    bool Active() const { return m_depth > 0; }

signals:
    // The last piece of work has ended.
    void Idle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Busy_Work() = default;
    int m_depth = 0;
};

// Holds Busy_Work for as long as it lives.
class Busy_Scope
{
public:
    Busy_Scope() { Busy_Work::Instance().Begin(); }
    ~Busy_Scope() { Busy_Work::Instance().End(); }
    Busy_Scope(const Busy_Scope&) = delete;
    Busy_Scope& operator=(const Busy_Scope&) = delete;
};
