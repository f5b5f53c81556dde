#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QTextStream>

#include <functional>

namespace korvo {
class Application;
class Report;
}

// The gallery's commands. Each command lives in a file of its own and
// registers itself with a static Registrar, so adding one touches no other
// file:
//
//   static const gallery::Registrar pick{{u"pick"_s, u"global search dialog"_s,
//       {gallery::option(u"order"_s, u"FIELD"_s, u"column to sort by first"_s)},
//       [](gallery::Context &c) { ... return 0; }}};
namespace gallery {

QTextStream &out();
QTextStream &err();

// What a command gets: the parsed command line, the module's application
// object, and the host's database already attached as "Data_Base".
struct Context
{
    const QCommandLineParser &parser;
    korvo::Application &app;
    QString databaseDir;

    bool isSet(const QString &name) const { return parser.isSet(name); }
    QString value(const QString &name) const { return parser.value(name); }
};

struct Command
{
    QString name;
    QString summary;
    QList<QCommandLineOption> options;   // besides the common ones
    std::function<int(Context &)> run;   // exit status
};

QCommandLineOption option(const QString &name, const QString &valueName, const QString &description,
                          const QString &defaultValue = {});
QCommandLineOption flag(const QString &name, const QString &description);

struct Registrar
{
    explicit Registrar(Command command);
};

const QList<Command> &commands();

// Every modal dialog the command runs (through korvo::MessageBox) is shown,
// let paint, saved as a PNG and cancelled; saved says whether the file was
// written.
void screenshotDialogs(const QString &file, bool &saved);

// --screenshot for a command whose windows run modally: armed when asked
// for. saved() is false, after saying so, when the picture was asked for
// and not written.
class DialogScreenshot
{
public:
    explicit DialogScreenshot(const Context &context);
    ~DialogScreenshot();
    DialogScreenshot(const DialogScreenshot &) = delete;
    DialogScreenshot &operator=(const DialogScreenshot &) = delete;

    bool asked() const { return !m_file.isEmpty(); }
    bool saved() const;

private:
    QString m_file;
    bool m_saved = false;
};

// False, after saying so, when the command's --sql is missing.
bool requireSql(const Context &context);

// With --company, makes it the session's company, as the host does at login.
// Throws what the database raised.
void applyCompany(const Context &context);

// With --titled, a window's picture carries its caption in a title bar
// drawn above its client area (a grab has no window frame).
void setTitledPictures(bool titled);

// Shows a window, waits until it is painted and saves it as a PNG.
bool screenshotWidget(class QWidget *widget, const QString &file);

// The first page of a report as the preview draws it, saved as a PNG.
bool savePage(korvo::Report &report, const QString &file);
// --page FILE, for the commands that make a report.
QCommandLineOption pageOption();

} // namespace gallery
