#include "configurations/ConfigurationFolders.h"

#include "common/PathNames.h"
#include "common/PlainText.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

New_Configuration_Outcome Check_New_Configuration_Name(const QString& projects_path, const QString& name)
{
    if (name.isEmpty()) {
        return New_Configuration_Outcome::Empty_Name;
    }
    // The name becomes a folder name: anything that is not exactly one folder below PROJECTS
    // ("..", ".", a path) is not valid, even though such a path exists.
    if (!Is_Single_Path_Component(name)) {
        return New_Configuration_Outcome::Not_Valid;
    }
    if (QFileInfo::exists(QDir(projects_path).filePath(name))) {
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
    case New_Configuration_Outcome::Not_Valid:
        break;
    }
    return 105;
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
    const QStringView left(a);
    const QStringView right(b);
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        if (Is_Ascii_Digit(left[i]) && Is_Ascii_Digit(right[j])) {
            const qsizetype end_i = End_Of_Digits(left, i);
            const qsizetype end_j = End_Of_Digits(right, j);
            const QStringView number_i = Significant_Digits(left.sliced(i, end_i - i));
            const QStringView number_j = Significant_Digits(right.sliced(j, end_j - j));
            // Without leading zeros the longer run is the larger number; equal lengths compare digit by digit.
            if (number_i.size() != number_j.size()) {
                return Sign(number_i.size() - number_j.size());
            }
            if (const int order = number_i.compare(number_j); order != 0) {
                return Sign(order);
            }
            i = end_i;
            j = end_j;
            continue;
        }
        if (const int order = left.sliced(i, 1).compare(right.sliced(j, 1), Qt::CaseInsensitive); order != 0) {
            return Sign(order);
        }
        ++i;
        ++j;
    }
    if (const qsizetype rest = (left.size() - i) - (right.size() - j); rest != 0) {
        return Sign(rest);
    }
    // Names that differ only in case or leading zeros still get a fixed order.
    return Sign(a.compare(b));
}

int Search_Configuration(const QStringList& names, const QString& name)
{
    const QString wanted = Ascii_Upper(name);
    for (int i = 0; i < names.size(); ++i) {
        if (Ascii_Upper(names[i]) == wanted) {
            return i;
        }
    }
    return -1;
}
