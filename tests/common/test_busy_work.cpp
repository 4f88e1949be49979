/*
 * Checks Busy_Scope and Busy_Work: while a scope is alive, user input sent to a window leaves it
 * unchanged. Paint and resize events still arrive during that time, and input works again once the
 * scope ends. Panel builds a window with a check box, line edit, slider, a Recorder and a
 * checkable action, and reduces what they hold to one State string. Each Input_Kind pairs an
 * optional Before step with the input itself. The test first applies each kind to an idle Panel to
 * prove it changes State, then to a fresh Panel inside a Busy_Scope, where State must stay the
 * same.
 */
#include "common/BusyWork.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointingDevice>
#include <QShortcutEvent>
#include <QSlider>
#if QT_CONFIG(tabletevent)
#include <QTabletEvent>
#endif
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Counts the events of every type that reach it.
class Recorder : public QWidget
{
public:
    Recorder()
    {
        // Touch and drag events reach a widget only with these settings, and the custom policy
        // turns a context menu event into customContextMenuRequested, which Panel counts.
        setAttribute(Qt::WA_AcceptTouchEvents);
        setAcceptDrops(true);
        setContextMenuPolicy(Qt::CustomContextMenu);
        // The minimum size keeps the point 10, 10 used by the touch, tablet and context menu
        // events inside the widget.
        setMinimumSize(40, 40);
    }
    // Event type to count; Panel::State reads the input types, and the painting test reads Paint
    // and Resize.
    QHash<int, int> Seen;

protected:
    bool event(QEvent* event) override
    {
        // Only these types plus Paint and Resize are counted; keys, plain mouse and wheel input
        // show up in the other controls instead.
        static const QSet<int> input{QEvent::NonClientAreaMouseButtonPress,
                                     QEvent::NonClientAreaMouseButtonRelease,
                                     QEvent::NonClientAreaMouseButtonDblClick,
                                     QEvent::ContextMenu,
                                     QEvent::TouchBegin,
                                     QEvent::TouchUpdate,
                                     QEvent::TouchEnd,
                                     QEvent::TabletPress,
                                     QEvent::TabletRelease,
                                     QEvent::DragEnter,
                                     QEvent::DragMove};
        if (input.contains(event->type()) || event->type() == QEvent::Paint || event->type() == QEvent::Resize) {
            ++Seen[event->type()];
        }
        if (event->type() == QEvent::TouchBegin) {
            // Taking the touch's begin is what brings its updates and end here.
            event->accept();
            return true;
        }
        return QWidget::event(event);
    }
};

// A window with one control of each kind the input reaches, and a state that names what they hold.
struct Panel
{
    Panel()
        : Window(std::make_unique<QWidget>())
    {
        // The layout gives every control the window as parent, so destroying Window deletes them,
        // and the raw pointers below are valid only while the Panel lives.
        auto* layout = new QVBoxLayout(Window.get());
        layout->addWidget(Check = new QCheckBox(QStringLiteral("check")));
        layout->addWidget(Edit = new QLineEdit);
        layout->addWidget(Slider = new QSlider(Qt::Horizontal));
        layout->addWidget(Record = new Recorder);
        // Value 50 in the range 0 to 100 leaves room for a click or wheel step to move it.
        Slider->setRange(0, 100);
        Slider->setValue(50);
        Slider->setMinimumWidth(200);
        // The action belongs to the window; a checkable action toggles when it is triggered, which
        // the shortcut input relies on.
        Toggle = new QAction(Window.get());
        Toggle->setCheckable(true);
        Toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
        Window->addAction(Toggle);
        // Menus counts the signal the custom policy emits, so a context menu shows up in State
        // even though no menu opens.
        QObject::connect(Record, &QWidget::customContextMenuRequested, Window.get(), [this] { ++Menus; });
        Window->show();
        Window->activateWindow();
        Edit->setFocus();
    }

    QString State() const
    {
        QStringList seen;
        for (auto it = Record->Seen.cbegin(); it != Record->Seen.cend(); ++it) {
            // Paint and Resize keep arriving during busy work, so they are left out; otherwise
            // State would change for reasons other than input.
            if (it.key() != QEvent::Paint && it.key() != QEvent::Resize) {
                seen << QString::number(it.key());
            }
        }
        // QHash order is not fixed, so the type numbers are sorted to make equal contents give
        // equal strings.
        seen.sort();
        // Six fields separated by |: check box, edit text, slider value, action checked, menu
        // count and the recorded input types.
        return QStringLiteral("%1|%2|%3|%4|%5|%6")
            .arg(Check->isChecked())
            .arg(Edit->text())
            .arg(Slider->value())
            .arg(Toggle->isChecked())
            .arg(Menus)
            .arg(seen.join(','));
    }

    // Declared first so that it is built before the constructor body creates the controls inside
    // it.
    std::unique_ptr<QWidget> Window;
    QCheckBox* Check = nullptr;
    QLineEdit* Edit = nullptr;
    QSlider* Slider = nullptr;
    Recorder* Record = nullptr;
    QAction* Toggle = nullptr;
    int Menus = 0;
};

void Send(QObject* receiver, QEvent&& event)
{
    // The event is taken by rvalue so callers can pass a temporary; sendEvent delivers it
    // synchronously, before the temporary is destroyed.
    QApplication::sendEvent(receiver, &event);
}

void Mouse(QWidget* widget, QEvent::Type type, Qt::MouseButtons held)
{
    // A check box takes clicks on its box at the left; a slider pages towards a click at its right.
    const QPointF place(qobject_cast<QCheckBox*>(widget) != nullptr ? 8 : widget->width() - 5, widget->height() / 2.0);
    // held is the button state that goes with the event, so presses pass LeftButton and releases
    // NoButton.
    Send(widget, QMouseEvent(type, place, widget->mapToGlobal(place), Qt::LeftButton, held, Qt::NoModifier));
}

void Touch(Recorder* widget, QEvent::Type type, QEventPoint::State state)
{
    // Created once and reused by every touch event.
    static QPointingDevice* screen = QTest::createTouchDevice();
    const QPointF place(10, 10);
    // Point id 1 in every call ties begin, update and end to one touch.
    const QList<QEventPoint> points{QEventPoint(1, state, place, widget->mapToGlobal(place))};
    Send(widget, QTouchEvent(type, screen, Qt::NoModifier, points));
}

void Tablet(Recorder* widget, QEvent::Type type)
{
#if QT_CONFIG(tabletevent)
    const QPointF place(10, 10);
    // Pressure 0.5, with both tilts, tangential pressure, rotation and z all 0.
    Send(widget, QTabletEvent(type, QPointingDevice::primaryPointingDevice(), place, widget->mapToGlobal(place), 0.5, 0,
                              0, 0, 0, 0, Qt::NoModifier, Qt::LeftButton, Qt::LeftButton));
#else
    // A Qt built without tablet events (the Windows build) has no such class; the filter goes by
    // the event's type alone.
    Send(widget, QEvent(type));
#endif
}

void Drag(QWidget* widget, QEvent::Type type)
{
    // The events refer to the data by pointer, so it lives in a static that outlives every send.
    static QMimeData text;
    text.setText(QStringLiteral("dragged"));
    const QPoint place(5, widget->height() / 2);
    // Any type other than Drop is sent as a drag enter; the callers pass only DragEnter and Drop.
    if (type == QEvent::Drop) {
        Send(widget, QDropEvent(place, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier));
    } else {
        Send(widget, QDragEnterEvent(place, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier));
    }
}

struct Input_Kind
{
    const char* Name;
    std::function<void(Panel&)> Before; // happens before the work begins (a button held down)
    std::function<void(Panel&)> Act;    // the input itself
};

} // namespace

class Test_Busy_Work : public QObject
{
    Q_OBJECT

private slots:
    // Each kind of input first acts on an idle window, which shows that it would change something;
    // the same input sent during busy work leaves the window exactly as it was.
    void every_kind_of_input_is_dropped_during_work()
    {
        const Input_Kind kinds[] = {
            {"mouse press", nullptr,
             [](Panel& p) {
                 Mouse(p.Slider, QEvent::MouseButtonPress, Qt::LeftButton);
             }},
            {"mouse release", [](Panel& p) { Mouse(p.Check, QEvent::MouseButtonPress, Qt::LeftButton); },
             [](Panel& p) {
                 // A check box toggles on the release that follows a press on it, so Before
                 // presses first and only the release is under test.
                 Mouse(p.Check, QEvent::MouseButtonRelease, Qt::NoButton);
             }},
            {"double click", nullptr,
             [](Panel& p) {
                 Mouse(p.Slider, QEvent::MouseButtonDblClick, Qt::LeftButton);
             }},
            {"title bar press", nullptr,
             [](Panel& p) {
                 // The Recorder counts the non-client types itself, since no control shows any
                 // other change for them.
                 Mouse(p.Record, QEvent::NonClientAreaMouseButtonPress, Qt::LeftButton);
             }},
            {"title bar release", nullptr,
             [](Panel& p) {
                 Mouse(p.Record, QEvent::NonClientAreaMouseButtonRelease, Qt::NoButton);
             }},
            {"title bar double click", nullptr,
             [](Panel& p) {
                 Mouse(p.Record, QEvent::NonClientAreaMouseButtonDblClick, Qt::LeftButton);
             }},
            {"wheel", nullptr,
             [](Panel& p) {
                 const QPointF place(10, 5);
                 // One wheel step of 120 is enough to move the slider.
                 Send(p.Slider, QWheelEvent(place, p.Slider->mapToGlobal(place), QPoint(), QPoint(0, 120), Qt::NoButton,
                                            Qt::NoModifier, Qt::NoScrollPhase, false));
             }},
            {"key press", nullptr,
             [](Panel& p) {
                 QTest::keyPress(p.Edit, Qt::Key_A);
             }},
            {"key release", [](Panel& p) { QTest::keyPress(p.Check, Qt::Key_Space); },
             [](Panel& p) {
                 // Space toggles a check box on its release after a press, which Before supplies.
                 QTest::keyRelease(p.Check, Qt::Key_Space);
             }},
            {"shortcut", nullptr,
             [](Panel& p) {
                 // The shortcut event goes straight to the action, which toggles its checked
                 // state.
                 Send(p.Toggle, QShortcutEvent(p.Toggle->shortcut(), 0));
             }},
            {"context menu", nullptr,
             [](Panel& p) {
                 Send(p.Record, QContextMenuEvent(QContextMenuEvent::Mouse, QPoint(10, 10),
                                                  p.Record->mapToGlobal(QPoint(10, 10))));
             }},
            {"drag enter", nullptr,
             [](Panel& p) {
                 Drag(p.Record, QEvent::DragEnter);
             }},
            {"drop", [](Panel& p) { Drag(p.Edit, QEvent::DragEnter); },
             [](Panel& p) {
                 // The drag enter in Before prepares the line edit for the drop, which inserts the
                 // dragged text.
                 Drag(p.Edit, QEvent::Drop);
             }},
            {"input method", nullptr,
             [](Panel& p) {
                 QInputMethodEvent typed;
                 typed.setCommitString(QStringLiteral("composed"));
                 // Committing text through an input method event inserts it into the edit.
                 Send(p.Edit, std::move(typed));
             }},
            {"touch begin", nullptr,
             [](Panel& p) {
                 Touch(p.Record, QEvent::TouchBegin, QEventPoint::State::Pressed);
             }},
            {"touch update", [](Panel& p) { Touch(p.Record, QEvent::TouchBegin, QEventPoint::State::Pressed); },
             [](Panel& p) {
                 // Updates and ends only arrive after a begin the Recorder took, hence the Before
                 // step.
                 Touch(p.Record, QEvent::TouchUpdate, QEventPoint::State::Updated);
             }},
            {"touch end", [](Panel& p) { Touch(p.Record, QEvent::TouchBegin, QEventPoint::State::Pressed); },
             [](Panel& p) {
                 Touch(p.Record, QEvent::TouchEnd, QEventPoint::State::Released);
             }},
            {"tablet press", nullptr,
             [](Panel& p) {
                 // The Recorder counts tablet types itself, so the event only has to reach it.
                 Tablet(p.Record, QEvent::TabletPress);
             }},
            {"tablet release", nullptr,
             [](Panel& p) {
                 Tablet(p.Record, QEvent::TabletRelease);
             }},
        };
        // The idle block is its own scope, so its Panel is gone before the busy one is made.
        for (const Input_Kind& kind : kinds) {
            {
                Panel idle;
                if (kind.Before) {
                    kind.Before(idle);
                }
                const QString before = idle.State();
                kind.Act(idle);
                QVERIFY2(idle.State() != before, kind.Name);
            }
            Panel busy;
            // Before runs outside the busy scope, so a held button or begun touch is already in
            // place when the work starts.
            if (kind.Before) {
                kind.Before(busy);
            }
            const QString before = busy.State();
            {
                // The scope ends before State is read, so the check sees what the input left once
                // the work is over.
                const Busy_Scope work;
                kind.Act(busy);
            }
            QVERIFY2(
                busy.State() == before,
                qPrintable(QStringLiteral("%1: %2 became %3").arg(QLatin1String(kind.Name), before, busy.State())));
        }
    }

    // The windows keep painting and following their size meanwhile, and input counts again after.
    void windows_keep_painting_and_input_returns()
    {
        Panel panel;
        // Waiting until the window is exposed means resize and paint events can actually be
        // produced.
        QVERIFY(QTest::qWaitForWindowExposed(panel.Window.get()));
        {
            const Busy_Scope work;
            QVERIFY(Busy_Work::Instance().Active());
            // Counts from before the work are dropped, so only events arriving during it pass the
            // checks.
            panel.Record->Seen.clear();
            panel.Window->resize(panel.Window->width() + 40, panel.Window->height() + 40);
            panel.Record->repaint();
            // The resize reaches the widget through the event loop, so QTRY_VERIFY keeps
            // processing events until it appears; repaint paints at once, so Paint is checked
            // plainly.
            QTRY_VERIFY(panel.Record->Seen.value(QEvent::Resize) > 0);
            QVERIFY(panel.Record->Seen.value(QEvent::Paint) > 0);
            // Work may nest: the inner end does not end the outer.
            Busy_Work::Instance().Begin();
            Busy_Work::Instance().End();
            QVERIFY(Busy_Work::Instance().Active());
            // A key typed during the work leaves the edit empty; the same key after the scope
            // types b.
            QTest::keyClick(panel.Edit, Qt::Key_B);
            QCOMPARE(panel.Edit->text(), QString());
        }
        QVERIFY(!Busy_Work::Instance().Active());
        QTest::keyClick(panel.Edit, Qt::Key_B);
        QCOMPARE(panel.Edit->text(), QStringLiteral("b"));
    }
};

// Widgets need an application object, which QTEST_MAIN creates.
QTEST_MAIN(Test_Busy_Work)
#include "test_busy_work.moc"
