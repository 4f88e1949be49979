#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable for the life of the guard and restores the previous state, even
// when a failed check leaves the test function early.
class Env_Guard
{
public:
    Env_Guard(const char* name, const QByteArray& value)
        : m_name(name)
        , m_was_set(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }

    ~Env_Guard()
    {
        if (m_was_set) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }

    Env_Guard(const Env_Guard&) = delete;
    Env_Guard& operator=(const Env_Guard&) = delete;

private:
    const char* m_name;
    bool m_was_set;
    QByteArray m_old;
};
