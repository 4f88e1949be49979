#include "shell/UAbout.h"

#include "common/Look.h"
#include "common/MakerSite.h"
#include "common/ProductVersion.h"
#include "common/ShellOpen.h"
#include "state/ApplicationState.h"

#include <QLabel>
#include <QShowEvent>

namespace {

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

TFAbout::TFAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FAbout"));
    Look::Apply_Window(this);
    setWindowTitle(QStringLiteral("About..."));

    Image2 = new TClickLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(32, 24, 81, 81);
    Image2->setPixmap(QIcon(QStringLiteral(":/pictures/about.svg")).pixmap(81, 81));
    Image2->setScaledContents(true);
    Image2->setCursor(Qt::PointingHandCursor);

    Label1 = Place_Label(this, QStringLiteral("Label1"), 128, 24, QStringLiteral("Software Tessaly "), 13, true);
    Label2 = Place_Label(this, QStringLiteral("Label2"), 128, 39);
    Label6 = Place_Label(this, QStringLiteral("Label6"), 128, 62, QStringLiteral("Software Code : "));
    Label9 = Place_Label(this, QStringLiteral("Label9"), 240, 62);
    Label3 = Place_Label(this, QStringLiteral("Label3"), 128, 77, QStringLiteral("Version :"));
    Label10 = Place_Label(this, QStringLiteral("Label10"), 240, 77);
    Label8 = Place_Label(this, QStringLiteral("Label8"), 128, 93, QStringLiteral("Document Code :"));
    Label12 = Place_Label(this, QStringLiteral("Label12"), 240, 93);

    Label4 = new TClickLabel(Maker_Host, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont link_font = Look::Font();
    link_font.setUnderline(true);
    Label4->setFont(link_font);
    Label4->setStyleSheet(QStringLiteral("color: blue;"));
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->adjustSize();
    // The address ends at the right edge whatever its length.
    Label4->move(qMin(316, 425 - 8 - Label4->width()), 131);

    LbButton1 = new TLbButton(this, QStringLiteral("LbButton1"), QStringLiteral("ok"));
    LbButton1->setText(QStringLiteral("OK"));
    LbButton1->setGeometry(32, 115, 81, 22);
    LbButton1->setIconSize(QSize(14, 14));
    LbButton1->setAutoDefault(false);

    connect(Image2, &TClickLabel::clicked, this, &TFAbout::Label4Click);
    connect(Label4, &TClickLabel::clicked, this, &TFAbout::Label4Click);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::FormShow()
{
    Label2->setText(App().SW_Desc);
    Label9->setText(QStringLiteral("SW58302"));
    Label10->setText(SW_Version);
    Label12->setText(QStringLiteral("MN58302"));
    for (QLabel* label : {Label2, Label9, Label10, Label12}) {
        label->adjustSize();
    }
    setFixedSize(425, 148);
}

void TFAbout::showEvent(QShowEvent* event)
{
    FormShow();
    if (!event->spontaneous()) {
        Look::Centre_On_Screen(this);
    }
    QDialog::showEvent(event);
}

void TFAbout::Label4Click()
{
    Shell_Open(Maker_Home_Page());
}
