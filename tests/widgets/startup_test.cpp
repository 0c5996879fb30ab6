#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "windows_fixture.h"

TEST(StartUp, MainWindowIsPlacedAndSizedAsDesigned) {
    ProgramWindows windows;
    windows.form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.form1.get()));
    EXPECT_EQ(windows.form1->windowTitle(), QStringLiteral("Zembrula!!!"));
    EXPECT_EQ(windows.form1->size(), QSize(656, 446));
    EXPECT_FALSE(windows.form2->isVisible());
    EXPECT_FALSE(windows.form3->isVisible());
}
