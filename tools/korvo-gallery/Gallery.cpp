#include "Gallery.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QWidget>
#include <QWindow>

namespace gallery {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

namespace {

bool s_titled = false;

QList<Command> &registry()
{
    static QList<Command> all;
    return all;
}

// Until the window is exposed, then a few more rounds for the first rows
// and the focus.
void waitUntilPainted(QWidget *widget)
{
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired() && !(widget->windowHandle() && widget->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QDeadlineTimer settle(300);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window's client area; titled, under a bar carrying its caption, so
// the caption shows in the picture too. Frameless windows have none.
QImage picture(QWidget *widget)
{
    const QPixmap body = widget->grab();
    const QString title = widget->windowTitle();
    if (!s_titled || title.isEmpty() || widget->windowFlags().testFlag(Qt::FramelessWindowHint))
        return body.toImage();
    QFont font = widget->font();
    font.setBold(true);
    const int barHeight = QFontMetrics(font).height() + 10;
    QImage image(body.width(), body.height() + barHeight, QImage::Format_RGB32);
    image.fill(QColor(0x2B, 0x4C, 0x7E));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(8, 0, body.width() - 16, barHeight), Qt::AlignVCenter | Qt::AlignLeft, title);
    painter.drawPixmap(0, barHeight, body);
    return image;
}

} // namespace

void setTitledPictures(bool titled)
{
    s_titled = titled;
}

QCommandLineOption option(const QString &name, const QString &valueName, const QString &description,
                          const QString &defaultValue)
{
    return QCommandLineOption(name, description, valueName, defaultValue);
}

QCommandLineOption flag(const QString &name, const QString &description)
{
    return QCommandLineOption(name, description);
}

Registrar::Registrar(Command command)
{
    registry().append(std::move(command));
}

const QList<Command> &commands()
{
    return registry();
}

void screenshotDialogs(const QString &file, bool &saved)
{
    korvo::MessageBox::setDialogRunner([file, &saved](QDialog *dialog) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        waitUntilPainted(dialog);
        saved = picture(dialog).save(file, "PNG");
        dialog->reject();
        return dialog->result();
    });
}

DialogScreenshot::DialogScreenshot(const Context &context)
    : m_file(context.isSet(QStringLiteral("screenshot")) ? context.value(QStringLiteral("screenshot")) : QString())
{
    if (asked())
        screenshotDialogs(m_file, m_saved);
}

DialogScreenshot::~DialogScreenshot()
{
    if (asked())
        korvo::MessageBox::setDialogRunner({});   // it points at this object
}

bool DialogScreenshot::saved() const
{
    if (!asked() || m_saved)
        return true;
    err() << "korvo-gallery: could not save " << m_file << '\n';
    return false;
}

bool requireSql(const Context &context)
{
    if (context.isSet(QStringLiteral("sql")))
        return true;
    err() << "korvo-gallery: --sql is required\n";
    return false;
}

void applyCompany(const Context &context)
{
    if (!context.isSet(QStringLiteral("company")))
        return;
    korvo::Query session;
    session.setSqlText(QStringLiteral("BEGIN KORVO.PKG_KORVO.SET_EMPRESA(:empresa); END;"));
    session.setParam(QStringLiteral("empresa"), context.value(QStringLiteral("company")).toInt());
    session.execSql();
}

bool screenshotWidget(QWidget *widget, const QString &file)
{
    widget->show();
    widget->raise();
    widget->activateWindow();
    waitUntilPainted(widget);
    return picture(widget).save(file, "PNG");
}

bool savePage(korvo::Report &report, const QString &file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.pageLayout());
    QPrintPreviewWidget page(&printer);
    QObject::connect(&page, &QPrintPreviewWidget::paintRequested, &page,
                     [&report](QPrinter *target) { report.render(*target); });
    // An A4 page fills the picture, in either orientation.
    const bool portrait = report.orientation() == QPageLayout::Portrait;
    page.resize(portrait ? QSize(640, 900) : QSize(900, 640));
    page.setZoomMode(QPrintPreviewWidget::FitInView);
    page.setCurrentPage(1);
    return screenshotWidget(&page, file);
}

QCommandLineOption pageOption()
{
    return option(QStringLiteral("page"), QStringLiteral("FILE"),
                  QStringLiteral("save the report's first page as a PNG and exit"));
}

} // namespace gallery
