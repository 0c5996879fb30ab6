#include "program_windows.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

// Watches every event the application delivers until the dialogs exist: the main
// window's first paint asks for them once that picture is on the screen, and any
// input asks for them at once, before it is delivered.
class DialogsOnDemand final : public QObject {
public:
    explicit DialogsOnDemand(ProgramWindows& windows) : windows_(windows) {
        qApp->installEventFilter(this);
    }

    void Stop() { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->isInputEvent()) {
            windows_.CreateDialogs();
        } else if (event->type() == QEvent::Paint && watched == windows_.form1.get()) {
            // Queued, so it runs once the whole window is painted and sent to the screen.
            QMetaObject::invokeMethod(
                this, [this] { windows_.CreateDialogs(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    ProgramWindows& windows_;
};

ProgramWindows::ProgramWindows(scene::TimerService* timers, Dialogs dialogs)
    : form1(std::make_unique<TForm1>(nullptr, timers)) {
    Form1 = form1.get();
    if (dialogs == Dialogs::AtOnce) {
        CreateDialogs();
    } else {
        dialogsOnDemand_ = std::make_unique<DialogsOnDemand>(*this);
    }
}

void ProgramWindows::CreateDialogs() {
    if (form2) return;
    // Made with no one watching, so that making them does not ask for them again.
    if (dialogsOnDemand_) dialogsOnDemand_->Stop();
    form2 = std::make_unique<TForm2>(form1.get());
    Form2 = form2.get();
    form3 = std::make_unique<TForm3>(form1.get());
    Form3 = form3.get();
}

// The dialogs go first, while the main window they belong to still exists.
ProgramWindows::~ProgramWindows() {
    dialogsOnDemand_.reset();
    form3.reset();
    Form3 = nullptr;
    form2.reset();
    Form2 = nullptr;
    form1.reset();
    Form1 = nullptr;
}
