// pick, pick2, pick-old: each opens its search dialog over --sql (first
// column returned, second searched, "Contendo") and prints the returned
// value, or Null.

#include "Gallery.h"

#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "search/C_PesquisaGlobal.h"
#include "search/C_PesquisaGlobal2.h"
#include "search/C_PesquisaGlobal5.h"

#include <QVariant>

namespace {

using namespace Qt::StringLiterals;

const QString styleOption = u"style"_s;

QCommandLineOption styleChoice()
{
    return gallery::option(styleOption, u"STYLE"_s, u"single (list only) or word (with search panel)"_s,
                           u"word"_s);
}

// The dialog's run, with the common checks and the printed result around it.
int runPick(gallery::Context &context, const std::function<QVariant(const QString &sql, bool word)> &open)
{
    if (!gallery::requireSql(context))
        return 2;
    const QString style = context.value(styleOption);
    if (style != u"single" && style != u"word") {
        gallery::err() << "korvo-gallery: --style is single or word\n";
        return 2;
    }
    const gallery::DialogScreenshot screenshot(context);

    int status = 0;
    QVariant result;
    try {
        result = open(context.value(u"sql"_s), style == u"word");
    } catch (...) {
        gallery::err() << "korvo-gallery: " << korvo::Application::messageOf(std::current_exception()) << '\n';
        status = 1;
    }
    if (!screenshot.saved())
        status = 1;
    if (status == 0)
        gallery::out() << (result.isNull() ? u"Null"_s : result.toString()) << '\n';
    return status;
}

// The module-wide dialog for one call, released afterwards.
template<typename Dialog>
struct Scoped
{
    explicit Scoped(Dialog *&reference) : m_reference(reference) { reference = new Dialog; }
    ~Scoped()
    {
        delete m_reference;
        m_reference = nullptr;
    }
    Dialog *&m_reference;
};

const gallery::Registrar pick{{
    u"pick"_s, u"global search dialog"_s,
    {styleChoice(), gallery::option(u"order"_s, u"FIELD"_s, u"result column to sort by first"_s)},
    [](gallery::Context &context) {
        return runPick(context, [&context](const QString &sql, bool word) {
            Scoped<TF_PesquisaGlobal5> dialog(F_PesquisaGlobal5);
            return F_PesquisaGlobal5->Open(sql, 1, 2, 3, word ? pgWordSearch : pgSingle,
                                           context.value(u"order"_s));
        });
    }}};

const gallery::Registrar pick2{{
    u"pick2"_s, u"earlier search dialog"_s, {styleChoice()}, [](gallery::Context &context) {
        return runPick(context, [](const QString &sql, bool word) {
            Scoped<TF_PesquisaGlobal2> dialog(F_PesquisaGlobal2);
            return F_PesquisaGlobal2->Open(sql, 1, 2, 1,
                                           word ? TF_PesquisaGlobal2::pgWordSearch
                                                : TF_PesquisaGlobal2::pgSingle);
        });
    }}};

const gallery::Registrar pickOld{{
    u"pick-old"_s, u"oldest search dialog; its statement carries :WordSearch when the search panel is on"_s,
    {styleChoice()}, [](gallery::Context &context) {
        return runPick(context, [](const QString &sql, bool word) {
            Scoped<TF_PesquisaGlobal> dialog(F_PesquisaGlobal);
            F_PesquisaGlobal->Query->setSqlText(sql);
            F_PesquisaGlobal->ResultField = 1;
            F_PesquisaGlobal->WordSearch = word;
            return F_PesquisaGlobal->Open();
        });
    }}};

} // namespace
