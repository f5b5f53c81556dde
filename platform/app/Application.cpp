#include "platform/app/Application.h"

#include "platform/app/Guard.h"
#include "platform/app/ValueReader.h"
#include "platform/base/Errors.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QLocale>

#include <algorithm>

namespace korvo {

namespace {

Application *s_instance = nullptr;

// A QApplication of our own needs an argument vector that outlives it.
int s_argc = 1;
char s_argv0[] = "rumenlink";
char *s_argv[] = {s_argv0, nullptr};

Application::ErrorBox s_errorBox = nullptr;

void showPlainly(std::exception_ptr error)
{
    const QString text = Application::fullMessageOf(error);
    if (s_errorBox)
        s_errorBox(text);
    else
        qWarning().noquote() << text;
}

} // namespace

Application::Application()
{
    if (!s_instance)
        s_instance = this;
}

Application::~Application()
{
    // Newest first, so a window goes before the data module it uses.
    while (!m_owned.isEmpty()) {
        QPointer<QObject> object = m_owned.takeLast();
        delete object.data();
    }
    m_hook = nullptr;
    if (s_instance == this)
        s_instance = nullptr;
    delete m_ownGui;
}

Application *Application::instance()
{
    return s_instance;
}

bool Application::guiAvailable()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool Application::ensureGuiApplication()
{
    if (guiAvailable())
        return true;
    if (QCoreApplication::instance())
        return false;   // a console host: widgets cannot live beside it
    m_ownGui = new QApplication(s_argc, s_argv);
    return true;
}

bool Application::ownsGuiApplication() const
{
    return m_ownGui != nullptr;
}

void Application::adopt(QObject *object)
{
    if (object && !owns(object))
        m_owned.append(object);
}

bool Application::owns(const QObject *object) const
{
    return object && std::any_of(m_owned.cbegin(), m_owned.cend(),
                                 [object](const QPointer<QObject> &p) { return p.data() == object; });
}

int Application::ownedCount() const
{
    return int(std::count_if(m_owned.cbegin(), m_owned.cend(),
                             [](const QPointer<QObject> &p) { return !p.isNull(); }));
}

QList<QObject *> Application::owned() const
{
    QList<QObject *> objects;
    for (const QPointer<QObject> &p : m_owned)
        if (p)
            objects << p.data();
    return objects;
}

void Application::setExceptionHook(ExceptionHook hook)
{
    m_hook = std::move(hook);
}

void Application::clearExceptionHook()
{
    m_hook = nullptr;
}

bool Application::hasExceptionHook() const
{
    return bool(m_hook);
}

namespace {

// No error, or the silent abort: nothing to show.
bool isSilentAbort(std::exception_ptr error)
{
    if (!error)
        return true;
    try {
        std::rethrow_exception(error);
    } catch (const SilentAbort &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void Application::handleException(std::exception_ptr error)
{
    if (isSilentAbort(error))
        return;
    if (!m_hook) {
        showPlainly(error);
        return;
    }
    // The hook runs inside an event handler too: whatever it throws must not
    // cross the event loop either. Its own failure is shown plainly.
    try {
        ExceptionHook hook = m_hook;   // the hook may replace itself
        hook(error);
    } catch (const SilentAbort &) {
    } catch (...) {
        showPlainly(std::current_exception());
    }
}

void Application::setErrorBox(ErrorBox box)
{
    s_errorBox = box;
}

QString Application::shortDateFormat() const
{
    return m_shortDateFormat;
}

void Application::setShortDateFormat(const QString &format)
{
    m_shortDateFormat = format;
}

namespace {

QString shortDateFormatOf(const Application *app)
{
    return app ? app->shortDateFormat() : QStringLiteral("dd/MM/yyyy");
}

} // namespace

QString Application::textOf(const QVariant &value, const ValueFormat &format)
{
    if (value.isNull())
        return {};
    const QString dateFormat = !format.date.isEmpty() ? format.date : shortDateFormatOf(instance());
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(dateFormat);
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        QString text = moment.date().toString(dateFormat);
        if (format.timeAtMidnight || moment.time() != QTime(0, 0))
            text += u' ' + moment.time().toString(format.time);
        return text;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    default:
        return value.toString();
    }
}

QDate Application::dateOf(const QString &text)
{
    return korvo::dateOf(text, shortDateFormatOf(instance()));
}

QString Application::messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return unknownErrorText();
    }
}

QString Application::unknownErrorText()
{
    return QCoreApplication::translate("korvo::Application", "Erro desconhecido.");
}

QString Application::contextOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Error &e) {
        return e.context();
    } catch (...) {
        return {};
    }
}

QString Application::fullMessageOf(std::exception_ptr error)
{
    return reasonThenContext(messageOf(error), contextOf(error));
}

QString Application::reasonThenContext(const QString &reason, const QString &context)
{
    return context.isEmpty() ? reason : reason + u'\n' + context;
}

// The guard's entry point: the live application object's hook, or the plain
// box when no module is loaded (a test driving a window on its own).
void handleException(std::exception_ptr error)
{
    if (Application *app = Application::instance()) {
        app->handleException(error);
        return;
    }
    if (!isSilentAbort(error))
        showPlainly(error);
}

} // namespace korvo
