#include "rumenlink/MonitoringTab.h"

#include "data/U_FuncoesBanco.h"
#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/ButtonEdit.h"
#include "platform/ui/Colours.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/HourglassCursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SpeedButton.h"
#include "rumenlink/CheckedWrite.h"
#include "rumenlink/SaveFailure.h"
#include "search/C_PesquisaGlobal5.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString supplierField = u"NICEPLANET_FORNECEDOR"_s;
const QString nameField = u"NOME_FORNECEDOR"_s;
const QString supplierSearch =
    u" select * from (select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\" from korvo_mat.fornecedor f order by 1) "_s;

QVariant supplierName(const QVariant &code)
{
    return BuscaValor(u"KORVO_MAT.FORNECEDOR"_s, u"RAZAO_SOCIAL"_s, u"CODIGO_FORNECEDOR"_s, QString(),
                      korvo::Application::textOf(code));
}

} // namespace

MonitoringTab::MonitoringTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"tbMonitoramentoAmbiental"_s);
    pnlMonitoramento = new QWidget(this);
    pnlMonitoramento->setObjectName(u"pnlMonitoramento"_s);
    (new QVBoxLayout(this))->addWidget(pnlMonitoramento);

    Q_Fornecedor = new korvo::Query(this);
    Q_Fornecedor->setObjectName(u"Q_Fornecedor"_s);
    Q_Fornecedor->setDatabaseName(u"Data_Base"_s);
    Q_Fornecedor->setSqlText(u"select p.niceplanet_fornecedor ,f.razao_social nome_fornecedor "
                             "from korvo_pec.parametro_ordem_compra_gado p ,korvo_mat.fornecedor f "
                             "where f.codigo_fornecedor(+) = p.niceplanet_fornecedor and rownum = 1"_s);
    (new QObject(Q_Fornecedor))->setObjectName(u"DsFornecedor"_s);
    UpdateSQLFornecedor = new korvo::UpdateSql(this);
    UpdateSQLFornecedor->setObjectName(u"UpdateSQLFornecedor"_s);
    UpdateSQLFornecedor->setModifySql(u" "_s);
    UpdateSQLFornecedor->setInsertSql(u" "_s);
    UpdateSQLFornecedor->setDeleteSql(u" "_s);
    Q_Fornecedor->setCachedUpdates(true);
    Q_Fornecedor->setUpdateObject(UpdateSQLFornecedor);
    korvo::connectGuarded(Q_Fornecedor, &korvo::Query::afterPost, this, [this] { write(); });

    lblFornecedor = new QLabel(pnlMonitoramento);
    lblFornecedor->setObjectName(u"lblFornecedor"_s);
    lblFornecedor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DbeditFornecedor = new korvo::DBEdit(pnlMonitoramento);
    DbeditFornecedor->setObjectName(u"DbeditFornecedor"_s);
    DbeditFornecedor->setField(Q_Fornecedor, supplierField);
    DbeditFornecedor->setFixedWidth(90);
    DbeditFornecedor->onValidate = [this](QVariant &value, QString &errorText, bool &error) {
        validate(value, errorText, error);
    };
    DbeditFornecedor->installEventFilter(this);
    korvo::connectGuarded(DbeditFornecedor, &korvo::DBEdit::exited, this, [this] { showName(); });
    bFornecedor = korvo::speedButton(pnlMonitoramento, u"bFornecedor"_s, korvo::ButtonEditKind::defaultIcon(),
                                     {.caption = Qt::ToolButtonIconOnly, .fixedSize = QSize(20, 21)});
    korvo::connectGuarded(bFornecedor, &QToolButton::clicked, this, [this] { pick(); });
    DBText1 = new korvo::DBText(pnlMonitoramento);
    DBText1->setObjectName(u"DBText1"_s);
    DBText1->setField(Q_Fornecedor, nameField);
    // At least its 429 pixels, and the width the tab has beside it.
    DBText1->setMinimumWidth(429);
    DBText1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);
    QPalette navy = DBText1->palette();
    navy.setColor(QPalette::WindowText, korvo::colours::navy);
    DBText1->setPalette(navy);

    auto *row = new QHBoxLayout;
    row->addWidget(lblFornecedor);
    row->addWidget(DbeditFornecedor);
    row->addWidget(bFornecedor);
    row->addWidget(DBText1, 1);
    auto *panel = new QVBoxLayout(pnlMonitoramento);
    panel->addLayout(row);
    panel->addStretch();
}

QString MonitoringTab::missingParametersMessage()
{
    return tr("Não há parâmetros de compra de gado (korvo_pec.parametro_ordem_compra_gado) para guardar o "
              "fornecedor do monitoramento ambiental. O fornecedor escolhido não será salvo; cadastre "
              "os parâmetros de compra de gado primeiro.");
}

void MonitoringTab::retranslate()
{
    lblFornecedor->setText(tr("Fornecedor"));
}

void MonitoringTab::read()
{
    DbeditFornecedor->revert();
    Q_Fornecedor->close();
    Q_Fornecedor->open();
    if (Q_Fornecedor->isEmpty())
        Q_Fornecedor->append();
    else
        Q_Fornecedor->edit();
}

void MonitoringTab::focusInput()
{
    DbeditFornecedor->setFocus();
}

bool MonitoringTab::finishEdit()
{
    if (!DbeditFornecedor->hasTyping())
        return true;
    if (!DbeditFornecedor->writeBack())
        return false;
    showName();
    return true;
}

// --- the code: typed, checked, picked ----------------------------------------

void MonitoringTab::validate(QVariant &value, QString &errorText, bool &error)
{
    if (value.isNull())
        return;   // no supplier
    bool number = false;
    const QString text = korvo::Application::textOf(value).trimmed();
    text.toLongLong(&number);
    if (!number) {
        errorText = tr("O código do fornecedor é um número: \"%1\" não é um código de fornecedor.")
                        .arg(korvo::Application::textOf(value));
        error = true;
        return;
    }
    value = text;
    // Without a parameters row the choice is refused where its name is read.
    if (Q_Fornecedor->state() == korvo::Query::State::Insert)
        return;
    if (supplierName(text).isNull()) {
        errorText = tr("Fornecedor %1 não localizado. Verifique.").arg(text);
        error = true;
    }
}

void MonitoringTab::pick()
{
    if (DbeditFornecedor->isEnabled() && DbeditFornecedor->isVisible())
        DbeditFornecedor->setFocus();
    const QVariant picked = F_PesquisaGlobal5->Open(supplierSearch, 1, 2, 3, pgWordSearch, QString());
    if (picked.isNull())
        return;
    // The pick replaces what was being typed.
    DbeditFornecedor->revert();
    if (Q_Fornecedor->state() == korvo::Query::State::Browse)
        Q_Fornecedor->edit();
    Q_Fornecedor->setValue(supplierField, picked);
    showName();
}

void MonitoringTab::keyDown(int &Key)
{
    if (Key == Qt::Key_F3) {
        Key = 0;
        bFornecedor->click();
    }
}

void MonitoringTab::showName()
{
    if (!Q_Fornecedor->isActive())
        return;
    const QVariant code = Q_Fornecedor->value(supplierField);
    const QVariant name = supplierName(code);
    if (Q_Fornecedor->state() == korvo::Query::State::Browse)
        Q_Fornecedor->edit();
    // Without a parameters row nothing can hold the choice: the stored
    // (empty) value shows again, and the user is told at every choice.
    if (Q_Fornecedor->state() == korvo::Query::State::Insert && !code.isNull()) {
        Q_Fornecedor->setValue(supplierField, QVariant());
        Q_Fornecedor->setValue(nameField, QString());
        korvo::MessageBox::warning(window(), missingParametersMessage());
        return;
    }
    Q_Fornecedor->setValue(nameField, name.isNull() ? QString() : name.toString());
}

// --- the save -----------------------------------------------------------------

bool MonitoringTab::changedHere() const
{
    if (!Q_Fornecedor->isActive() || Q_Fornecedor->isEmpty()
        || Q_Fornecedor->state() == korvo::Query::State::Insert)
        return false;
    return !checkedwrite::sameValue(Q_Fornecedor->value(supplierField), Q_Fornecedor->oldValue(supplierField));
}

void MonitoringTab::save(std::exception_ptr &firstError)
{
    try {
        if (!finishEdit())
            throw korvo::SilentAbort();
        // A window that did not change the supplier never writes it: another
        // clerk's newer choice stays.
        if (!changedHere())
            return;
        if (Q_Fornecedor->state() == korvo::Query::State::Edit)
            korvo::raiseFromHandlers([this] { Q_Fornecedor->post(); });   // its after-post handler writes it
        else
            write();                // a choice the database refused before
    } catch (const korvo::SilentAbort &) {
    } catch (...) {
        if (!firstError)
            firstError = std::current_exception();
    }
}

void MonitoringTab::write()
{
    korvo::HourglassCursor hourglass;
    const QVariant mine = Q_Fornecedor->value(supplierField);
    QVariant expected = Q_Fornecedor->oldValue(supplierField);
    // The window read the first row; every row is locked, as every row is written.
    const checkedwrite::Check check{
        .sql = u"select niceplanet_fornecedor from korvo_pec.parametro_ordem_compra_gado for update wait 10"_s};
    try {
        for (;;) {
            const checkedwrite::Outcome outcome = checkedwrite::writeIfUnchanged(check, expected, [&] {
                korvo::Query update;
                update.setDatabaseName(u"Data_Base"_s);
                update.setSql({u" update korvo_pec.parametro_ordem_compra_gado "_s,
                               u"   set niceplanet_fornecedor = :niceplanet_fornecedor "_s});
                update.setParam(u"niceplanet_fornecedor"_s, mine);
                update.execSql();
            });
            if (outcome.kind == checkedwrite::Outcome::Written) {
                Q_Fornecedor->applyRowUpdate(Q_Fornecedor->row());   // the choice is now what is stored
                return;
            }
            if (outcome.kind == checkedwrite::Outcome::Gone)
                throw korvo::Error(missingParametersMessage());
            if (!settleConflict(outcome.stored))
                return;
            expected = outcome.stored;
        }
    } catch (korvo::Error &e) {
        SaveFailure::explain(e, tr("Fornecedor do monitoramento ambiental não salvo no banco de dados:"),
                             supplierText(mine));
        throw;
    }
}

bool MonitoringTab::settleConflict(const QVariant &stored)
{
    const QVariant mine = Q_Fornecedor->value(supplierField);
    const auto answer = korvo::MessageBox::show(
        window(), korvo::MessageBox::Icon::Question, window()->windowTitle(),
        tr("Outro usuário trocou o fornecedor do monitoramento ambiental depois que você o leu.\n\n"
           "Gravado agora: %1\nO seu: %2\n\nGravar o seu fornecedor no lugar do gravado? Não mantém o "
           "fornecedor gravado.")
            .arg(supplierText(stored), supplierText(mine)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        return true;
    const QVariant name = supplierName(stored);
    Q_Fornecedor->refreshRow(Q_Fornecedor->row(), {{supplierField, stored},
                                                   {nameField, name.isNull() ? QString() : name.toString()}});
    Q_Fornecedor->edit();
    return false;
}

QString MonitoringTab::supplierText(const QVariant &code) const
{
    if (code.isNull())
        return tr("nenhum");
    const QVariant name = supplierName(code);
    const QString shown = korvo::Application::textOf(code);
    return name.isNull() ? shown : u"%1 - %2"_s.arg(shown, name.toString());
}

QStringList MonitoringTab::unsaved() const
{
    if (!changedHere())
        return {};
    return {tr("Monitoramento Ambiental: fornecedor %1").arg(supplierText(Q_Fornecedor->value(supplierField)))};
}

void MonitoringTab::discardUnsaved()
{
    DbeditFornecedor->revert();
    Q_Fornecedor->cancelUpdates();
}

bool MonitoringTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DbeditFornecedor && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent *>(event)->key();
        korvo::guarded([&] { keyDown(key); });
        if (key == 0)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
