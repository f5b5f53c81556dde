// list: a list window (TF_EntryGrid5 with a data grid) over --sql; sort by
// a title click, filter and print as in any list window.
// single: the single-record base window with a few fields.

#include "Gallery.h"

#include "framework/C_Form5.h"
#include "framework/SqlListWindow.h"
#include "framework/U_Listagem5.h"
#include "platform/app/Application.h"
#include "platform/i18n/LanguageDispatcher.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <algorithm>

namespace {

using namespace Qt::StringLiterals;

int listWindow(gallery::Context &context)
{
    if (!gallery::requireSql(context))
        return 2;
    TF_ListaSQL window;
    window.setWindowTitle(context.value(u"caption"_s));
    window.setStatement(context.value(u"sql"_s));
    if (context.isSet(u"screenshot"_s) || context.isSet(u"pdf"_s)) {
        // Shown first: the listing takes the grid's columns as shown.
        const QString file = context.value(u"screenshot"_s);
        if (file.isEmpty()) {
            window.show();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
        } else if (!gallery::screenshotWidget(&window, file)) {
            gallery::err() << "korvo-gallery: could not save " << file << '\n';
            return 1;
        }
        if (context.isSet(u"pdf"_s)) {
            try {
                const std::unique_ptr<TF_Listagem5> report = window.CriaListagem();
                const int pages = report->saveAsPdf(context.value(u"pdf"_s));
                gallery::out() << pages << (pages == 1 ? " page\n" : " pages\n");
            } catch (...) {
                gallery::err() << "korvo-gallery: " << korvo::Application::messageOf(std::current_exception()) << '\n';
                return 1;
            }
        }
        return 0;
    }
    korvo::MessageBox::execDialog(&window);
    return 0;
}

// The sample fields' labels, as an heir would translate its own.
QString sampleLabel(int field)
{
    static const char *const labels[][3] = {{"Código", "Código", "Code"},
                                            {"Nome", "Nombre", "Name"},
                                            {"Observação", "Observación", "Notes"}};
    const int language = std::clamp(korvo::LanguageDispatcher::main() ? korvo::LanguageDispatcher::main()->activeLanguage() : 1, 1, 3);
    return QString::fromUtf8(labels[field][language - 1]);
}

int singleWindow(gallery::Context &context)
{
    TF_Single_Form5 window;
    window.setWindowTitle(u"Single_Form5"_s);
    auto *fields = new QFormLayout;
    fields->setContentsMargins(8, 8, 8, 8);
    fields->addRow(sampleLabel(0), new QLineEdit(u"1001"_s, &window));
    fields->addRow(sampleLabel(1), new QLineEdit(u"Agropecuária Boa Vista Ltda"_s, &window));
    // One line, as a short note: nothing in the window grows.
    fields->addRow(sampleLabel(2), new QLineEdit(&window));
    window.clientLayout()->addLayout(fields);
    window.resize(420, 260);
    if (context.isSet(u"screenshot"_s)) {
        const QString file = context.value(u"screenshot"_s);
        if (!gallery::screenshotWidget(&window, file)) {
            gallery::err() << "korvo-gallery: could not save " << file << '\n';
            return 1;
        }
        return 0;
    }
    korvo::MessageBox::execDialog(&window);
    return 0;
}

const gallery::Registrar list{{
    u"list"_s, u"list window over --sql: sort by a title click, filter, print"_s,
    {gallery::option(u"caption"_s, u"TEXT"_s, u"the window's caption (the listing's title)"_s, u"Lista"_s)},
    listWindow}};

const gallery::Registrar single{{u"single"_s, u"single-record base window"_s, {}, singleWindow}};

} // namespace
