#include "platform/ui/MessageBox.h"

#include "platform/app/Application.h"
#include "platform/ui/StandardIcons.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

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

QStyle::StandardPixmap stylePicture(MessageBox::Icon icon)
{
    switch (icon) {
    case MessageBox::Icon::Information: return QStyle::SP_MessageBoxInformation;
    case MessageBox::Icon::Warning: return QStyle::SP_MessageBoxWarning;
    case MessageBox::Icon::Error: return QStyle::SP_MessageBoxCritical;
    case MessageBox::Icon::Question: return QStyle::SP_MessageBoxQuestion;
    }
    return QStyle::SP_MessageBoxInformation;
}

// Past this a message box would outgrow the screen.
bool isLong(const QString &text)
{
    return text.size() > 2000 || text.count(u'\n') > 25;
}

// A long message scrolls inside a box that fits the screen.
QMessageBox::StandardButton scrollingBox(QWidget *parent, MessageBox::Icon icon, const QString &title,
                                         const QString &text, QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("longMessageBox"));
    box.setWindowTitle(title);
    auto *picture = new QLabel(&box);
    const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    picture->setPixmap(standardIcon(stylePicture(icon)).pixmap(side, side));
    picture->setAlignment(Qt::AlignTop);
    auto *message = new QPlainTextEdit(text, &box);
    message->setObjectName(QStringLiteral("message"));
    message->setReadOnly(true);
    message->setFrameShape(QFrame::NoFrame);
    message->setBackgroundRole(QPalette::Window);
    auto *choices = new QDialogButtonBox(QDialogButtonBox::StandardButtons(int(buttons)), &box);
    QMessageBox::StandardButton pressed = QMessageBox::NoButton;
    QObject::connect(choices, &QDialogButtonBox::clicked, &box, [&](QAbstractButton *button) {
        pressed = static_cast<QMessageBox::StandardButton>(int(choices->standardButton(button)));
        box.accept();
    });
    if (defaultButton != QMessageBox::NoButton) {
        if (QPushButton *preset = choices->button(QDialogButtonBox::StandardButton(int(defaultButton))))
            preset->setDefault(true);
    }
    auto *body = new QHBoxLayout;
    body->addWidget(picture);
    body->addWidget(message, 1);
    auto *layout = new QVBoxLayout(&box);
    layout->addLayout(body, 1);
    layout->addWidget(choices);

    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 3 / 4 : QSize(800, 600);
    box.resize(qMin(room.width(), 700), qMin(room.height(), 500));
    box.setMaximumSize(room);
    if (box.exec() != QDialog::Accepted && pressed == QMessageBox::NoButton)
        return buttons.testFlag(QMessageBox::Cancel) ? QMessageBox::Cancel
                                                     : (buttons.testFlag(QMessageBox::No) ? QMessageBox::No : defaultButton);
    return pressed;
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

    // Messages are plain text: a database's "<b>" is shown, not obeyed.
    if (isLong(text))
        return scrollingBox(parent, icon, title, text, buttons, defaultButton);
    QMessageBox box(qtIcon(icon), title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::error(QWidget *parent, const QString &text)
{
    show(parent, Icon::Error, defaultTitle(), text);
}

void MessageBox::installAsErrorBox()
{
    Application::setErrorBox([](const QString &text) { error(nullptr, text); });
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
