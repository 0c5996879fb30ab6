#include "toolkit/controls/accessible.h"

#include <QAccessibleWidget>
#include <QObject>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "toolkit/controls/radio_group.h"
#include "toolkit/controls/speed_button.h"
#include "toolkit/drawing/mnemonic.h"
#include "toolkit/drawing/water_panel.h"

namespace toolkit {
namespace {

// A control whose name, unless one is set, is its caption as read.
class CaptionedAccessible : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t != QAccessible::Name || !own.isEmpty()) return own;
        return WithoutMnemonic(Caption());
    }

protected:
    virtual QString Caption() const = 0;
};

class ChoiceGroupAccessible final : public CaptionedAccessible {
public:
    explicit ChoiceGroupAccessible(TRadioGroup* group)
        : CaptionedAccessible(group, QAccessible::Grouping) {}

protected:
    QString Caption() const override {
        return static_cast<const TRadioGroup*>(widget())->Caption();
    }
};

// A radio button as it is: Qt's own interface calls a radio button that is not
// auto-exclusive a check box, and the choice group's rows are not, as the group itself
// keeps one row chosen.
class RadioButtonAccessible final : public CaptionedAccessible {
public:
    explicit RadioButtonAccessible(QRadioButton* button)
        : CaptionedAccessible(button, QAccessible::RadioButton) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == pressAction() && Button()->isEnabled()) {
            Button()->click();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

protected:
    QString Caption() const override { return Button()->text(); }

private:
    QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

// A toggle of "Param2". It takes no keyboard focus, so its action is a screen-reader
// user's only way to press it, and the action presses it as a click does: the group's
// rules, then the press's handler. Qt's own interface would flip its checked state
// alone, leaving a group with two buttons down, or none, and the scene as it was.
class SpeedButtonAccessible final : public CaptionedAccessible {
public:
    explicit SpeedButtonAccessible(TSpeedButton* button)
        : CaptionedAccessible(button, QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->Down();
        state.pressed = Button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (Button()->isEnabled()) names << pressAction() << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (name == pressAction() || name == toggleAction()) {
            if (Button()->isEnabled()) Button()->click();
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

protected:
    QString Caption() const override { return Button()->text(); }

private:
    TSpeedButton* Button() const { return static_cast<TSpeedButton*>(widget()); }
};

// The water panel shows a moving picture; what it shows is said in its description.
class WaterPanelAccessible final : public QAccessibleWidget {
public:
    explicit WaterPanelAccessible(QWidget* panel)
        : QAccessibleWidget(panel, QAccessible::Animation) {}

    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (!own.isEmpty()) return own;
        if (t == QAccessible::Name) return QStringLiteral("Aquarium");
        if (t == QAccessible::Description) {
            return QStringLiteral(
                "A fish swimming from right to left across the water, over the ground");
        }
        return own;
    }
};

// A plain widget shown as a window of its own. Its name is its title, as for any window.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
};

// Asked for each class of an object from its own class down; a class answered here
// is not asked about again, so "QWidget" is reached only by plain widgets.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (!object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String(TRadioGroup::staticMetaObject.className()))
        return new ChoiceGroupAccessible(static_cast<TRadioGroup*>(widget));
    if (className == QLatin1String(TSpeedButton::staticMetaObject.className()))
        return new SpeedButtonAccessible(static_cast<TSpeedButton*>(widget));
    if (className == QLatin1String("QRadioButton"))
        return new RadioButtonAccessible(static_cast<QRadioButton*>(widget));
    if (className == QLatin1String(WaterPanel::staticMetaObject.className()))
        return new WaterPanelAccessible(widget);
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new WindowAccessible(widget);
    return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace toolkit
