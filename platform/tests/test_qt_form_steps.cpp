// A window's script steps as a person works it: a wait on a toolbar's item lasts until the
// item is enabled, a key step on a control whose input another widget takes (as a web
// view's page does) reaches that widget, and a form is worked from inside its modal loop
// while a window that is not modal waits for the modal one to close.
#include <gtest/gtest.h>

#include "platform/tests/qt_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <functional>
#include <vector>

#include "platform/qt/qt_form_steps.h"

namespace {

// Runs the event loop until the condition holds, 10 s at most.
bool Until(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// A widget that keeps the keys it was sent.
class KeyTaker : public QWidget {
public:
    using QWidget::QWidget;
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST(QtWindowSteps, AWaitOnAToolbarItemLastsUntilItIsEnabledThenItsClickTriggersIt) {
    QWidget window;
    auto* toolbar = new QToolBar(&window);
    QAction* back = toolbar->addAction("Back");
    back->setObjectName("cmdBack");
    back->setEnabled(false);
    int triggered = 0;
    QObject::connect(back, &QAction::triggered, [&triggered] { ++triggered; });
    window.show();
    QTimer::singleShot(300, back, [back] { back->setEnabled(true); });
    bool done = false;
    ui::RunWindowSteps(&window, "wait cmdBack; click cmdBack", [&done] { done = true; });
    ASSERT_TRUE(Until([&done] { return done; }));
    EXPECT_EQ(triggered, 1);
}

TEST(QtWindowSteps, AKeyOnAControlGoesToTheWidgetThatTakesItsInput) {
    QWidget window;
    auto* view = new QWidget(&window);
    view->setObjectName("qmView");
    auto* page = new KeyTaker(view);
    view->setFocusProxy(page);
    window.show();
    bool done = false;
    ui::RunWindowSteps(&window, "key qmView Return", [&done] { done = true; });
    ASSERT_TRUE(Until([&done] { return done; }));
    EXPECT_EQ(page->keys, std::vector<int>{Qt::Key_Return});
}

// A dialog whose OK button accepts it; a timer rejects it after 10 s, so a step that never
// runs ends the loop.
class OkDialog : public QDialog {
public:
    OkDialog() {
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("cmdOK");
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        QTimer::singleShot(10000, this, &QDialog::reject);
    }
};

TEST(QtWindowSteps, AFormIsWorkedFromInsideItsModalLoop) {
    OkDialog dialog;
    bool done = false;
    QTimer::singleShot(0, &dialog, [&] { ui::RunWindowSteps(&dialog, "click cmdOK", [&done] { done = true; }); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(done);
}

TEST(QtWindowSteps, AWindowThatIsNotModalWaitsWhileAnotherIsModal) {
    QWidget window;
    auto* button = new QPushButton("Go", &window);
    button->setObjectName("cmdGo");
    int clicked = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicked] { ++clicked; });
    window.show();
    bool done = false;
    OkDialog dialog;
    QTimer::singleShot(0, &dialog, [&] {
        ui::RunWindowSteps(&window, "click cmdGo", [&done] { done = true; });
        QTimer::singleShot(500, &dialog, [&] {
            EXPECT_EQ(clicked, 0) << "the window was worked while the dialog was modal";
            dialog.accept();
        });
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_TRUE(Until([&done] { return done; }));
    EXPECT_EQ(clicked, 1);
}

}  // namespace
