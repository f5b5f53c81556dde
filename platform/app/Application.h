#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <optional>

class QApplication;
class QWidget;

namespace korvo {

// How a value is written as text. The default is the module's own way,
// which every grid, listing and control uses; a caller that must write
// otherwise names what differs and says why.
struct ValueFormat
{
    QString date = {};           // Qt notation; empty: the module's short date format
    QString time = QStringLiteral("hh:mm:ss");
    bool timeAtMidnight = false; // a moment's time also when it is 00:00:00
};

// The module's application object.
//
// One per loaded module. It owns the module's windows and data module
// (adopt(): whatever it still owns goes when it is destroyed, newest first),
// holds the exception hook that the guard hands escaped exceptions to, and
// the module's short date format. It uses the host's QApplication when
// there is one and creates its own when the host has none.
class Application
{
public:
    using ExceptionHook = std::function<void(std::exception_ptr)>;

    Application();
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The live instance, null when none exists.
    static Application *instance();

    // Makes sure a QApplication exists (the "hidden window handle" step):
    // the host's when it has one, else one of our own, destroyed with this
    // object. Returns true when one exists afterwards.
    bool ensureGuiApplication();
    bool ownsGuiApplication() const;
    // True when widgets can be created right now.
    static bool guiAvailable();

    // Takes ownership of an object created without a parent. An adopted
    // object may delete itself earlier (a modeless window closing); the
    // application object then simply forgets it.
    void adopt(QObject *object);
    bool owns(const QObject *object) const;
    int ownedCount() const;
    // The objects still owned, oldest first.
    QList<QObject *> owned() const;

    // The exception hook. Unset, an escaped exception shows the plain error
    // box with its message. The silent abort never reaches it.
    void setExceptionHook(ExceptionHook hook);
    void clearExceptionHook();
    bool hasExceptionHook() const;
    void handleException(std::exception_ptr error);

    // The plain error box: what shows an error no hook takes, also while no
    // application object exists. The widgets layer installs it
    // (MessageBox::installAsErrorBox), so this layer needs none; until then
    // the message goes to the log.
    using ErrorBox = void (*)(const QString &text);
    static void setErrorBox(ErrorBox box);

    // The module's short date format (in Qt's notation), used wherever the
    // module turns dates into text and back. It is the module's own: the
    // host's locale is left alone.
    QString shortDateFormat() const;
    void setShortDateFormat(const QString &format);

    // The one place where the module turns a value into text: a date as
    // the short date format, followed by the time when it is not midnight;
    // a number in the module's number format (decimal point, no grouping,
    // never an exponent); Null as the empty text. Uses the live instance's
    // formats, or the defaults when there is none, unless format says
    // otherwise.
    static QString textOf(const QVariant &value, const ValueFormat &format = {});
    // A date typed in the short date format (korvo::dateOf); uses the live
    // instance's format, or the default when there is none. Numbers typed:
    // korvo::numberOf (ValueReader.h).
    static QDate dateOf(const QString &text);

    // The message of any exception, as the default box and hooks show it.
    static QString messageOf(std::exception_ptr error);
    // What a failure without a word of its own is called.
    static QString unknownErrorText();
    // What failed, in the user's words, when the error says; else empty.
    static QString contextOf(std::exception_ptr error);
    // What a box shows of an error: the reason first, then the context on
    // the lines after it, so a long context never hides why it failed.
    static QString fullMessageOf(std::exception_ptr error);
    static QString reasonThenContext(const QString &reason, const QString &context);

private:
    QList<QPointer<QObject>> m_owned;
    ExceptionHook m_hook;
    QString m_shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QApplication *m_ownGui = nullptr;
};

} // namespace korvo
