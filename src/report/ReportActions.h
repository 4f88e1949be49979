#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QWidget;
class TText_Table;

// The commissioning report in the windows: preview, print with the system's printers, save as
// PDF. Each works on the configuration folder named when the action is chosen; with none (no
// configuration open) it says to open or create one first. A window that offers the report owns
// one, and the report's dialogs open over that window.
class Report_Actions : public QObject
{
    Q_OBJECT

public:
    // texts: the run's table, read when an action runs, so it follows a change of language.
    Report_Actions(const TText_Table& texts, QWidget* window);

    // Appends the three report actions for the configuration in conf_path to menu (a context menu,
    // built when it opens, which may hold actions of others too).
    void Add_To_Menu(QMenu* menu, const QString& conf_path);

    void Preview(const QString& conf_path);
    void Print(const QString& conf_path);
    void Save_Pdf(const QString& conf_path);

    // Asks for the PDF's file name; a file dialog by default, replaced in tests. Empty: cancelled.
    using Ask_File_Name_Type = std::function<QString(QWidget* parent, const QString& suggested)>;
    Ask_File_Name_Type Ask_Pdf_File_Name;

private:
    // Asks for the report's details first; OK goes on with then, Cancel ends here.
    void After_Details(const QString& conf_path, std::function<void()> then);
    QString Ask_With_Dialog(const QString& suggested) const;

    const TText_Table& m_texts;
    QWidget* m_window;
};
