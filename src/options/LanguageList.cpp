/*
 * Lists the language files that the options dialog may offer and does the arithmetic for its pages
 * of six slots, without touching any widget. Create_Lang_List filters a folder's ".lng" files
 * through May_Offer and sorts the names. Language_Page_For and Turn_Language_Page turn a list size
 * and a page number into what that page shows. The label functions join text-table entries with
 * names and numbers, and Flag_Picture_Candidates gives the bitmaps to try in order.
 */
#include "options/LanguageList.h"

#include "language/ULanguage.h"
#include "language/texts/OptionsTexts.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Whether a listed file may be offered. On Windows a file is offered only when its attributes
// hold nothing but hidden, system, archive, normal, sparse and not-content-indexed (read-only,
// temporary, compressed, encrypted and offline files are not). Elsewhere a file that its owner
// may not write counts as read-only.
bool May_Offer(const QFileInfo& entry)
{
    // Folders, links and files whose owner lacks write permission are refused before any attribute
    // lookup.
    if (!entry.isFile() || entry.isSymLink() || !entry.permission(QFileDevice::WriteOwner)) {
        return false;
    }
#ifdef Q_OS_WIN
    constexpr DWORD offered = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                              | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_SPARSE_FILE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    const QString native = QDir::toNativeSeparators(entry.absoluteFilePath());
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(native.utf16()));
    // Any bit outside the offered set, such as FILE_ATTRIBUTE_READONLY, refuses the file. A failed
    // lookup refuses it too.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & ~offered) != 0) {
        return false;
    }
#endif
    return true;
}

} // namespace

QStringList Create_Lang_List(const QString& language_path)
{
    QStringList files;
    // An empty path gives an empty list, because a QDir built from an empty path would list the
    // current directory.
    if (language_path.isEmpty()) {
        return files;
    }
    const QDir folder(language_path);
    // Hidden files are offered like any other; the name pattern follows the file system's own
    // case rule, so every listed name can be loaded back as name + ".lng".
#ifdef Q_OS_WIN
    const QDir::Filters case_rule = QDir::Filters();
#else
    const QDir::Filters case_rule = QDir::CaseSensitive;
#endif
    const QFileInfoList entries = folder.entryInfoList(
        {QStringLiteral("*.lng")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks | case_rule, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (May_Offer(entry)) {
            files.append(entry.fileName());
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The listing is unsorted, so names that the collator ranks equal keep the file system's
    // order.
    std::stable_sort(files.begin(), files.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return files;
}

QString Language_Name_Of(const QString& file_name)
{
    // Cuts four characters, clamped at zero: "English.lng" gives "English", and a name shorter
    // than four characters gives an empty name.
    return file_name.left(std::max<qsizetype>(0, file_name.size() - 4));
}

int Language_Page_Count(int count)
{
    // Rounds up, and a negative count counts as zero: 7 languages give (7 + 5) / 6 = 2 pages, 6
    // give 1.
    return (std::max(count, 0) + Language_Slots_Per_Page - 1) / Language_Slots_Per_Page;
}

Language_Page Language_Page_For(int count, int page)
{
    Language_Page result;
    result.page = page;
    result.pages = Language_Page_Count(count);
    result.prev_visible = page != 1;
    result.next_visible = page != result.pages;
    // With 13 languages, page 3 gives pages 3, first_index 12 and one language on the page; Prev
    // is visible and Next is not.
    result.first_index = (page - 1) * Language_Slots_Per_Page;
    // The clamp keeps 0 to 6 slots: with 13 languages, page 2 gives clamp(13 - 6, 0, 6) = 6.
    result.languages_on_page = std::clamp(count - result.first_index, 0, Language_Slots_Per_Page);
    return result;
}

int Turn_Language_Page(int show_page, int pages, bool forward)
{
    if (forward) {
        // At the last page, forward stays put: with pages 3 and show_page 3, the result is 3.
        return pages >= show_page + 1 ? show_page + 1 : show_page;
    }
    // Backward never goes below page 1.
    return show_page - 1 > 0 ? show_page - 1 : show_page;
}

QString Language_Page_Label(const TText_Table& texts, int page, int pages)
{
    // No spaces are added, so the entries must carry their own separators.
    return texts[Options_Text::Page] + QString::number(page) + texts[Options_Text::Page_Of] + QString::number(pages);
}

QString Selected_Language_Label(const TText_Table& texts, const QString& language_in_use)
{
    return texts[Options_Text::Selected_Language] + language_in_use;
}

QString Language_Question(const TText_Table& texts, const QString& language_in_use, const QString& new_name)
{
    return texts[Options_Text::Change_Question] + language_in_use + texts[Options_Text::Change_Question_To] + new_name
           + texts[Options_Text::Change_Question_End];
}

QString Flag_Picture_Of(const QString& language_path, const QString& language_name)
{
    const QStringList candidates = Flag_Picture_Candidates(language_path, language_name);
    // Only existence is checked here. Show_Flag walks the full candidate list, so an unreadable
    // first file can still give way to the next.
    return candidates.isEmpty() ? QString() : candidates.front();
}

QStringList Flag_Picture_Candidates(const QString& language_path, const QString& language_name)
{
    if (language_path.isEmpty()) {
        return {};
    }
    const QDir folder(language_path);
    QStringList candidates;
    // The language's own bitmap comes first. If the language itself is named DefaultFlag, both
    // names give the same path and the contains check keeps just one.
    for (const QString& name : {language_name + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        const QString path = folder.filePath(name);
        if (QFileInfo(path).isFile() && !candidates.contains(path)) {
            candidates.append(path);
        }
    }
    return candidates;
}
