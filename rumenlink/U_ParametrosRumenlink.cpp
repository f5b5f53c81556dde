#include "rumenlink/U_ParametrosRumenlink.h"

#include "data/U_FuncoesBanco.h"
#include "platform/app/Guard.h"
#include "platform/i18n/WindowTranslation.h"
#include "platform/ui/MessageBox.h"

#include <QShowEvent>

#include <memory>

QPointer<TF_ParametrosRumenlink> F_ParametrosRumenlink;

namespace {

TF_ParametrosRumenlink::Clock &localClock()
{
    static TF_ParametrosRumenlink::Clock clock;
    return clock;
}

// Both clocks as plain wall-clock values, as the database gives them: no
// time zone or daylight-saving shift takes part in the comparison.
QDateTime wallClock(const QDateTime &value)
{
    return QDateTime(value.date(), value.time(), Qt::UTC);
}

} // namespace

TF_ParametrosRumenlink::TF_ParametrosRumenlink(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ParametrosRumenlink"));
    resize(1008, 561);
    m_translation = new korvo::WindowTranslation(this, [this] { retranslateUi(); });
    m_translation->setObjectName(QStringLiteral("siLang_F_ParametrosRumenlink"));
}

TF_ParametrosRumenlink::~TF_ParametrosRumenlink() = default;

void TF_ParametrosRumenlink::retranslateUi()
{
    setWindowTitle(tr("Parâmetros Integração Rumenlink"));
}

void TF_ParametrosRumenlink::setLocalClock(Clock clock)
{
    localClock() = std::move(clock);
}

QDateTime TF_ParametrosRumenlink::localNow()
{
    return localClock() ? localClock()() : QDateTime::currentDateTime();
}

bool TF_ParametrosRumenlink::clocksTooFarApart(const QDateTime &server, const QDateTime &local)
{
    constexpr qint64 limit = 3 * 60 * 60 * 1000;   // 0.125 day
    const qint64 serverAhead = wallClock(local).msecsTo(wallClock(server));
    return serverAhead > limit || serverAhead < -limit;
}

QString TF_ParametrosRumenlink::clockWarning()
{
    return QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
}

void TF_ParametrosRumenlink::Exibe(bool Modal)
{
    // Until it is shown modeless the window is this call's: a failure, or
    // the end of the modal path, leaves no window behind.
    std::unique_ptr<TF_ParametrosRumenlink> self(this);

    // Both modes read the server clock; only the modal one compares it.
    const QDateTime server = DataHoraServidor();
    if (!Modal) {
        // Closed, a modeless window frees itself, so none piles up hidden.
        setAttribute(Qt::WA_DeleteOnClose);
        show();
        self.release();
        return;
    }

    const QDateTime local = localNow();
    if (clocksTooFarApart(server, local)) {
        korvo::MessageBox::show(nullptr, korvo::MessageBox::Icon::Warning,
                                QStringLiteral("Aviso"), clockWarning(), QMessageBox::Ok);
        return;
    }
    korvo::MessageBox::execDialog(this);
}

void TF_ParametrosRumenlink::FormShow()
{
    ++m_shows;
}

void TF_ParametrosRumenlink::FormClose()
{
    ++m_closes;
}

void TF_ParametrosRumenlink::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        korvo::guarded([this] { FormShow(); });
}

void TF_ParametrosRumenlink::done(int result)
{
    // A close whose handling fails keeps the window open.
    if (!korvo::guarded([this] { FormClose(); }))
        return;
    QDialog::done(result);
}
