// rumenlink: the parameters window on the database, opened on --tab N
// (1 to 8); with --screenshot it is saved as a PNG and closed.

#include "Gallery.h"

#include "platform/ui/MessageBox.h"
#include "rumenlink/U_ParametrosRumenlink.h"
#include "search/C_PesquisaGlobal5.h"

#include <QTabWidget>
#include <QTimer>

#include <memory>

namespace {

using namespace Qt::StringLiterals;

const gallery::Registrar rumenlink{{
    u"rumenlink"_s, u"the Rumenlink parameters window"_s,
    {gallery::option(u"tab"_s, u"N"_s, u"tab to show, 1 (Qualidade) to 8 (Monitoramento Ambiental)"_s, u"1"_s)},
    [](gallery::Context &context) {
        bool ok = false;
        const int tab = context.value(u"tab"_s).toInt(&ok);
        if (!ok || tab < 1 || tab > 8) {
            gallery::err() << "korvo-gallery: --tab is a number from 1 to 8\n";
            return 2;
        }
        // The code and supplier pickers need the shared search dialog.
        auto search = std::make_unique<TF_PesquisaGlobal5>();
        F_PesquisaGlobal5 = search.get();
        struct Release
        {
            ~Release() { F_PesquisaGlobal5 = nullptr; }
        } release;

        auto window = std::make_unique<TF_ParametrosRumenlink>();
        int status = 0;
        if (context.isSet(u"screenshot"_s)) {
            window->show();
            window->PageControl1->setCurrentIndex(tab - 1);
            const QString file = context.value(u"screenshot"_s);
            if (!gallery::screenshotWidget(window.get(), file)) {
                gallery::err() << "korvo-gallery: could not save " << file << '\n';
                status = 1;
            } else {
                gallery::out() << "screenshot saved to " << file << '\n';
            }
            window->done(QDialog::Rejected);
        } else {
            // Showing selects the first tab; the chosen one once shown.
            QTimer::singleShot(0, window.get(), [&window, tab] { window->PageControl1->setCurrentIndex(tab - 1); });
            korvo::MessageBox::execDialog(window.get());
        }
        return status;
    }}};

} // namespace
