/*
 * Builds the program's shared colours, font, window settings and dialog strips, and implements the
 * glyph button and the clickable label. Make_Ok_Cancel_Strip builds on Make_Button_Strip and
 * Add_Strip_Button, and the stretch that the strip gets first pushes every appended button to the
 * right. TLbButton turns the Look colours into its style sheet.
 */
#include "common/Look.h"

#include <QDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QScreen>

namespace Look {

QColor Background()
{
    return QColor(248, 247, 237);
}

QColor Pressed()
{
    return QColor(255, 128, 0);
}

QColor Grey_Text()
{
    return QColor(128, 128, 128);
}

QColor Sky_Blue()
{
    return QColor(166, 202, 240);
}

QColor Yellow()
{
    return QColor(255, 255, 160);
}

QFont Font(int pixel_size, bool bold)
{
    // The family is chosen once, on the first call, from the installed families: Verdana, then
    // DejaVu Sans, else the generic Sans Serif, which the style hint below backs up.
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const QString& wanted : {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")}) {
            if (installed.contains(wanted, Qt::CaseInsensitive)) {
                return wanted;
            }
        }
        return QStringLiteral("Sans Serif");
    }();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixel_size);
    font.setBold(bold);
    return font;
}

void Apply_Window(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Background());
    window->setPalette(palette);
    // Auto-fill makes Qt paint the Window colour set above behind the widget.
    window->setAutoFillBackground(true);
    window->setFont(Font());
}

QLabel* Make_Label(QWidget* parent, const QString& object_name, int pixel_size, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(object_name);
    label->setFont(Font(pixel_size, bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Grey_Text());
    label->setPalette(palette);
    return label;
}

void Centre_On_Screen(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // The rectangle has the geometry's position and size, which is the client area without the
    // frame. For example, a 400 by 300 client centred on an available area of 1920 by 1040 at 0,0
    // gets its top-left at 760, 370.
    QRect client(window->geometry().topLeft(), window->size());
    client.moveCenter(screen->availableGeometry().center());
    window->setGeometry(client);
}

QIcon Glyph(const QString& name)
{
    return QIcon(QStringLiteral(":/glyphs/%1.svg").arg(name));
}

Title_Strip Make_Title_Strip(QWidget* parent)
{
    Title_Strip strip;
    strip.P_Title = new QWidget(parent);
    strip.P_Title->setObjectName(QStringLiteral("P_Title"));
    strip.P_Title->setFixedHeight(Title_Strip_Height);
    strip.L_SW_Code = Make_Label(strip.P_Title, QStringLiteral("L_SW_Code"), 32);
    strip.L_SW_Code->move(16, 8);
    strip.L_SW_Desc = Make_Label(strip.P_Title, QStringLiteral("L_SW_Desc"), 11, true);
    strip.L_SW_Desc->move(16, 46);
    return strip;
}

QWidget* Make_Button_Strip(QWidget* parent)
{
    auto* strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("P_Button"));
    strip->setFixedHeight(Button_Strip_Height);
    auto* layout = new QHBoxLayout(strip);
    // The stretch comes before any button, so buttons added later by Add_Strip_Button line up at
    // the right edge in the order they are added.
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(6);
    layout->addStretch();
    return strip;
}

TLbButton* Add_Strip_Button(QWidget* strip, const QString& object_name, const QString& glyph_name)
{
    auto* button = new TLbButton(strip, object_name, glyph_name);
    // Push buttons inside a QDialog are otherwise auto-default, and the focused one becomes the
    // default that Enter presses.
    button->setAutoDefault(false);
    button->setMinimumSize(90, 30);
    // strip must already have a layout, as one from Make_Button_Strip does.
    strip->layout()->addWidget(button);
    return button;
}

Ok_Cancel_Strip Make_Ok_Cancel_Strip(QDialog* dialog)
{
    Ok_Cancel_Strip strip;
    strip.P_Button = Make_Button_Strip(dialog);
    strip.Btn_OK = Add_Strip_Button(strip.P_Button, QStringLiteral("Btn_OK"), QStringLiteral("ok"));
    strip.Btn_Cancel = Add_Strip_Button(strip.P_Button, QStringLiteral("Btn_Cancel"), QStringLiteral("cancel"));
    // Only Cancel is wired here; reject closes the dialog with QDialog::Rejected.
    QObject::connect(strip.Btn_Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return strip;
}

} // namespace Look

TLbButton::TLbButton(QWidget* parent, const QString& object_name, const QString& glyph_name, Hot_Track hot_track)
    : QPushButton(parent)
{
    setObjectName(object_name);
    setIcon(Look::Glyph(glyph_name));
    setIconSize(QSize(24, 24));
    setFont(Look::Font());
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // The hover colour is sky blue when asked for, and yellow otherwise.
    const QColor hot = hot_track == Hot_Track::Sky_Blue ? Look::Sky_Blue() : Look::Yellow();
    // The placeholders %1 to %6 stand for background, border, hover, pressed, disabled text and
    // disabled border, and the single arg call fills them in that order.
    setStyleSheet(QStringLiteral("TLbButton { background-color: %1; border: 1px solid %2; border-radius: 3px;"
                                 " text-align: left; padding: 2px 6px; color: #505050; }"
                                 "TLbButton:hover { background-color: %3; }"
                                 "TLbButton:pressed { background-color: %4; }"
                                 // A button that cannot act must not look ready: grey text; Qt greys the glyph.
                                 "TLbButton:disabled { color: %5; border-color: %6; }")
                      .arg(Look::Background().name(), QColor(Qt::lightGray).name(), hot.name(), Look::Pressed().name(),
                           QColor(170, 170, 170).name(), QColor(225, 225, 225).name()));
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only when the left button is released inside the label, so pressing and then
    // dragging out cancels it. QLabel still gets the event afterwards.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}
