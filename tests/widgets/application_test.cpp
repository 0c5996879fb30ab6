/*
 * Checks how a program's title is derived from its path, and how an exception thrown in a handler
 * reaches the user as an error box. Two table tests pin the title and the box's text as plain
 * string functions; the other two throw for real, once behind RunHandler and once straight into
 * event delivery. Both of those queue AnswerErrorBox before the throw, since the box's modal loop
 * holds the test until the box is closed.
 */
#include "toolkit/application/application.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include <gtest/gtest.h>

#include "error_box.h"
#include "tests/support/qt_printers.h"
#include "toolkit/errors/error_net.h"

namespace {

// Only the last extension goes, so "aquarium.tar.gz" keeps ".tar"; a dot that starts the name or
// sits in a folder name cuts nothing. The Cyrillic rows need case mapping beyond ASCII.
TEST(ApplicationTitle, IsTheExecutableNameWithoutFolderAndExtensionLowerCasedAfterTheFirst) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/aquarium", "aquarium"},
        {"/opt/AQUARIUM.EXE", "Aquarium"},
        {"Zembrula", "Zembrula"},
        {"/home/u/bin/ZeMbRuLa", "Zembrula"},
        {"/x/aquarium.tar.gz", "aquarium.tar"},
        {"/x/.aquarium", ".aquarium"},
        {"/x/y.d/A", "A"},
        {"/x/Аквариум", "Аквариум"},
        {"/x/АКВА.bin", "Аква"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toolkit::ApplicationTitleFor(QString::fromUtf8(c.path)),
                  QString::fromUtf8(c.title))
            << c.path;
    }
}

// The order is that of character codes: '-' (0x2D) comes before '.' (0x2E) and gets nothing, while
// '/' (0x2F) comes just after it and gets a full stop. An empty message stays empty.
TEST(ErrorBoxText, GetsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Not enough timers available", "Not enough timers available."},
        {"Done.", "Done."},
        {"Trailing space ", "Trailing space "},
        {"(bracketed)", "(bracketed)"},
        {"", ""},
        {"Code 42", "Code 42."},
        {"Ошибка", "Ошибка."},
        {"Dash-", "Dash-"},
        {"Slash/", "Slash/."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toolkit::ErrorBoxText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown))
            << '"' << c.message << '"';
    }
}

// A button whose handler throws, run behind the error net as the program's handlers are.
class ThrowingWindow : public QWidget {
public:
    ThrowingWindow() {
        button = new QPushButton(QStringLiteral("Throw"), this);
        button->setGeometry(0, 0, 80, 25);
        connect(button, &QPushButton::clicked, this, [this] {
            // The count goes up before the throw, so it proves that the handler ran although it
            // never returns normally.
            toolkit::RunHandler([this] {
                ++clicks;
                throw std::runtime_error("Handler failed");
            });
        });
        resize(100, 50);
    }
    QPushButton* button;
    int clicks = 0;
};

TEST(ErrorNet, AnExceptionFromAHandlerShowsTheErrorBoxAndTheProgramCarriesOn) {
    ThrowingWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    SeenErrorBox seen;
    AnswerErrorBox(seen);
    QTest::mouseClick(window.button, Qt::LeftButton);

    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.caption, static_cast<toolkit::TApplication*>(QApplication::instance())->Title());
    // The thrown text has no full stop; its last character, 'd', sorts after '.', so the box adds
    // one.
    EXPECT_EQ(seen.text, QStringLiteral("Handler failed."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttonCount, 1);
    EXPECT_TRUE(seen.hasOk);

    // The button is not left half-pressed, and a second click is handled the same way.
    EXPECT_FALSE(window.button->isDown());
    // A fresh record starts with `seen` false, so only the second box can set it.
    SeenErrorBox again;
    AnswerErrorBox(again);
    QTest::mouseClick(window.button, Qt::LeftButton);
    EXPECT_TRUE(again.seen);
    EXPECT_EQ(window.clicks, 2);
}

}  // namespace

namespace {

// An object whose event handler throws straight into Qt's event delivery.
class ThrowingReceiver : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("Escaped the handler");
        return QObject::event(e);
    }
};

TEST(ErrorNet, TheApplicationCatchesWhatEscapesIntoEventDelivery) {
    ThrowingReceiver receiver;
    SeenErrorBox seen;
    AnswerErrorBox(seen);
    QEvent event(QEvent::User);
    // The receiver throws before it can return a value, so this true has to come from the
    // application's own delivery.
    EXPECT_TRUE(QCoreApplication::sendEvent(&receiver, &event));
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, QStringLiteral("Escaped the handler."));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

}  // namespace
