/*
 * Carries texts from a language table into a window's controls. Apply_Text sets the window title
 * directly. For every other property it finds the named control among the descendants that belong
 * to this same top-level window, then dispatches on the property: captions go to labels, buttons
 * or actions, hints to tool tips, and tab texts to the enclosing tab widget. A control that is
 * missing or of the wrong kind gets a warning and is skipped, so the remaining assignments still
 * apply.
 */
#include "common/TextApplier.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <QtDebug>

namespace {

// The tab widget that holds page, or nothing (a page sits in the tab widget's own stack).
QTabWidget* Tabs_Of(QWidget* page)
{
    // The walk goes upward because a tab page's direct parent is the tab widget's internal stack,
    // not the tab widget; indexOf confirms the page is one of its tabs.
    for (QWidget* parent = page->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(parent); tabs != nullptr && tabs->indexOf(page) >= 0) {
            return tabs;
        }
    }
    return nullptr;
}

// The top-level window that object belongs to: controls of a dialog that is a child of window
// belong to the dialog, not to window.
const QWidget* Window_Of(const QObject* object)
{
    for (; object != nullptr; object = object->parent()) {
        if (object->isWidgetType()) {
            // The nearest widget ancestor decides, so an action owned by a widget counts for that
            // widget's top-level window.
            return static_cast<const QWidget*>(object)->window();
        }
    }
    return nullptr;
}

QObject* Control_Of(QWidget* window, const QString& name)
{
    // findChildren searches recursively, so a dialog parented to window could supply a control
    // with the same name; only the first one whose own window is window is taken.
    for (QObject* object : window->findChildren<QObject*>(name)) {
        if (Window_Of(object) == window) {
            return object;
        }
    }
    return nullptr;
}

void Set_Caption(QObject* control, const QString& text, bool fitted)
{
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(text);
        // Actions are not widgets and have no size, so they return before the adjustSize step.
        return;
    } else {
        qWarning("Set_Lang: %s takes no caption", qPrintable(control->objectName()));
        return;
    }
    if (fitted) {
        static_cast<QWidget*>(control)->adjustSize();
    }
}

} // namespace

void Apply_Text(QWidget* window, const Text_Assignment& assignment, const QString& text)
{
    if (assignment.property == Text_Property::Title) {
        window->setWindowTitle(text);
        return;
    }
    const QString name = QString::fromLatin1(assignment.control);
    QObject* control = Control_Of(window, name);
    if (control == nullptr) {
        qWarning("Set_Lang: %s has no control %s", qPrintable(window->objectName()), qPrintable(name));
        return;
    }
    switch (assignment.property) {
    case Text_Property::Title:
        break;
    case Text_Property::Caption:
    case Text_Property::Fitted_Caption:
        Set_Caption(control, text, assignment.property == Text_Property::Fitted_Caption);
        break;
    case Text_Property::Hint:
        if (auto* widget = qobject_cast<QWidget*>(control)) {
            widget->setToolTip(text);
        } else if (auto* action = qobject_cast<QAction*>(control)) {
            action->setToolTip(text);
        }
        break;
    case Text_Property::Tab:
        if (auto* page = qobject_cast<QWidget*>(control)) {
            if (QTabWidget* tabs = Tabs_Of(page)) {
                tabs->setTabText(tabs->indexOf(page), text);
                break;
            }
        }
        qWarning("Set_Lang: %s is no tab page", qPrintable(name));
        break;
    }
}
