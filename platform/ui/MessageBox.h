#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace korvo {

// Every message box and modal dialog of the module goes through here, so a
// test can answer them without a person at the screen.
class MessageBox
{
public:
    enum class Icon { Information, Warning, Error, Question };

    // Shows a box with the given buttons and returns the one pressed.
    static QMessageBox::StandardButton show(QWidget *parent, Icon icon, const QString &title,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Shorthands with a single OK button.
    static void error(QWidget *parent, const QString &text);
    static void warning(QWidget *parent, const QString &text);
    static void information(QWidget *parent, const QString &text);

    // Makes error() the application object's plain error box, the one an
    // error no hook takes is shown in. Whoever starts the module's widgets
    // calls it: the module at load, the tools, the tests.
    static void installAsErrorBox();

    // Runs a dialog modally (QDialog::exec) or hands it to the test answerer.
    static int execDialog(QDialog *dialog);

    // Test seam. While set, show() calls the answerer instead of opening a
    // box; every box shown is recorded either way.
    struct Shown
    {
        Icon icon;
        QString title;
        QString text;
    };
    using Answerer = std::function<QMessageBox::StandardButton(const Shown &)>;
    static void setAnswerer(Answerer answerer);
    static QList<Shown> history();
    static void clearHistory();

    // While set, execDialog() calls this instead of exec(); it must end the
    // dialog (accept, reject, done) and return its result.
    using DialogRunner = std::function<int(QDialog *)>;
    static void setDialogRunner(DialogRunner runner);
};

} // namespace korvo
