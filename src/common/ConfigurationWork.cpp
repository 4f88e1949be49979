/*
 * Turns a configuration's work lock into results and text. Check_Not_Frozen reads who holds the
 * lock, Take_Work and Hold_Configuration take it, and Work_In_Words renders a holder in the
 * current common texts. A refusal from Take_Work carries the holder in words with kind Work_Held.
 * Hold_Configuration turns that into the whole frozen sentence with kind Configuration_Frozen, and
 * drops its lock object on any failure.
 */
#include "common/ConfigurationWork.h"

#include "common/CommonTexts.h"

#include <QDir>
#include <QHostInfo>

QString Configuration_Work_Lock_Path(const QString& conf_path)
{
    return QDir(conf_path).filePath(QStringLiteral(".sw58302-work.lock"));
}

QString Work_In_Words(const Work_Description& about, const QString& lock_path)
{
    const Common_Texts& texts = Common_Text();
    // Known kinds are put in the reader's language; an unknown kind is shown as the lock wrote it.
    const QString kind = about.Kind == QLatin1String(Work_Check)    ? texts.work_check
                         : about.Kind == QLatin1String(Work_Update) ? texts.work_update
                         : about.Kind == QLatin1String(Work_Move)   ? texts.work_move
                                                                    : about.Kind;
    // The configuration name follows its kind after a space, as in "update Plant".
    QStringList parts{about.Configuration.isEmpty() ? kind : kind + u' ' + about.Configuration};
    // The way in the reader's words: the holder may have run in another language.
    const QString way = about.Way == QLatin1String("serial")     ? texts.way_serial
                        : about.Way == QLatin1String("ethernet") ? texts.way_ethernet
                                                                 : about.Way;
    // Way and target are joined and trimmed, so that either one alone shows without stray blanks
    // and neither adds no part.
    if (const QString target = QStringList{way, about.Target}.join(u' ').trimmed(); !target.isEmpty()) {
        parts << target;
    }
    if (about.Since.isValid()) {
        parts << about.Since.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (about.Process > 0) {
        parts << QStringLiteral("PID %1").arg(about.Process);
    }
    QString words = parts.join(QStringLiteral(", "));
    if (words.trimmed().isEmpty()) {
        // Taken a moment ago, its holder has not said yet what it does.
        words = QStringLiteral("?");
    }
    // A holder with no host, or on this host by a case-insensitive name match, gets no note about
    // another computer.
    if (!about.Host.isEmpty() && about.Host.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) != 0) {
        words += u' ' + texts.other_computer.arg(about.Host, QDir::toNativeSeparators(lock_path));
    }
    return words;
}

namespace {

// The whole sentence for a configuration that work holds.
Result Frozen(const QString& holder_in_words)
{
    return Result::Failure(Common_Text().frozen.arg(holder_in_words), Configuration_Frozen);
}

} // namespace

Result Check_Not_Frozen(const QString& conf_path)
{
    const QString path = Configuration_Work_Lock_Path(conf_path);
    if (const std::optional<Work_Description> holder = Work_Lock::Holder(path)) {
        return Frozen(Work_In_Words(*holder, path));
    }
    return {};
}

Result Take_Work(Work_Lock& lock, const Work_Description& about)
{
    switch (lock.Take(about)) {
    case Work_Lock::Outcome::Taken:
        return {};
    case Work_Lock::Outcome::Held_Elsewhere:
        // The holder is read again for the message; if it is gone by then, the empty description
        // renders as "?".
        return Result::Failure(Work_In_Words(Work_Lock::Holder(lock.Path()).value_or(Work_Description{}), lock.Path()),
                               Work_Held);
    case Work_Lock::Outcome::Failed:
        break;
    }
    return Result::Failure(lock.Error());
}

Result Hold_Configuration(std::unique_ptr<Work_Lock>& hold, const QString& conf_path, const char* kind,
                          const QString& way, const QString& target)
{
    hold = std::make_unique<Work_Lock>(Configuration_Work_Lock_Path(conf_path));
    const Result taken = Take_Work(
        *hold, Work_Description::Of_This_Process(QLatin1String(kind), QDir(conf_path).dirName(), way, target));
    if (taken.ok()) {
        return {};
    }
    // Leaves hold empty, so a caller never keeps a lock object it did not take.
    hold.reset();
    return taken.kind() == Work_Held ? Frozen(taken.error()) : taken;
}
