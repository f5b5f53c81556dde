// suggest: for each row of mapping tab N (1 to 7) with no link, the row's
// first column as the grid shows it, a tab, the Rumenlink code the module
// would suggest (nothing when it abstains), a tab, the score.

#include "Gallery.h"

#include "platform/app/Application.h"
#include "rumenlink/MappingTabs.h"
#include "rumenlink/TabSuggestions.h"

namespace {

using namespace Qt::StringLiterals;

const gallery::Registrar suggest{{
    u"suggest"_s, u"the links suggested for a mapping tab's rows with no link"_s,
    {gallery::option(u"tab"_s, u"N"_s, u"tab to show, 1 (Qualidade) to 8 (Monitoramento Ambiental)"_s, u"1"_s)},
    [](gallery::Context &context) {
        bool ok = false;
        const int tab = context.value(u"tab"_s).toInt(&ok);
        const int tabs = int(mappingTabs().size());
        if (!ok || tab < 1 || tab > tabs) {
            gallery::err() << "korvo-gallery: --tab of suggest is a mapping tab, 1 to " << tabs << '\n';
            return 2;
        }
        QList<suggest::RowSuggestion> rows;
        try {
            rows = tabsuggestions::suggestLinks(mappingTabs().at(tab - 1));
        } catch (...) {
            gallery::err() << "korvo-gallery: " << korvo::Application::messageOf(std::current_exception()) << '\n';
            return 1;
        }
        for (const suggest::RowSuggestion &row : std::as_const(rows)) {
            gallery::out() << row.key << '\t' << row.suggestion.code << '\t';
            if (!row.suggestion.isNone())
                gallery::out() << QString::number(row.suggestion.score, 'f', 2);
            gallery::out() << '\n';
        }
        return 0;
    }}};

} // namespace
