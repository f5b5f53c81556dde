#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "data/U_FuncoesBanco.h"
#include "framework/RelatorioInconsistencias.h"
#include "platform/app/Application.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/i18n/ClerkLocale.h"
#include "platform/i18n/WindowTranslation.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/Command.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/GridTableView.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QLocale>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QAction *printCommand(TF_ProcessarContabilizacaoInconsistencia *window)
{
    return korvo::addCommand(window, {.name = QStringLiteral("Imprime1"), .text = QStringLiteral("&Imprime")},
                             [window] { window->B_ImprimeClick(); });
}

korvo::Query *inconsistencyQuery(QObject *owner)
{
    auto *query = new korvo::Query(owner);
    query->setObjectName(QStringLiteral("Q_Inconsistencia"));
    query->setSqlText(TF_ProcessarContabilizacaoInconsistencia::listSql());
    return query;
}

// The grid's columns: field, caption (translated), width (0: the rest).
struct ColumnEntry
{
    const char *field;
    const char *caption;
    int width;
};

constexpr ColumnEntry gridColumnTable[] = {
    {"CODIGO_EMPRESA", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Empresa"), 76},
    {"DATA", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Data"), 74},
    {"CHAVE", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Chave"), 69},
    {"ESPECIE", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Espécie"), 126},
    {"DOCUMENTO", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Documento"), 146},
    {"DESCRICAO", QT_TRANSLATE_NOOP("TF_ProcessarContabilizacaoInconsistencia", "Descrição"), 0},
};

QString columnName(const ColumnEntry &column)
{
    return QStringLiteral("cxGrid1DBTableView1") + QLatin1StringView(column.field);
}

QString shortDate(const QDateTime &moment)
{
    return korvo::Application::textOf(moment.date());
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : TF_Single_Form5(parent),
      Imprime1(printCommand(this)),
      ToolButton1(Panel_ToolBar->addDivider(QStringLiteral("ToolButton1"), 8)),
      B_Imprime(Panel_ToolBar->addButton(QStringLiteral("B_Imprime"), Imprime1,
                                         korvo::standardIcon(QStyle::SP_FileDialogDetailedView),
                                         QStringLiteral("Imprimir o relatório"))),
      Q_Inconsistencia(inconsistencyQuery(this)),
      cxGrid1(new QWidget(this)),
      cxGrid1DBTableView1(new korvo::GridTableView(cxGrid1)),
      Relatorio(new RelatorioInconsistencias(Q_Inconsistencia, this))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    createGrid();
    connect(Q_Inconsistencia, &korvo::Query::opened, this, [this] { updateFooter(); });
    connect(Q_Inconsistencia, &korvo::Query::closed, this, [this] { updateFooter(); });
    Relatorio->beforePrint = [this](korvo::Report &, bool &) { RelatorioBeforePrint(); };

    m_translation = new korvo::WindowTranslation(this, [this] { retranslateUi(); });
    m_translation->setObjectName(QStringLiteral("siLang_F_ProcessarContabilizacaoInconsistencia"));

    Q_Inconsistencia->open();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    // The server is asked once for each half of the line.
    sPeriodoContabil = shortDate(DataHoraServidor()) + tr(" a ") + shortDate(DataHoraServidor());
}

void TF_ProcessarContabilizacaoInconsistencia::createGrid()
{
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    (new QObject(cxGrid1))->setObjectName(QStringLiteral("cxGrid1Level1"));
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    auto *layout = new QVBoxLayout(cxGrid1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1DBTableView1);
    clientLayout()->addWidget(cxGrid1, 1);

    for (const ColumnEntry &entry : gridColumnTable) {
        korvo::GridColumn *column = cxGrid1DBTableView1->addColumn(
            columnName(entry), QString::fromLatin1(entry.field), QString::fromUtf8(entry.caption));
        // The described widths stay; the description takes the rest.
        column->fixedWidth = entry.width > 0;
        if (column->fixedWidth)
            column->width = entry.width;
    }
    cxGrid1DBTableView1->setFooterKept(true);
    cxGrid1DBTableView1->setQuery(Q_Inconsistencia);
    cxGrid1DBTableView1->queryModel()->setObjectName(QStringLiteral("DS_Inconsistencia"));
}

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    setWindowTitle(tr("Inconsistências Contábeis"));
    Imprime1->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
    B_Imprime->setStatusTip(B_Imprime->toolTip());
    for (const ColumnEntry &entry : gridColumnTable)
        cxGrid1DBTableView1->column(columnName(entry))->caption = tr(entry.caption);
    cxGrid1DBTableView1->updateColumns();
    updateFooter();   // the count as the new language writes it
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

QString TF_ProcessarContabilizacaoInconsistencia::listSql()
{
    return QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao\n"
                          "from korvo_fis.inconsistencia_contabilizacao i\n"
                          "order by i.data, i.especie");
}

QString TF_ProcessarContabilizacaoInconsistencia::footerText(qlonglong count, const QLocale &locale)
{
    return QStringLiteral("Total:") + locale.toString(count);
}

void TF_ProcessarContabilizacaoInconsistencia::updateFooter()
{
    korvo::GridFooter *footer = cxGrid1DBTableView1->footer();
    const int column = cxGrid1DBTableView1->fieldColumn(QStringLiteral("CODIGO_EMPRESA"));
    if (!Q_Inconsistencia->isActive() || column < 0) {
        footer->setText(0, QString());
        return;
    }
    // Count of CODIGO_EMPRESA: the rows where it is not null.
    qlonglong count = 0;
    const int rows = Q_Inconsistencia->recordCount();
    for (int row = 0; row < rows; ++row)
        count += Q_Inconsistencia->rowValue(row, column).isNull() ? 0 : 1;
    footer->setText(column, footerText(count, korvo::clerkLocale()));
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio->pplbEmpresa->setCaption(sEmpresaContabil);
    Relatorio->pplbPeriodo->setCaption(sPeriodoContabil);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    Relatorio->print(this);
}
