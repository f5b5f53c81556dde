#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QList>

namespace korvo {

namespace {

struct Seam
{
    MessageBox::Answerer answerer;
    MessageBox::DialogRunner runner;
    QList<MessageBox::Shown> history;
};

Seam &seam()
{
    static Seam s;
    return s;
}

QMessageBox::Icon qtIcon(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information: return QMessageBox::Information;
    case MessageBox::Icon::Warning: return QMessageBox::Warning;
    case MessageBox::Icon::Error: return QMessageBox::Critical;
    case MessageBox::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The title the original boxes carried: the application's name, as the
// shorthand boxes of the platform did.
QString defaultTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Korvo") : name;
}

} // namespace

QMessageBox::StandardButton MessageBox::show(QWidget *parent, Icon icon, const QString &title,
                                             const QString &text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    const Shown shown{icon, title, text};
    seam().history.append(shown);
    if (seam().answerer)
        return seam().answerer(shown);

    // Without a display server or an application object there is nobody to
    // answer: the box is recorded and counts as dismissed.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return defaultButton;

    QMessageBox box(qtIcon(icon), title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::error(QWidget *parent, const QString &text)
{
    show(parent, Icon::Error, defaultTitle(), text);
}

void MessageBox::warning(QWidget *parent, const QString &text)
{
    show(parent, Icon::Warning, defaultTitle(), text);
}

void MessageBox::information(QWidget *parent, const QString &text)
{
    show(parent, Icon::Information, defaultTitle(), text);
}

int MessageBox::execDialog(QDialog *dialog)
{
    if (seam().runner)
        return seam().runner(dialog);
    return dialog->exec();
}

void MessageBox::setAnswerer(Answerer answerer)
{
    seam().answerer = std::move(answerer);
}

QList<MessageBox::Shown> MessageBox::history()
{
    return seam().history;
}

void MessageBox::clearHistory()
{
    seam().history.clear();
}

void MessageBox::setDialogRunner(DialogRunner runner)
{
    seam().runner = std::move(runner);
}

} // namespace korvo
