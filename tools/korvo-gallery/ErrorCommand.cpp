// error: the error box for --message, raised in a handler and brought to
// the box by the module's own exception hook, with --context as what
// failed (a refusal of the parameters window: each line, and each line's
// label before ": ", in the user's language as the window writes them).
// --copy picks "Copiar
// informações técnicas" before closing the box; whatever the clipboard got
// (from --copy or from the user) is printed.

#include "ErrorWindowHook.h"
#include "Gallery.h"

#include "platform/app/Guard.h"
#include "platform/base/Errors.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>

namespace {

using namespace Qt::StringLiterals;

// The parameters window's words for a refusal, as it writes them.
QString windowsWords(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        // The window's own words (tab captions) and its tabs' (the refusal).
        const auto translated = [](const QString &source) {
            const QByteArray utf8 = source.toUtf8();
            const QString tab = QCoreApplication::translate("MappingTabPage", utf8.constData());
            return tab != source ? tab : QCoreApplication::translate("TF_ParametrosRumenlink", utf8.constData());
        };
        const qsizetype colon = line.indexOf(u": "_s);
        line = colon > 0 ? translated(line.left(colon)) + line.mid(colon) : translated(line);
    }
    return lines.join(u'\n');
}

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
        const QString what = windowsWords(context.value(u"context"_s).replace(u"\\n"_s, u"\n"_s));
        korvo::guarded([&message, &what] {
            korvo::DatabaseError error(message);
            error.setContext(what);
            throw error;
        });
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
     gallery::option(u"context"_s, u"TEXT"_s, u"what failed, shown after the reason (\\n breaks the line)"_s),
     gallery::flag(u"copy"_s, u"copy the technical text from the box's menu and print it"_s)},
    runError}};

} // namespace
