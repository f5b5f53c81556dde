// pick-multi: opens the multi-select search dialog over --sql and prints the
// returned list, one entry a line, or nothing when the user did not confirm.

#include "Gallery.h"

#include "search/C_PesquisaGlobal5Report.h"

namespace {

using namespace Qt::StringLiterals;

const gallery::Registrar pickMulti{{
    u"pick-multi"_s, u"multi-select search dialog (\"SELECT 0 SEL, ...\" with --multi)"_s,
    {gallery::flag(u"multi"_s, u"tick several rows (the statement's first field is SEL)"_s)},
    [](gallery::Context &context) {
        if (!gallery::requireSql(context))
            return 2;
        const gallery::DialogScreenshot screenshot(context);

        F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
        F_PesquisaGlobal5Report->parametrosPesquisa.Sql = context.value(u"sql"_s);
        F_PesquisaGlobal5Report->parametrosPesquisa.utilizaMultiplasSelecao = context.isSet(u"multi"_s);
        const std::optional<QStringList> picked = F_PesquisaGlobal5Report->Open();
        delete F_PesquisaGlobal5Report;
        F_PesquisaGlobal5Report = nullptr;

        if (!screenshot.saved())
            return 1;
        if (picked) {
            for (const QString &entry : *picked)
                gallery::out() << entry << '\n';
        }
        return 0;
    }}};

} // namespace
