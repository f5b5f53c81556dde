#pragma once

// A dialog's real modal run with a user's actions played inside it, as a
// host's user would: the script runs from the dialog's own event loop once
// the dialog is on screen and active, may send keys and clicks, and ends
// the dialog itself; a dialog it leaves open is cancelled afterwards.
// A dialog that ends while it is being shown never runs the script. A run
// still going after ten seconds (a dialog that hid itself before its loop
// started waits for good) is ended and counted in hangs().

#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>

namespace modalrun {

using Script = std::function<void(QDialog *dialog)>;

inline int &hangs()
{
    static int count = 0;
    return count;
}

// Arms the script for the next exec() of dialog and runs it.
inline int exec(QDialog *dialog, const Script &script)
{
    QTimer start;
    start.setSingleShot(true);
    QObject::connect(&start, &QTimer::timeout, dialog, [dialog, script] {
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("modal dialog %s did not become active", qPrintable(dialog->objectName()));
        if (dialog->isVisible())
            script(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    start.start(0);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, dialog, [dialog] {
        ++hangs();
        // Only hiding ends a modal loop: a dialog hidden already is shown
        // again to be ended.
        dialog->show();
        dialog->done(QDialog::Rejected);
    });
    watchdog.start(10000);
    const int result = dialog->exec();
    start.stop();
    watchdog.stop();
    return result;
}

} // namespace modalrun
