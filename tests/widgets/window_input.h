#pragma once

#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>

// Input delivered the way the window system delivers it. A mouse event goes to the
// widget's top-level window at a position, so that Qt itself finds the widget under
// the mouse, grabs it while a button is held and turns a quick second press into a
// double click; a key goes to the window, and Qt gives it to the focused widget.
namespace window_input {

inline QWindow* WindowOf(const QWidget* widget) {
    return widget->window()->windowHandle();
}

// A point of `widget`, in its window's coordinates; its centre by default.
inline QPoint InWindow(const QWidget* widget, QPoint local = QPoint(-1, -1)) {
    if (local == QPoint(-1, -1)) local = widget->rect().center();
    return widget->mapTo(widget->window(), local);
}

inline void Click(const QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(WindowOf(widget), button, {}, InWindow(widget));
}

inline void DoubleClick(const QWidget* widget) {
    QTest::mouseDClick(WindowOf(widget), Qt::LeftButton, {}, InWindow(widget));
}

inline void Press(const QWidget* widget) {
    QTest::mousePress(WindowOf(widget), Qt::LeftButton, {}, InWindow(widget));
}

// Releases the left button at a point of the window, wherever the press was.
inline void ReleaseAt(QWindow* window, QPoint inWindow) {
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow);
}

inline void MoveTo(QWindow* window, QPoint inWindow) {
    QTest::mouseMove(window, inWindow);
}

// Presses and releases a key on `window`. Unlike QTest::keyClick, the loop does not
// run between the press and the release, so a modal loop that the release starts
// is the first to see what was queued before.
inline void KeyClick(const QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers,
                     const QString& text) {
    QWindow* handle = WindowOf(window);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        handle, QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        handle, QEvent::KeyRelease, key, modifiers, text);
}

}  // namespace window_input
