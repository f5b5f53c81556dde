/*
 * Shows a report on screen from recorded page pictures, scaled to fit the window or zoomed. The
 * constructor lays out the first page, then a timer calls layOut() for a slice at a time, and each
 * slice ends in updateStatus(), which refreshes the count, the page box and the buttons. Page
 * changes go through showPage(), which clamps the number and hands it to the PreviewPage. The
 * renderer, the pages and the flags m_more and m_stopped are the shared state: layingOut()
 * combines the flags, and the renderer is used for further pages only while it is true.
 */
#include "platform/report/ReportPreview.h"

#include "platform/app/Guard.h"
#include "platform/i18n/ClerkLocale.h"
#include "platform/report/PicturePages.h"
#include "platform/report/PreviewSaveButton.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Command.h"
#include "platform/ui/HourglassCursor.h"
#include "platform/ui/StandardIcons.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace korvo {

namespace {

// The pages are laid out at a printer's resolution, so the preview shows
// the layout the printer and the PDF get.
int previewResolution()
{
    // Static, so the printer is asked once and later previews reuse the answer.
    static const int dpi = QPrinter(QPrinter::HighResolution).resolution();
    return dpi;
}

// Laying out gives the event loop back this often.
constexpr int sliceMs = 40;
constexpr int paperMargin = 12;   // screen pixels around the page

} // namespace

// --- one page ----------------------------------------------------------------

PreviewPage::PreviewPage(const PicturePages &pages, QWidget *parent)
    : QWidget(parent), m_pages(pages)
{
    // The margin around the sheet is not painted by paintEvent(); it shows this dark background.
    setObjectName(QStringLiteral("previewPage"));
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void PreviewPage::setPage(int page)
{
    m_page = page;
    update();
}

void PreviewPage::setFit(Fit fit)
{
    m_fit = fit;
    updateSize();
}

QSizeF PreviewPage::paper() const
{
    return QSizeF(m_pages.paperPixels());
}

qreal PreviewPage::scale() const
{
    const QSizeF paperSize = paper();
    // Measured on the parent, which in the scroll area is the viewport: the page's own size grows
    // with the zoom and would feed back into the fit. With 1000 by 700 pixels of room and paper of
    // 4000 by 5600, Page gives min(0.25, 0.125) = 0.125 and Width gives 0.25.
    const QSizeF room = QSizeF(parentWidget() ? parentWidget()->size() : size())
                        - QSizeF(2 * paperMargin, 2 * paperMargin);
    if (paperSize.isEmpty() || room.width() <= 0 || room.height() <= 0)
        return m_scale;
    switch (m_fit) {
    case Fit::Page: return qMin(room.width() / paperSize.width(), room.height() / paperSize.height());
    case Fit::Width: return room.width() / paperSize.width();
    case Fit::None: break;
    }
    return m_scale;
}

void PreviewPage::zoomBy(qreal factor)
{
    // Read before m_fit changes, because scale() depends on it: zooming starts from what is on
    // screen, so a page fitted at 0.4 goes to 0.5 with a factor of 1.25.
    m_scale = scale() * factor;
    m_fit = Fit::None;
    updateSize();
}

void PreviewPage::updateSize()
{
    // A fitted page follows the window; a zoomed one is as large as it is
    // and the view scrolls.
    if (m_fit == Fit::Page)
        setMinimumSize(0, 0);
    else
        setMinimumSize((paper() * scale()).toSize() + QSize(2 * paperMargin, 2 * paperMargin));
    update();
}

void PreviewPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width fit also sets the minimum height, which has to be worked out again when the room
    // changes. Page has no minimum, and a free zoom does not depend on the window.
    if (m_fit == Fit::Width)
        updateSize();
}

void PreviewPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal s = scale();
    const QSizeF sheet = paper() * s;
    // Centred in both directions, but never closer to the top than the margin, so a sheet taller
    // than the widget starts at its top edge.
    const QPointF at((width() - sheet.width()) / 2, qMax<qreal>(paperMargin, (height() - sheet.height()) / 2));
    painter.fillRect(QRectF(at, sheet).translated(3, 3), palette().shadow());
    painter.drawImage(at, sheetImage(sheet.toSize(), s));
}

// The page drawn once on an image of the sheet's size: drawn straight on
// the window, a picture's text takes the window's font settings.
QImage PreviewPage::sheetImage(const QSize &size, qreal s) const
{
    // Scrolling and exposing repaint often; the picture is replayed only when the sheet's size or
    // the page number has changed.
    if (m_sheet.size() == size && m_sheetPage == m_page && !m_sheet.isNull())
        return m_sheet;
    m_sheet = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_sheet.fill(Qt::white);
    // Marks the image as blank. If the page is not laid out yet, the mark stays, so the cache
    // check fails next time and the page is drawn once it exists.
    m_sheetPage = -1;
    if (m_page < 0 || m_page >= m_pages.pages().size())
        return m_sheet;
    m_sheetPage = m_page;
    QPainter painter(&m_sheet);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Scaling comes first, so the offset below is given in the pages' own pixels: a margin of 200
    // at scale 0.25 moves the picture by 50 screen pixels.
    painter.scale(s, s);
    // The pictures start at the printable area, as a printer's page does.
    painter.translate(m_pages.pageLayout().paintRectPixels(m_pages.resolution()).topLeft());
    painter.drawPicture(0, 0, m_pages.pages().at(m_page));
    return m_sheet;
}

// --- the window --------------------------------------------------------------

ReportPreview::ReportPreview(Report &report, QWidget *parent)
    : QDialog(parent, Qt::Window), m_report(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    // The pages come first: the renderer holds a reference to them and asks them for each new page
    // through the callback.
    m_pages = std::make_unique<PicturePages>(report.pageLayout(), previewResolution());
    m_renderer = std::make_unique<ReportRenderer>(report, *m_pages, [this] { return m_pages->newPage(); });

    m_view = new PreviewPage(*m_pages);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("previewScroll"));
    m_scroll->setWidget(m_view);
    // The scroll area stretches the page to the viewport but not below its minimum size, which is
    // how updateSize() decides whether there is anything to scroll.
    m_scroll->setWidgetResizable(true);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("layoutStatus"));
    m_status->setContentsMargins(6, 2, 6, 2);
    createToolBar();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_status);

    m_timer = new QTimer(this);
    // An interval of zero fires whenever the event loop has no other events waiting, so input and
    // painting get their turn between slices.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!layOut(sliceMs))
            m_timer->stop();
    });

    // The first page at once; the others while the window is up.
    guarded([&] {
        // If start() returns false or either call throws, m_more keeps its initial false and the
        // timer is never started.
        m_more = m_renderer->start() && m_renderer->nextPage();
    });
    if (m_more)
        m_timer->start();
    // Needs the actions, the page box and the labels to exist, and runs after the first page so
    // that the status already counts it.
    retranslate();
    showPage(0);
}

ReportPreview::~ReportPreview()
{
    // The renderer's painter ends on the pages before they go.
    m_renderer.reset();
}

int ReportPreview::pageCount() const
{
    return int(m_pages->pages().size());
}

bool ReportPreview::layingOut() const
{
    return m_more && !m_stopped;
}

bool ReportPreview::layOut(int slice)
{
    if (!layingOut())
        return false;
    QElapsedTimer clock;
    clock.start();
    // Cleared only when the loop runs to its end, so an exception that cuts it short leaves it
    // set. Without this m_more would stay true and the timer would try again.
    bool failed = true;
    guarded([&] {
        // Tests the clock after a page, so each slice finishes at least one and a slow page may
        // overrun it.
        do {
            m_more = m_renderer->nextPage();
        } while (m_more && (slice < 0 || clock.elapsed() < slice));
        failed = false;
    });
    if (failed)
        m_more = false;   // the hook has shown why; the pages so far stay
    updateStatus();
    Q_EMIT pagesLaidOut(pageCount(), !m_more);
    // Asked again after the signal, since a slot may have called stop() meanwhile.
    return layingOut();
}

void ReportPreview::finishLayout()
{
    if (!layingOut())
        return;
    HourglassCursor hourglass;
    layOut(-1);
    m_timer->stop();
}

void ReportPreview::stop()
{
    // Set before the renderer goes: m_more may still be true, and from here on this flag alone
    // keeps layOut() and finishLayout() from using the missing renderer.
    m_stopped = true;
    m_timer->stop();
    m_renderer.reset();   // ends the page being painted
    updateStatus();
    Q_EMIT pagesLaidOut(pageCount(), true);
}

void ReportPreview::createToolBar()
{
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("previewToolBar"));
    const auto command = [this](const char *name, QKeySequence key, QStyle::StandardPixmap glyph,
                                std::function<void()> handler) {
        QAction *action = addCommand(this, {.name = QLatin1String(name), .shortcuts = {key}}, std::move(handler));
        action->setIcon(standardIcon(glyph));
        m_bar->addAction(action);
        return action;
    };
    m_fitPage = command("fitPageAction", QKeySequence(), QStyle::SP_TitleBarNormalButton,
                        [this] { m_view->setFit(PreviewPage::Fit::Page); });
    m_fitWidth = command("fitWidthAction", QKeySequence(), QStyle::SP_TitleBarMaxButton,
                         [this] { m_view->setFit(PreviewPage::Fit::Width); });
    // The factors 1.25 and 0.8 multiply to 1, so one step in and one step out return to the same
    // scale.
    m_zoomIn = command("zoomInAction", QKeySequence(QKeySequence::ZoomIn), QStyle::SP_ArrowUp,
                       [this] { m_view->zoomBy(1.25); });
    m_zoomOut = command("zoomOutAction", QKeySequence(QKeySequence::ZoomOut), QStyle::SP_ArrowDown,
                        [this] { m_view->zoomBy(0.8); });
    m_bar->addSeparator();
    m_first = command("firstPageAction", QKeySequence(Qt::CTRL | Qt::Key_Home), QStyle::SP_MediaSkipBackward,
                      [this] { showPage(0); });
    m_previous = command("previousPageAction", QKeySequence(Qt::Key_PageUp), QStyle::SP_MediaSeekBackward,
                         [this] { showPage(m_view->page() - 1); });
    m_pageBox = new QSpinBox(m_bar);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    m_pageBox->setRange(1, 1);
    // Typing 12 goes straight to page 12 when the entry is finished, without showing page 1 on the
    // way.
    m_pageBox->setKeyboardTracking(false);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    m_bar->addWidget(m_pageBox);
    m_ofPages = new QLabel(m_bar);
    m_ofPages->setObjectName(QStringLiteral("pageTotal"));
    m_ofPages->setContentsMargins(4, 0, 4, 0);
    m_bar->addWidget(m_ofPages);
    m_next = command("nextPageAction", QKeySequence(Qt::Key_PageDown), QStyle::SP_MediaSeekForward,
                     [this] { showPage(m_view->page() + 1); });
    m_last = command("lastPageAction", QKeySequence(Qt::CTRL | Qt::Key_End), QStyle::SP_MediaSkipForward,
                     [this] { showPage(pageCount() - 1); });
    m_bar->addSeparator();
    m_stop = command("stopLayoutAction", QKeySequence(Qt::Key_Escape), QStyle::SP_BrowserStop, [this] {
        if (layingOut())
            stop();
        else
            reject();   // Esc closes once nothing is being laid out
    });
    m_print = command("printAction", QKeySequence(QKeySequence::Print), QStyle::SP_FileDialogDetailedView,
                      [this] {
                          // Does nothing after stop(); the print still renders the report anew,
                          // not just the pages shown here.
                          finishLayout();
                          m_report.print(this);
                      });
    addPreviewSaveButton(*this, m_report, [this] { finishLayout(); });
}

void ReportPreview::retranslate()
{
    m_fitPage->setText(tr("Página inteira"));
    m_fitWidth->setText(tr("Largura da página"));
    m_zoomIn->setText(tr("Aumentar"));
    m_zoomOut->setText(tr("Diminuir"));
    m_first->setText(tr("Primeira página"));
    m_previous->setText(tr("Página anterior"));
    m_next->setText(tr("Próxima página"));
    m_last->setText(tr("Última página"));
    m_stop->setText(tr("Parar"));
    m_stop->setToolTip(tr("Parar de montar as páginas; as montadas ficam") + QStringLiteral(" (")
                       + keyName(QKeySequence(Qt::Key_Escape)) + u')');
    m_print->setText(tr("Imprimir"));
    updateStatus();
}

void ReportPreview::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void ReportPreview::showPage(int page)
{
    // Callers may pass a page off either end, such as -1 from the previous-page command; with no
    // pages yet this gives 0, which draws as a blank sheet.
    page = qBound(0, page, qMax(0, pageCount() - 1));
    m_view->setPage(page);
    if (m_pageBox->value() != page + 1) {
        // Otherwise the box would report the new value and call showPage() again.
        const QSignalBlocker quiet(m_pageBox);
        m_pageBox->setValue(page + 1);
    }
    m_first->setEnabled(page > 0);
    m_previous->setEnabled(page > 0);
    m_next->setEnabled(page + 1 < pageCount());
    m_last->setEnabled(page + 1 < pageCount());
}

void ReportPreview::updateStatus()
{
    const int pages = pageCount();
    {
        // Changing the range can change the value too, which must not turn the page from here.
        const QSignalBlocker quiet(m_pageBox);
        m_pageBox->setRange(pages > 0 ? 1 : 0, qMax(1, pages));
    }
    const QString count = clerkNumber(qlonglong(pages));
    m_ofPages->setText(tr("de %1").arg(count) + (layingOut() ? QStringLiteral("…") : QString()));
    if (layingOut())
        m_status->setText(tr("Montando as páginas: %1 prontas").arg(count));
    else if (m_stopped)
        m_status->setText(tr("Montagem interrompida: %1 páginas").arg(count));
    else
        m_status->setText(tr("Páginas: %1").arg(count));
    // Stays on the same page but sets the buttons again: on page 1 of 1 the next-page button is
    // off, and it comes on when the second page arrives.
    showPage(m_view->page());
}

} // namespace korvo
