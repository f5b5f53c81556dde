#include "platform/report/Report.h"

#include "platform/app/Guard.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/ReportUnits.h"
#include "platform/ui/MessageBox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <utility>

namespace korvo {

Report::Report(QObject *parent)
    : QObject(parent)
{
}

Report::~Report()
{
    qDeleteAll(std::exchange(m_bands, {}));
}

QPageLayout Report::pageLayout() const
{
    return QPageLayout(m_pageSize, m_orientation, m_margins, QPageLayout::Millimeter);
}

// Whole units, as the report designer measured them.
qreal Report::bandWidth() const
{
    return qRound(reportunits::fromMm(pageLayout().paintRect(QPageLayout::Millimeter).width()));
}

qreal Report::pageBodyHeight() const
{
    return qRound(reportunits::fromMm(pageLayout().paintRect(QPageLayout::Millimeter).height()));
}

Query *Report::dataSet() const
{
    return m_dataSet;
}

void Report::setDataSet(Query *dataSet)
{
    m_dataSet = dataSet;
}

ReportBand *Report::addBand(ReportBand::Kind kind)
{
    auto *band = new ReportBand(kind, this);
    m_bands.append(band);
    connect(band, &QObject::destroyed, this, [this, band] { m_bands.removeOne(band); });
    return band;
}

ReportBand *Report::band(ReportBand::Kind kind) const
{
    for (ReportBand *band : m_bands) {
        if (band->kind() == kind)
            return band;
    }
    return nullptr;
}

int Report::render(QPagedPaintDevice &device)
{
    return ReportRenderer(*this, device).run();
}

int Report::print(QPrinter &printer)
{
    printer.setPageLayout(pageLayout());
    printer.setDocName(documentTitle());
    return render(printer);
}

bool Report::print(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(pageLayout());
    QPrintDialog dialog(&printer, parent);
    if (MessageBox::execDialog(&dialog) != QDialog::Accepted)
        return false;
    print(printer);
    return true;
}

int Report::saveAsPdf(const QString &path)
{
    // Written aside and put in place only when whole: a failed run leaves
    // no half a report behind, nor a previous file destroyed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(tr("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayout());
        writer.setTitle(documentTitle());
        writer.setCreator(QStringLiteral("KORVO - Sistemas Corporativos"));
        pages = render(writer);
    }
    if (!file.commit())
        throw Error(tr("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
    return pages;
}

void Report::preview(QWidget *parent)
{
    ReportPreview dialog(*this, parent);
    dialog.setWindowTitle(m_title);
    // Maximised; where no window manager maximises, as large as the screen.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    MessageBox::execDialog(&dialog);
}

} // namespace korvo
