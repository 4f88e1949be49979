#pragma once

#include <QString>

// Outcome of an operation that can fail: success, or the reason in words the user can read.
// The core returns it and the caller decides how to show it; [[nodiscard]] keeps a failure from
// being passed over by accident.
class [[nodiscard]] Result
{
public:
    // Success.
    Result() = default;

    // A failure with the text the user sees. kind tells failures apart for callers that act on
    // the difference (0 when nobody needs to); its values belong to the operation.
    static Result Failure(const QString& error, int kind = 0)
    {
        Result failed;
        failed.m_ok = false;
        failed.m_error = error;
        failed.m_kind = kind;
        return failed;
    }

    bool ok() const { return m_ok; }
    const QString& error() const { return m_error; }
    int kind() const { return m_kind; }

private:
    bool m_ok = true;
    QString m_error;
    int m_kind = 0;
};
