/*
 * Builds the about box with fixed geometry: a clickable logo, a bold product title, captions with
 * their values, the maker's address as a link and an OK button. The constructor only places the
 * controls and wires the clicks. At every showing, showEvent calls FormShow, which puts in the
 * product values and captions and moves the value column past the widest caption. Both the logo
 * and the address open the maker's home page through Label4Click.
 */
#include "shell/UAbout.h"

#include "common/Look.h"
#include "common/MakerSite.h"
#include "common/ProductIdentity.h"
#include "common/ProductVersion.h"
#include "common/ShellOpen.h"
#include "common/TextApplier.h"
#include "language/ULanguage.h"
#include "language/texts/MainWindowTexts.h"

#include <QLabel>
#include <QRect>
#include <QShowEvent>
#include <QSize>

namespace {

constexpr int kClientWidth = 425;
constexpr int kClientHeight = 148;
constexpr QRect kLogoGeometry(32, 24, 81, 81);
constexpr QRect kOkGeometry(32, 115, 81, 22);
constexpr QSize kOkIconSize(14, 14);

// Right of the logo: captions in one column, their values in the next.
constexpr int kCaptionLeft = 128;
constexpr int kValueLeft = 240;
constexpr int kValueGap = 6; // at least, between the longest caption and the values
constexpr int kProductTop = 24;
constexpr int kDescriptionTop = 39;
constexpr int kCodeTop = 62;
constexpr int kVersionTop = 77;
constexpr int kDocumentTop = 93;

// The web address at the bottom: from kLinkLeft, or further left when it would pass the right margin.
constexpr int kLinkLeft = 316;
constexpr int kLinkTop = 131;
constexpr int kLinkRightMargin = 8;

// Makes a label owned by parent, in the shared font and dark grey text, at (left, top) and sized
// to its text. The size matters: FormShow measures caption widths from it.
QLabel* Place_Label(QWidget* parent, const QString& name, int left, int top, const QString& text = {},
                    int pixel_size = 11, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(Look::Font(pixel_size, bold));
    label->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51);"));
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

TFAbout::TFAbout(const TText_Table& texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , m_texts(texts)
{
    setObjectName(QStringLiteral("FAbout"));
    Look::Apply_Window(this);

    Image2 = new TClickLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(kLogoGeometry);
    Image2->setPixmap(QIcon(QStringLiteral(":/pictures/about.svg")).pixmap(kLogoGeometry.size()));
    Image2->setScaledContents(true);
    Image2->setCursor(Qt::PointingHandCursor);

    Label1 = Place_Label(this, QStringLiteral("Label1"), kCaptionLeft, kProductTop, QStringLiteral("Software Tessaly "),
                         13, true);
    Label2 = Place_Label(this, QStringLiteral("Label2"), kCaptionLeft, kDescriptionTop);
    Label6 = Place_Label(this, QStringLiteral("Label6"), kCaptionLeft, kCodeTop, QStringLiteral("Software Code :"));
    Label9 = Place_Label(this, QStringLiteral("Label9"), kValueLeft, kCodeTop);
    Label3 = Place_Label(this, QStringLiteral("Label3"), kCaptionLeft, kVersionTop, QStringLiteral("Version :"));
    Label10 = Place_Label(this, QStringLiteral("Label10"), kValueLeft, kVersionTop);
    Label8 = Place_Label(this, QStringLiteral("Label8"), kCaptionLeft, kDocumentTop, QStringLiteral("Document Code :"));
    Label12 = Place_Label(this, QStringLiteral("Label12"), kValueLeft, kDocumentTop);

    Label4 = new TClickLabel(Maker_Host, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont link_font = Look::Font();
    link_font.setUnderline(true);
    Label4->setFont(link_font);
    Label4->setStyleSheet(QStringLiteral("color: blue;"));
    Label4->setCursor(Qt::PointingHandCursor);
    // The width used just below comes from this. With a width of 120 the link starts at min(316,
    // 425 - 8 - 120 = 297), so at 297. With a width of 90 it stays at 316.
    Label4->adjustSize();
    // The address ends at the right edge whatever its length.
    Label4->move(qMin(kLinkLeft, kClientWidth - kLinkRightMargin - Label4->width()), kLinkTop);

    LbButton1 = new TLbButton(this, QStringLiteral("LbButton1"), QStringLiteral("ok"));
    LbButton1->setText(QStringLiteral("OK"));
    LbButton1->setGeometry(kOkGeometry);
    LbButton1->setIconSize(kOkIconSize);
    // Return closes the box as OK does; Escape closes it as every dialog does.
    LbButton1->setAutoDefault(false);
    LbButton1->setDefault(true);

    // Logo and address lead to the same page.
    connect(Image2, &TClickLabel::clicked, this, &TFAbout::Label4Click);
    connect(Label4, &TClickLabel::clicked, this, &TFAbout::Label4Click);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::FormShow()
{
    // The values are set again at each showing, before their labels are resized below.
    Label2->setText(Product_Description);
    Label9->setText(Product_Code);
    Label10->setText(SW_Version);
    Label12->setText(Product_Document_Code);
    Set_Lang();
    // The values stand in one column right of the longest caption of the language.
    int value_left = kValueLeft;
    // Worked case: if "Document Code :" ends at 128 + 110, the values go to 244 instead of 240.
    // Shorter captions leave them at kValueLeft.
    for (const QLabel* caption : {Label6, Label3, Label8}) {
        value_left = qMax(value_left, caption->x() + caption->width() + kValueGap);
    }
    // Every text set above needs its size recomputed. Label2 sits in the caption column under the
    // title, so only its size changes.
    for (QLabel* label : {Label2, Label9, Label10, Label12}) {
        label->adjustSize();
        if (label != Label2) {
            label->move(value_left, label->y());
        }
    }
    // Repeated at each showing, so the box keeps its size whatever the label sizes became.
    setFixedSize(kClientWidth, kClientHeight);
}

void TFAbout::Set_Lang()
{
    Apply_Texts(this, About_Text::Set_Lang_Table, m_texts);
}

void TFAbout::showEvent(QShowEvent* event)
{
    FormShow();
    // Only a show made by the program recentres the box. A show raised by the window system, such
    // as a restore, leaves it where the user put it.
    if (!event->spontaneous()) {
        Look::Centre_On_Screen(this);
    }
    QDialog::showEvent(event);
}

void TFAbout::Label4Click()
{
    Shell_Open(Maker_Home_Page());
}
