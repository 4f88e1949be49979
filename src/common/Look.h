#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QString>

class QDialog;
class QWidget;
class TLbButton;

// The program's look, in one place: every window takes its colours, fonts, strips and glyph
// buttons from here.
namespace Look {

QColor Background(); // 248, 247, 237
QColor Pressed();    // orange, while a glyph button is held down
QColor Grey_Text();  // labels
QColor Sky_Blue();   // hot-track colour of some glyph buttons
QColor Yellow();     // hot-track colour of the others

// Verdana where the system has it, else a close sans-serif. Sizes are in pixels.
QFont Font(int pixel_size = 11, bool bold = false);

// Background colour and font of a top-level window.
void Apply_Window(QWidget* window);

// A label in the program's grey, optionally bold, placed by the caller.
QLabel* Make_Label(QWidget* parent, const QString& object_name, int pixel_size = 11, bool bold = false);

// Puts a window's client area in the middle of the primary screen. Dialogs call it at every
// showing: placing the client area, not the frame, keeps them in the same place each time.
void Centre_On_Screen(QWidget* window);

// One of the program's own glyphs (":/glyphs/<name>.svg").
QIcon Glyph(const QString& name);

// Title strip of a dialog: 69 pixels high, with L_SW_Code (large grey) at 16, 8 and L_SW_Desc
// (grey bold) below it. The caller puts it at the top of its dialog.
struct Title_Strip
{
    QWidget* P_Title = nullptr;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
};
Title_Strip Make_Title_Strip(QWidget* parent);

constexpr int Title_Strip_Height = 69;
constexpr int Button_Strip_Height = 40;

// Button strip of a dialog: 40 pixels high; the caller adds its buttons to the strip's layout.
QWidget* Make_Button_Strip(QWidget* parent);

// A glyph button appended to the right of a button strip. It never acts on Enter: a dialog's
// Enter key means what the dialog says it means, not "press the first button".
TLbButton* Add_Strip_Button(QWidget* strip, const QString& object_name, const QString& glyph_name);

// The button strip most dialogs end with: Btn_OK, then Btn_Cancel, which rejects the dialog. The
// caller places the strip and connects OK.
struct Ok_Cancel_Strip
{
    QWidget* P_Button = nullptr;
    TLbButton* Btn_OK = nullptr;
    TLbButton* Btn_Cancel = nullptr;
};
Ok_Cancel_Strip Make_Ok_Cancel_Strip(QDialog* dialog);

} // namespace Look

// A label that reports a left click, for texts and pictures that open a web page.
class TClickLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A push button with a glyph, flat in the window's background, orange while pressed, and
// tinted by its hot-track colour under the mouse.
class TLbButton : public QPushButton
{
    Q_OBJECT

public:
    enum class Hot_Track
    {
        Sky_Blue,
        Yellow
    };

    TLbButton(QWidget* parent, const QString& object_name, const QString& glyph_name,
              Hot_Track hot_track = Hot_Track::Yellow);
};
