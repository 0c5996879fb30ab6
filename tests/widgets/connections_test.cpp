#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include "windows/program_windows.h"

namespace {

QStringList* collected = nullptr;

void Collect(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (collected != nullptr) collected->append(message);
}

// The layouts' event bindings are connected by name when each window is created and
// fail only with a warning; the binding names must all be found.
TEST(WindowCreation, ConnectsEveryBindingOfTheLayouts) {
    QStringList messages;
    collected = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    { ProgramWindows windows; }
    qInstallMessageHandler(previous);
    collected = nullptr;

    QStringList connectWarnings;
    for (const QString& message : messages) {
        if (message.contains(QStringLiteral("connect"), Qt::CaseInsensitive)) {
            connectWarnings.append(message);
        }
    }
    EXPECT_TRUE(connectWarnings.isEmpty()) << connectWarnings.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
