#include "configurations/ConfigurationFolders.h"

#include "common/HiddenCharacters.h"
#include "common/PathNames.h"
#include "common/PlainText.h"
#include "language/texts/SharedFileTexts.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Device names Windows reserves in every folder, also with an extension ("aux.txt").
bool Is_Reserved_Device_Name(const QString& name)
{
    const QString stem = Ascii_Upper(name.section(u'.', 0, 0)).trimmed();
    static const QStringList plain = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
    if (plain.contains(stem)) {
        return true;
    }
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
           && stem[3] >= u'1' && stem[3] <= u'9';
}

bool Has_Hidden_Character(const QString& name)
{
    const QList<uint> code_points = name.toUcs4();
    return std::any_of(code_points.begin(), code_points.end(),
                       [](uint c) { return Is_Hidden_Character(static_cast<char32_t>(c)); });
}

} // namespace

New_Configuration_Outcome Check_Configuration_Name_Form(const QString& name)
{
    if (name.isEmpty()) {
        return New_Configuration_Outcome::Empty_Name;
    }
    // The name becomes a folder name: anything that is not exactly one folder below PROJECTS
    // ("..", ".", a path) is not valid, even though such a path exists.
    if (!Is_Single_Path_Component(name)) {
        return New_Configuration_Outcome::Not_Valid;
    }
    if (Has_Hidden_Character(name)) {
        return New_Configuration_Outcome::Hidden_Characters;
    }
    if (name.front() == u'.' || name.front().isSpace()) {
        return New_Configuration_Outcome::Bad_Start;
    }
    if (name.back() == u'.' || name.back().isSpace()) {
        return New_Configuration_Outcome::Bad_End;
    }
    if (Is_Reserved_Device_Name(name)) {
        return New_Configuration_Outcome::Reserved_Device;
    }
    return New_Configuration_Outcome::Created;
}

New_Configuration_Outcome Check_New_Configuration_Name(const QString& projects_path, const QString& name,
                                                       const QString& renamed_from)
{
    if (const New_Configuration_Outcome form = Check_Configuration_Name_Form(name);
        form != New_Configuration_Outcome::Created) {
        return form;
    }
    // A rename that changes only the case of a name ("plant" to "Plant") meets itself, which on
    // Windows is the same folder.
    const bool case_change =
        !renamed_from.isEmpty() && renamed_from != name && renamed_from.compare(name, Qt::CaseInsensitive) == 0;
    const QDir projects(projects_path);
    // The names as written first: on Windows the file system finds "plant" when "Plant" exists,
    // and the user is told which of the two it is.
    // Hidden folders too: the rule is about the folder names Windows would take as one.
    const QStringList existing =
        projects.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& other : existing) {
        if (other == renamed_from || other.compare(name, Qt::CaseInsensitive) != 0) {
            continue;
        }
        return other == name ? New_Configuration_Outcome::Already_Exists : New_Configuration_Outcome::Same_But_For_Case;
    }
    if (!case_change && QFileInfo::exists(projects.filePath(name))) {
        return New_Configuration_Outcome::Already_Exists;
    }
    return New_Configuration_Outcome::Created;
}

int New_Configuration_Message(New_Configuration_Outcome outcome)
{
    switch (outcome) {
    case New_Configuration_Outcome::Created:
        return 0;
    case New_Configuration_Outcome::Empty_Name:
        return 107;
    case New_Configuration_Outcome::Already_Exists:
        return 106;
    case New_Configuration_Outcome::Same_But_For_Case:
        return Shared_File_Text::Same_But_For_Case;
    case New_Configuration_Outcome::Reserved_Device:
        return Shared_File_Text::Reserved_Device;
    case New_Configuration_Outcome::Bad_Start:
        return Shared_File_Text::Bad_Start;
    case New_Configuration_Outcome::Bad_End:
        return Shared_File_Text::Bad_End;
    case New_Configuration_Outcome::Hidden_Characters:
        return Shared_File_Text::Hidden_Characters;
    case New_Configuration_Outcome::Not_Valid:
        break;
    }
    return 105;
}

bool Is_Name_Rule_Message(int message)
{
    return message == 105 || message == 106 || message == 107
           || (message >= Shared_File_Text::Same_But_For_Case && message <= Shared_File_Text::Hidden_Characters);
}

New_Configuration_Outcome Create_Configuration_Folder(const QString& projects_path, const QString& name)
{
    if (const New_Configuration_Outcome problem = Check_New_Configuration_Name(projects_path, name);
        problem != New_Configuration_Outcome::Created) {
        return problem;
    }
    const QDir projects(projects_path);
    if (!projects.mkdir(name)) {
        return New_Configuration_Outcome::Not_Valid;
    }
    // A failure here shows up later, when the images cannot be written.
    QDir(projects.filePath(name)).mkpath(QStringLiteral("bin"));
    return New_Configuration_Outcome::Created;
}

QStringList Existing_Configurations(const QString& projects_path)
{
    if (projects_path.isEmpty()) {
        return {};
    }
    QStringList names = QDir(projects_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    // The program's own folders (.trash, .staging-*) start with a dot. Unix hides them already;
    // Windows does not, so they are left out by name.
    names.removeIf([](const QString& name) { return name.startsWith(u'.'); });
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return Natural_Compare(a, b) < 0; });
    return names;
}

namespace {

bool Is_Ascii_Digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype End_Of_Digits(QStringView text, qsizetype from)
{
    while (from < text.size() && Is_Ascii_Digit(text[from])) {
        ++from;
    }
    return from;
}

// A run of digits without its leading zeros ("007" gives "7", "000" gives "0").
qsizetype End_Of_Text(QStringView text, qsizetype from)
{
    while (from < text.size() && !Is_Ascii_Digit(text[from])) {
        ++from;
    }
    return from;
}

QStringView Significant_Digits(QStringView digits)
{
    qsizetype first = 0;
    while (first + 1 < digits.size() && digits[first] == u'0') {
        ++first;
    }
    return digits.sliced(first);
}

int Sign(qsizetype value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

} // namespace

int Natural_Compare(const QString& a, const QString& b)
{
    // The locale's collation for the words ("ärger" before "Zeta"), without regard to case; runs
    // of digits by their number, so that names compare the same on every system.
    static thread_local const QCollator collator = [] {
        // The C locale compares code points ("Zeta" before "ärger"); it gets the common order of
        // letters instead.
        const QLocale system;
        QCollator made{system.language() == QLocale::C ? QLocale(QLocale::English) : system};
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    const QStringView left(a);
    const QStringView right(b);
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        const bool digits_i = Is_Ascii_Digit(left[i]);
        const bool digits_j = Is_Ascii_Digit(right[j]);
        const qsizetype end_i = digits_i ? End_Of_Digits(left, i) : End_Of_Text(left, i);
        const qsizetype end_j = digits_j ? End_Of_Digits(right, j) : End_Of_Text(right, j);
        if (digits_i && digits_j) {
            const QStringView number_i = Significant_Digits(left.sliced(i, end_i - i));
            const QStringView number_j = Significant_Digits(right.sliced(j, end_j - j));
            // Without leading zeros the longer run is the larger number; equal lengths compare digit by digit.
            if (number_i.size() != number_j.size()) {
                return Sign(number_i.size() - number_j.size());
            }
            if (const int order = number_i.compare(number_j); order != 0) {
                return Sign(order);
            }
        } else if (const int order = collator.compare(left.sliced(i, end_i - i), right.sliced(j, end_j - j));
                   order != 0) {
            return Sign(order);
        }
        i = end_i;
        j = end_j;
    }
    if (const qsizetype rest = (left.size() - i) - (right.size() - j); rest != 0) {
        return Sign(rest);
    }
    // Names that differ only in case, accents the collation ignores or leading zeros still get a
    // fixed order.
    return Sign(a.compare(b));
}

QString Next_Free_Copy_Name(const QString& projects_path, const QString& name)
{
    // A copy of a copy counts on from the original's name: "Plant (2)" proposes "Plant (3)".
    static const QRegularExpression numbered(QStringLiteral("^(.*) \\((\\d{1,6})\\)$"));
    QString base = name;
    int number = 2;
    if (const QRegularExpressionMatch match = numbered.match(name); match.hasMatch()) {
        base = match.captured(1);
        number = match.captured(2).toInt() + 1;
    }
    const QStringList taken = Existing_Configurations(projects_path);
    const auto is_taken = [&taken](const QString& candidate) {
        return std::any_of(taken.begin(), taken.end(), [&candidate](const QString& existing) {
            return existing.compare(candidate, Qt::CaseInsensitive) == 0;
        });
    };
    QString candidate;
    do {
        candidate = QStringLiteral("%1 (%2)").arg(base).arg(number++);
    } while (is_taken(candidate) || QFileInfo::exists(QDir(projects_path).filePath(candidate)));
    return candidate;
}

int Search_Configuration(const QStringList& names, const QString& name)
{
    // Older folders may differ only in case ("plant" beside "Plant"): the exact one wins.
    if (const qsizetype exact = names.indexOf(name); exact >= 0) {
        return static_cast<int>(exact);
    }
    const QString wanted = Ascii_Upper(name);
    for (int i = 0; i < names.size(); ++i) {
        if (Ascii_Upper(names[i]) == wanted) {
            return i;
        }
    }
    return -1;
}
