#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

// Mouse input delivered the way the window system delivers it: to the widget's
// top-level window at a position, so that Qt itself finds the widget under the
// mouse, grabs it while a button is held and turns a quick second press into a
// double click.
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

}  // namespace window_input
