// inconsistencies: an accounting-posting error through the module's own
// exception hook. The error window records the pending inconsistencies of
// the current company, lists them in their window (or writes the window's
// report to --pdf FILE) and empties the work table again.

#include "ErrorWindowHook.h"
#include "Gallery.h"

#include "framework/RelatorioInconsistencias.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/app/Guard.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"

#include <QDialog>

namespace {

using namespace Qt::StringLiterals;

int runInconsistencies(gallery::Context &context)
{
    const QString pdf = context.value(u"pdf"_s);
    const QString screenshot = context.value(u"screenshot"_s);
    const QString page = context.value(u"page"_s);
    bool listed = false;
    bool written = false;
    int status = 0;
    korvo::MessageBox::setDialogRunner([&](QDialog *dialog) {
        auto *window = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(dialog);
        listed = listed || window;
        if (!window || (pdf.isEmpty() && screenshot.isEmpty() && page.isEmpty()))
            return dialog->exec();
        if (!screenshot.isEmpty())
            written = gallery::screenshotWidget(dialog, screenshot);
        if (!page.isEmpty())
            written = gallery::savePage(*window->Relatorio, page);
        if (!pdf.isEmpty()) {
            const int pages = window->Relatorio->saveAsPdf(pdf);
            gallery::out() << pages << (pages == 1 ? " page\n" : " pages\n");
            written = true;
        }
        dialog->reject();
        return dialog->result();
    });
    try {
        gallery::applyCompany(context);
        gallery::ErrorWindowHook hook(context.app);
        // The hook's own failures end in the plain box; here they end the run.
        F_Erro->Translate(std::make_exception_ptr(
            korvo::DatabaseError(u"ORA-20100: CTB_ONLINE: lançamentos com inconsistências contábeis"_s)));
    } catch (...) {
        gallery::err() << "korvo-gallery: " << korvo::Application::messageOf(std::current_exception()) << '\n';
        status = 1;
    }
    korvo::MessageBox::setDialogRunner({});
    if (status == 0 && !listed)
        gallery::out() << "no inconsistencies pending\n";
    if (status == 0 && listed && !(pdf.isEmpty() && screenshot.isEmpty() && page.isEmpty()) && !written) {
        gallery::err() << "korvo-gallery: could not save " << (pdf.isEmpty() ? (page.isEmpty() ? screenshot : page) : pdf)
                       << '\n';
        status = 1;
    }
    return status;
}

const gallery::Registrar inconsistencies{{
    u"inconsistencies"_s,
    u"accounting inconsistencies recorded and listed by the error window; --pdf writes their report"_s,
    {gallery::option(u"pdf"_s, u"FILE"_s, u"write the report as a PDF and exit"_s), gallery::pageOption(),
     gallery::option(u"company"_s, u"N"_s, u"current company (0: every company)"_s)},
    runInconsistencies}};

} // namespace
