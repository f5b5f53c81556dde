#pragma once

// What the base-window tests share: a hostdb database playing the host,
// "Data_Base" attached to it, the exception hook caught and message boxes
// answered OK.

#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "tests/ModuleHarness.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

class FrameworkHarness : public ModuleHarness
{
public:
    explicit FrameworkHarness(hostdb::TempHostDb::Data data = hostdb::TempHostDb::Data::Small)
        : ModuleHarness(data)
    {
        host.clearStatements();
    }

    // Shows a window and waits until it is active, so keys reach it.
    static bool showActive(QWidget *window)
    {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }

    // Presses a key on the control that has the focus, as a user would.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus, "no control has the focus");
        QTest::keyClick(focus, key, modifiers);
    }
};
