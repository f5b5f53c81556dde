// error: the error box for --message, raised in a handler and brought to
// the box by the module's own exception hook. --copy picks "Copiar
// informações técnicas" before closing the box; whatever the clipboard got
// (from --copy or from the user) is printed.

#include "ErrorWindowHook.h"
#include "Gallery.h"

#include "platform/app/Errors.h"
#include "platform/app/Guard.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>

namespace {

using namespace Qt::StringLiterals;

int runError(gallery::Context &context)
{
    if (!context.isSet(u"message"_s)) {
        gallery::err() << "korvo-gallery: --message is required\n";
        return 2;
    }
    const bool copy = context.isSet(u"copy"_s);
    const bool screenshot = context.isSet(u"screenshot"_s);
    bool saved = false;
    if (screenshot)
        gallery::screenshotDialogs(context.value(u"screenshot"_s), saved);
    if (copy) {
        const QString file = context.value(u"screenshot"_s);
        korvo::MessageBox::setDialogRunner([screenshot, file, &saved](QDialog *dialog) {
            if (screenshot)
                saved = gallery::screenshotWidget(dialog, file);
            if (auto *box = qobject_cast<TF_Erro *>(dialog))
                box->Copiarinformaestcnicas1->trigger();
            dialog->accept();
            return dialog->result();
        });
    }

    bool copied = false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const QMetaObject::Connection watch =
        QObject::connect(clipboard, &QClipboard::dataChanged, [&copied] { copied = true; });
    {
        gallery::ErrorWindowHook hook(context.app);
        const QString message = context.value(u"message"_s).replace(u"\\n"_s, u"\n"_s);
        korvo::guarded([&message] { throw korvo::DatabaseError(message); });
    }
    QObject::disconnect(watch);
    korvo::MessageBox::setDialogRunner({});

    if (copied)
        gallery::out() << clipboard->text();
    if (screenshot && !saved) {
        gallery::err() << "korvo-gallery: could not save " << context.value(u"screenshot"_s) << '\n';
        return 1;
    }
    return 0;
}

const gallery::Registrar error{{
    u"error"_s, u"error box for a message, through the exception hook (\\n in TEXT breaks the line)"_s,
    {gallery::option(u"message"_s, u"TEXT"_s, u"the raw message of the error"_s),
     gallery::flag(u"copy"_s, u"copy the technical text from the box's menu and print it"_s)},
    runError}};

} // namespace
