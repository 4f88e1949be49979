#pragma once

#include "configurations/ProgramSettings.h"
#include "options/VersionCheck.h"

#include <QDialog>
#include <QStringList>
#include <QUrl>

class QCheckBox;
class QLabel;
class QTabWidget;
class TLbButton;
class TText_Table;

// The software options dialog: the program's language, the internet connection and update check,
// and two table-editing preferences. Created once at start-up and shown modally from the main
// window's Options button; its controls are filled at each showing from the settings the main
// window hands in, and read into Options() on OK only.
class TFSoftOptions : public QDialog
{
    Q_OBJECT

public:
    // texts: the run's table; language_path: the folder of the language files and their flags.
    TFSoftOptions(const TText_Table& texts, const QString& language_path, QWidget* parent = nullptr);

    // The settings the next showing starts from; after OK, the user's choices (the language, the
    // connection, the update check, the two table preferences; the rest as it was handed in).
    void Set_Options(const TProgram_Settings& options) { m_options = options; }
    const TProgram_Settings& Options() const { return m_options; }

    // Page of the language list, counted from 1.
    int Show_Page = 1;
    // File names (with ".lng") of the language files found, sorted.
    QStringList SL_Languages;
    // The language chosen in the dialog; becomes Language_Name on OK.
    QString Language_In_Use;

signals:
    // A language was chosen: the main window loads it and applies it to every window, this one
    // included (Change_Language).
    void Language_Changed(const QString& language_name);

public:
    // Where the version query goes and how long it may take; tests point it at a local server.
    QUrl Version_Server = Maker_Server_Url();
    int Version_Timeout_Ms = Version_Check_Timeout_Ms;

    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void Btn_NextClick(QObject* Sender);
    void LangClick(QObject* Sender);
    void Update_CheckBox();
    void CB_En_ConClick();
    void Btn_OKClick();

    // Asks the maker's server whether it names a newer version than ours; Version_Check_Done shows
    // the answer. Reads no control, and the windows take input while the answer is awaited.
    void Check_Version();
    void Version_Check_Done();
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick(const QString& link);

    QWidget* P_Title = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QWidget* P_Button = nullptr;
    TLbButton* Btn_OK = nullptr;
    TLbButton* Btn_Cancel = nullptr;
    QTabWidget* PC_Options = nullptr;
    QWidget* TS_Language = nullptr;
    QLabel* L_Sel_Lang = nullptr;
    QLabel* I_L[6] = {}; // I_L1 to I_L6
    QLabel* L_L[6] = {}; // L_L1 to L_L6
    TLbButton* Btn_Prev = nullptr;
    QLabel* L_Page_Lang = nullptr;
    TLbButton* Btn_Next = nullptr;
    QWidget* TS_Con_Options = nullptr;
    QCheckBox* CB_En_Con = nullptr;
    QCheckBox* CB_Update = nullptr;
    TLbButton* Btn_Check_Update = nullptr;
    QLabel* LL_Check_Update = nullptr;
    QWidget* TS_Soft_Settings = nullptr;
    QCheckBox* CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox* CB_DoubleClick_Auto_Size = nullptr;

    Version_Query* m_version_query = nullptr;
    void FormCreate();
    void Create_Controls();
    void Create_Language_Page();
    void Create_Connection_Page();
    void Create_Settings_Page();
    void Show_Flag(QLabel* picture, const QString& language_name);
    int Slot_Of(const QObject* control) const;

    // The language the windows show since a choice in this dialog (kept through Cancel); empty
    // until the first choice, when the windows show Language_Name.
    QString m_windows_language;

    const TText_Table& m_texts;
    QString m_language_path;
    TProgram_Settings m_options;
};

// The main window's new-version link after a timer check: the download link with entry 19 when
// a newer version exists, else hidden.
void Show_Update_Link(QLabel* LL_Update, bool newer, const TText_Table& texts);
