// listing: the run-time listing report of a data grid over --sql, as the
// print command of a list window builds it: shown in its preview, or
// written to --pdf FILE.

#include "Gallery.h"

#include "framework/U_Listagem5.h"
#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"

namespace {

using namespace Qt::StringLiterals;

int runListing(gallery::Context &context)
{
    if (!gallery::requireSql(context))
        return 2;
    const gallery::DialogScreenshot screenshot(context);
    try {
        gallery::applyCompany(context);
        korvo::Query query;
        query.setSqlText(context.value(u"sql"_s));
        query.open();
        korvo::DataGrid grid;
        grid.resize(1000, 400);
        grid.setQuery(&query);
        TF_Listagem5 report;
        report.CriaRelatorio(&grid);
        report.QRLabel1->setCaption(context.value(u"title"_s));
        if (context.isSet(u"pdf"_s)) {
            const int pages = report.saveAsPdf(context.value(u"pdf"_s));
            gallery::out() << pages << (pages == 1 ? " page\n" : " pages\n");
        } else if (context.isSet(u"page"_s)) {
            if (!gallery::savePage(report, context.value(u"page"_s))) {
                gallery::err() << "korvo-gallery: could not save " << context.value(u"page"_s) << '\n';
                return 1;
            }
        } else {
            report.preview();
        }
    } catch (...) {
        gallery::err() << "korvo-gallery: " << korvo::Application::messageOf(std::current_exception()) << '\n';
        return 1;
    }
    if (!screenshot.saved())
        return 1;
    return 0;
}

const gallery::Registrar listing{{
    u"listing"_s, u"listing report of a grid over the statement: preview, or --pdf"_s,
    {gallery::option(u"title"_s, u"TEXT"_s, u"report title"_s, u"Listagem "_s),
     gallery::option(u"pdf"_s, u"FILE"_s, u"write the report as a PDF and exit"_s), gallery::pageOption(),
     gallery::option(u"company"_s, u"N"_s, u"current company (its logo heads the pages)"_s)},
    runListing}};

} // namespace
