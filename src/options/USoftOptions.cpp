/*
 * Builds and runs the software options dialog: tabs for the language choice, the internet and
 * update switches, and two software settings, above a strip with OK and Cancel. The constructor
 * creates every control and applies the texts. Each non-spontaneous showing re-reads the language
 * list, shows page 1 and copies the settings in m_options into the boxes. A click on a flag or
 * name, caught in eventFilter, asks first and then emits Language_Changed. m_options takes the
 * language and the boxes only in Btn_OKClick. The version check goes through a Version_Query made
 * on first use.
 */
#include "options/USoftOptions.h"

#include "common/BoundedFile.h"
#include "common/Look.h"
#include "common/MessageBox.h"
#include "common/ProductIdentity.h"
#include "common/ShellOpen.h"
#include "common/TextApplier.h"
#include "language/ULanguage.h"
#include "language/texts/MainWindowTexts.h"
#include "language/texts/OptionsTexts.h"
#include "options/LanguageList.h"

#include <QApplication>
#include <QBitmap>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Fixed client size passed to setFixedSize; every place and geometry below is in pixels inside the
// window's strips and pages.
constexpr int kClientWidth = 509;
constexpr int kClientHeight = 373;

constexpr QPoint kDescriptionPlace(16, 42);
constexpr QRect kOkGeometry(16, 6, 110, 28);
constexpr QRect kCancelGeometry(134, 6, 110, 28);

// The language page: the choice in use above six slots, page turning below them.
constexpr QPoint kSelectedLanguagePlace(12, 11);
constexpr QSize kFlagBox(48, 48);
constexpr QRect kPreviousPageGeometry(12, 204, 110, 28);
constexpr QPoint kPageNumberPlace(220, 212);
constexpr QRect kNextPageGeometry(379, 205, 110, 28);

// The connection page: the update box and its check button are indented under the connection box.
constexpr QPoint kConnectionPlace(12, 16);
constexpr QPoint kUpdatePlace(36, 47);
constexpr QRect kCheckUpdateGeometry(36, 78, 204, 28);
constexpr QPoint kCheckAnswerPlace(40, 120);

// The software settings page.
constexpr QPoint kJumpTablePlace(12, 16);
constexpr QPoint kAutoSizePlace(12, 39);

struct Slot_Place
{
    QPoint picture;
    QPoint label;
};

// Slots 1 to 3 run down the left column, 4 to 6 down the right one.
constexpr Slot_Place kSlotPlaces[Language_Slots_Per_Page] = {
    {{24, 40}, {80, 56}},   {{26, 94}, {80, 110}},   {{24, 148}, {80, 164}},
    {{254, 40}, {310, 56}}, {{254, 94}, {310, 110}}, {{254, 148}, {310, 164}},
};

// A flag is a small bitmap: the file is read within its limit, and a header that claims an
// enormous picture is refused before the pixels are allocated.
QImage Read_Flag_Picture(const QString& path)
{
    // setAllocationLimit counts in megabytes, so any picture that would decode to more than 16 MB
    // is refused.
    constexpr int kAllocationLimitMb = 16;
    Bounded_Read read = Read_File_Bounded(path, File_Limit::Flag_Picture);
    // A file that is too large or cannot be read gives a null image, which Show_Flag treats as
    // unreadable.
    if (!read.ok()) {
        return {};
    }
    QBuffer buffer(&read.bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is fixed to BMP, so the bytes are never probed as another format.
    QImageReader reader(&buffer, "BMP");
    reader.setAllocationLimit(kAllocationLimitMb);
    return reader.read();
}

QCheckBox* Make_Check_Box(QWidget* parent, const QString& name, const QPoint& place)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->move(place);
    // Boxes start unchecked; FormShow puts in the real values on each showing.
    box->setChecked(false);
    return box;
}

void Set_Label_Text(QLabel* label, const QString& text)
{
    label->setText(text);
    // These labels are placed with move() and not managed by a layout, so each new text needs
    // adjustSize to fit.
    label->adjustSize();
}

} // namespace

TFSoftOptions::TFSoftOptions(const TText_Table& texts, const QString& language_path, QWidget* parent)
    : QDialog(parent)
    , m_texts(texts)
    , m_language_path(language_path)
{
    // This object name matches the window name in Options_Text::Texts.
    setObjectName(QStringLiteral("FSoftOptions"));
    FormCreate();
}

void TFSoftOptions::FormCreate()
{
    Create_Controls();
    // The list starts empty and is filled only when the dialog is shown.
    SL_Languages.clear();
    Set_Label_Text(L_SW_Code, Product_Code);
    PC_Options->setTabVisible(PC_Options->indexOf(TS_Con_Options), true);
    // Set_Lang_Table names controls by the object names given in Create_Controls, so the texts are
    // applied after creation.
    Set_Lang();
}

void TFSoftOptions::Create_Controls()
{
    Look::Apply_Window(this);
    // A fixed-size dialog with only a title, a system menu and a close button; CustomizeWindowHint
    // drops the other default buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);

    // Top to bottom with no margins: title strip, tab widget (stretch 1, taking the spare height),
    // then button strip.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const Look::Title_Strip title = Look::Make_Title_Strip(this);
    P_Title = title.P_Title;
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    L_SW_Desc->move(kDescriptionPlace);
    layout->addWidget(P_Title);

    PC_Options = new QTabWidget(this);
    PC_Options->setObjectName(QStringLiteral("PC_Options"));
    layout->addWidget(PC_Options, 1);

    P_Button = Look::Make_Button_Strip(this);
    layout->addWidget(P_Button);
    // The two buttons sit at fixed places on the left of the strip.
    Btn_OK = new TLbButton(P_Button, QStringLiteral("Btn_OK"), QStringLiteral("ok"));
    Btn_OK->setGeometry(kOkGeometry);
    Btn_Cancel = new TLbButton(P_Button, QStringLiteral("Btn_Cancel"), QStringLiteral("cancel"));
    Btn_Cancel->setGeometry(kCancelGeometry);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    // Cancel closes without writing anything into m_options.
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    Create_Language_Page();
    Create_Connection_Page();
    Create_Settings_Page();
}

void TFSoftOptions::Create_Language_Page()
{
    TS_Language = new QWidget(PC_Options);
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    PC_Options->addTab(TS_Language, QString());
    L_Sel_Lang = Look::Make_Label(TS_Language, QStringLiteral("L_Sel_Lang"));
    L_Sel_Lang->move(kSelectedLanguagePlace);
    for (int k = 0; k < Language_Slots_Per_Page; ++k) {
        I_L[k] = new QLabel(TS_Language);
        // Slots are indexed 0 to 5 in I_L and L_L, but named 1 to 6.
        I_L[k]->setObjectName(QStringLiteral("I_L%1").arg(k + 1));
        I_L[k]->setGeometry(QRect(kSlotPlaces[k].picture, kFlagBox));
        I_L[k]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A flag is not scaled; anything beyond the 48 by 48 box is cut off.
        I_L[k]->setScaledContents(false);
        I_L[k]->setCursor(Qt::PointingHandCursor);
        // The picture and the name both go through eventFilter, so a click on either picks the
        // slot's language.
        I_L[k]->installEventFilter(this);
        L_L[k] = Look::Make_Label(TS_Language, QStringLiteral("L_L%1").arg(k + 1));
        L_L[k]->move(kSlotPlaces[k].label);
        L_L[k]->setCursor(Qt::PointingHandCursor);
        L_L[k]->installEventFilter(this);
    }
    Btn_Prev = new TLbButton(TS_Language, QStringLiteral("Btn_Prev"), QStringLiteral("prev"));
    Btn_Prev->setGeometry(kPreviousPageGeometry);
    L_Page_Lang = Look::Make_Label(TS_Language, QStringLiteral("L_Page_Lang"));
    L_Page_Lang->move(kPageNumberPlace);
    Btn_Next = new TLbButton(TS_Language, QStringLiteral("Btn_Next"), QStringLiteral("next"));
    Btn_Next->setGeometry(kNextPageGeometry);
    Btn_Next->setLayoutDirection(Qt::RightToLeft); // glyph on the right
    // Both buttons share Btn_NextClick, which tells the direction from the Sender passed in.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });
}

void TFSoftOptions::Create_Connection_Page()
{
    TS_Con_Options = new QWidget(PC_Options);
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    PC_Options->addTab(TS_Con_Options, QString());
    CB_En_Con = Make_Check_Box(TS_Con_Options, QStringLiteral("CB_En_Con"), kConnectionPlace);
    CB_Update = Make_Check_Box(TS_Con_Options, QStringLiteral("CB_Update"), kUpdatePlace);
    Btn_Check_Update = new TLbButton(TS_Con_Options, QStringLiteral("Btn_Check_Update"), QStringLiteral("web"));
    Btn_Check_Update->setGeometry(kCheckUpdateGeometry);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    LL_Check_Update = new QLabel(TS_Con_Options);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    LL_Check_Update->move(kCheckAnswerPlace);
    // The label reacts to link clicks but opens nothing itself. linkActivated goes to
    // LL_Check_UpdateLinkClick.
    LL_Check_Update->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LL_Check_Update->setOpenExternalLinks(false);
    // Stays hidden until a version check answers.
    LL_Check_Update->hide();
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);
}

void TFSoftOptions::Create_Settings_Page()
{
    TS_Soft_Settings = new QWidget(PC_Options);
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    PC_Options->addTab(TS_Soft_Settings, QString());
    CB_Soft_Set_Jump_Table =
        Make_Check_Box(TS_Soft_Settings, QStringLiteral("CB_Soft_Set_Jump_Table"), kJumpTablePlace);
    CB_DoubleClick_Auto_Size =
        Make_Check_Box(TS_Soft_Settings, QStringLiteral("CB_DoubleClick_Auto_Size"), kAutoSizePlace);

    // Every change of a box, by the user or by the dialog itself, re-applies the enabling rule.
    for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size}) {
        // The toggled value is ignored; CB_En_ConClick reads the boxes' states itself.
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::CB_En_ConClick);
    }
}

void TFSoftOptions::Set_Lang()
{
    using namespace Options_Text;
    const TText_Table& texts = m_texts;
    Apply_Texts(this, Set_Lang_Table, texts);
    // Placeholder "1 / 1" wording until Update_Lang_Page writes the real page numbers.
    Set_Label_Text(L_Page_Lang, texts[Page] + QStringLiteral("1") + texts[Page_Of] + QStringLiteral("1"));
}

void TFSoftOptions::showEvent(QShowEvent* event)
{
    // A window coming back from the task bar is no new showing.
    if (!event->spontaneous()) {
        // Centred again on each real showing, not only the first.
        Look::Centre_On_Screen(this);
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFSoftOptions::FormShow()
{
    const TProgram_Settings& app = m_options;
    // The page names the language the windows are in, which a cancelled choice leaves behind.
    Language_In_Use = m_windows_language.isEmpty() ? app.Language_Name : m_windows_language;
    // The folder is read again at each showing, so files added in the meantime appear, starting
    // from page 1.
    Create_Lang_List();
    // setChecked below emits toggled only on a real change. This earlier call therefore covers
    // boxes that already hold their values.
    Update_CheckBox();
    LL_Check_Update->hide();
    // The dialog always opens on the language tab.
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(app.Enable_Internet);
    CB_Update->setChecked(app.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(app.Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(app.Double_Click_Auto_Size);
}

void TFSoftOptions::Create_Lang_List()
{
    // The leading :: calls the free function in LanguageList, not this member of the same name.
    SL_Languages = ::Create_Lang_List(m_language_path);
    Show_Page = 1;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page)
{
    const Language_Page page = Language_Page_For(static_cast<int>(SL_Languages.size()), Num_Page);
    Set_Label_Text(L_Sel_Lang, Selected_Language_Label(m_texts, Language_In_Use));
    Set_Label_Text(L_Page_Lang, Language_Page_Label(m_texts, Num_Page, page.pages));
    Btn_Prev->setVisible(page.prev_visible);
    Btn_Next->setVisible(page.next_visible);

    for (int k = 0; k < Language_Slots_Per_Page; ++k) {
        // Slot 1 stays even on an empty page; it then shows nothing and offers nothing.
        const bool shown = k == 0 || k < page.languages_on_page;
        I_L[k]->setVisible(shown);
        L_L[k]->setVisible(shown);
    }
    // An empty page clears slot 1's name and hides its picture, leaving the slot visible but
    // blank.
    if (page.languages_on_page == 0) {
        Set_Label_Text(L_L[0], QString());
        I_L[0]->clear();
        I_L[0]->hide();
    }
    for (int k = 0; k < page.languages_on_page; ++k) {
        // Slot k shows list entry first_index + k; on page 2, slot 1 shows entry 6.
        const QString name = Language_Name_Of(SL_Languages.at(page.first_index + k));
        Set_Label_Text(L_L[k], name);
        Show_Flag(I_L[k], name);
    }
}

void TFSoftOptions::Show_Flag(QLabel* picture, const QString& language_name)
{
    QImage image;
    // A flag that cannot be read gives way to DefaultFlag.bmp; without any readable picture the
    // flag is left out and the name still works.
    for (const QString& path : Flag_Picture_Candidates(m_language_path, language_name)) {
        // The first candidate that decodes wins; the later ones are not read.
        image = Read_Flag_Picture(path);
        if (!image.isNull()) {
            break;
        }
    }
    if (image.isNull()) {
        picture->clear();
        picture->hide();
        return;
    }
    // Drawn transparent: the colour of the bottom-left pixel is the background.
    QPixmap pixmap = QPixmap::fromImage(image);
    // The image is non-null here, so its bottom-left pixel exists. Every pixel of that colour
    // becomes transparent.
    pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    picture->setPixmap(pixmap);
    picture->show();
}

void TFSoftOptions::Btn_NextClick(QObject* Sender)
{
    // The page count is recomputed from the list on every click.
    const int pages = Language_Page_Count(static_cast<int>(SL_Languages.size()));
    // A Sender that is neither button leaves Show_Page as it is and only redraws the page.
    if (Sender == Btn_Next) {
        Show_Page = Turn_Language_Page(Show_Page, pages, true);
    } else if (Sender == Btn_Prev) {
        Show_Page = Turn_Language_Page(Show_Page, pages, false);
    }
    Update_Lang_Page(Show_Page);
}

int TFSoftOptions::Slot_Of(const QObject* control) const
{
    for (int k = 0; k < Language_Slots_Per_Page; ++k) {
        if (control == I_L[k] || control == L_L[k]) {
            return k + 1;
        }
    }
    // 0 means the control belongs to no slot; eventFilter and LangClick both rely on this.
    return 0;
}

void TFSoftOptions::LangClick(QObject* Sender)
{
    const int slot = Slot_Of(Sender);
    // Slot 3 on page 2 gives (2 - 1) * 6 + 3 - 1 = 8.
    const int index = (Show_Page - 1) * Language_Slots_Per_Page + slot - 1;
    // Only a language of the list can be chosen (an empty folder leaves slot 1 without one).
    if (slot == 0 || index < 0 || index >= SL_Languages.size()) {
        return;
    }
    const QString new_name = Language_Name_Of(SL_Languages.at(index));
    if (!Message_Box::Confirm(this, Language_Question(m_texts, Language_In_Use, new_name))) {
        // Declining the question changes nothing.
        return;
    }
    Language_In_Use = new_name;
    // m_windows_language lets a later showing after Cancel name the language the windows now use
    // (see FormShow).
    m_windows_language = new_name;

    // The windows take the new texts now, this one included; the settings change only on OK,
    // and a fallback to English while loading is not carried into them.
    emit Language_Changed(new_name);
    // Set_Lang has put back the captions of the two labels that carry data.
    Set_Label_Text(L_Sel_Lang, Selected_Language_Label(m_texts, Language_In_Use));
    Set_Label_Text(L_Page_Lang,
                   Language_Page_Label(m_texts, Show_Page, Language_Page_Count(static_cast<int>(SL_Languages.size()))));
}

void TFSoftOptions::Update_CheckBox()
{
    if (CB_En_Con->isChecked()) {
        CB_Update->setEnabled(true);
    } else {
        CB_Update->setEnabled(false);
        Btn_Check_Update->setEnabled(false);
    }
    // This line decides the check button in both branches. With CB_En_Con off, CB_Update is
    // disabled, so the button stays off, while CB_Update keeps its checked state.
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::CB_En_ConClick()
{
    Update_CheckBox();
}

void TFSoftOptions::Btn_OKClick()
{
    TProgram_Settings& app = m_options;
    // Language_In_Use is set in FormShow, so OK with no language click writes back the language
    // the windows use.
    app.Language_Name = Language_In_Use;
    app.Enable_Internet = CB_En_Con->isChecked();
    app.Enable_Update = CB_Update->isChecked();
    // The main window switches its timer by these two flags once the dialog has answered OK.
    app.Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    app.Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    // accept comes only after m_options is filled, so whoever reads it after an OK answer sees the
    // new values.
    accept();
}

void TFSoftOptions::Check_Version()
{
    // The query is created and connected once, with the dialog as parent. Later clicks start the
    // same query again.
    if (m_version_query == nullptr) {
        m_version_query = new Version_Query(this);
        connect(m_version_query, &Version_Query::Finished, this, &TFSoftOptions::Version_Check_Done);
    }
    m_version_query->Start(Version_Server, Version_Timeout_Ms);
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    Check_Version();
}

void TFSoftOptions::Version_Check_Done()
{
    if (m_version_query->Newer()) {
        // Rich text is used only for the download link; the no-update answer stays plain, so its
        // entry is not read as markup.
        LL_Check_Update->setTextFormat(Qt::RichText);
        Set_Label_Text(LL_Check_Update, Download_Link_Html(m_texts[Options_Text::New_Version_Link]));
    } else {
        LL_Check_Update->setTextFormat(Qt::PlainText);
        Set_Label_Text(LL_Check_Update, m_texts[Options_Text::No_Update]);
    }
    LL_Check_Update->show();
}

void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link)
{
    Shell_Open(QUrl(link));
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event)
{
    // A left-button release on a slot's picture or name chooses that language and is consumed.
    // Every other event goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && Slot_Of(watched) != 0) {
        LangClick(watched);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Uses the main window's own New_Version_Link entry: a newer version shows the link, otherwise the
// label is hidden.
void Show_Update_Link(QLabel* LL_Update, bool newer, const TText_Table& texts)
{
    if (newer) {
        LL_Update->setTextFormat(Qt::RichText);
        LL_Update->setText(Download_Link_Html(texts[Main_Window_Text::New_Version_Link]));
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
}
