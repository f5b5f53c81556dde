#include "framework/U_ProcessarContabilizacaoInconsistencia.h"

#include "data/U_FuncoesBanco.h"
#include "framework/RelatorioInconsistencias.h"
#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/report/ReportPrintable.h"
#include "platform/ui/CaptionedColumns.h"
#include "platform/ui/GridFooter.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QHeaderView>
#include <QLocale>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QAction *printCommand(QWidget *window)
{
    auto *action = new QAction(QStringLiteral("&Imprime"), window);
    action->setObjectName(QStringLiteral("Imprime1"));
    return action;
}

korvo::Query *inconsistencyQuery(QObject *owner)
{
    auto *query = new korvo::Query(owner);
    query->setObjectName(QStringLiteral("Q_Inconsistencia"));
    query->setDatabaseName(QStringLiteral("Data_Base"));
    query->setSqlText(TF_ProcessarContabilizacaoInconsistencia::listSql());
    return query;
}

QList<korvo::CaptionedColumn> gridColumns()
{
    const QString view = QStringLiteral("cxGrid1DBTableView1");
    const auto column = [&view](const char *field, const QString &caption, int width) {
        const QString name = QString::fromLatin1(field);
        return korvo::CaptionedColumn{view + name, name, caption, width};
    };
    return {column("CODIGO_EMPRESA", QStringLiteral("Empresa"), 76),
            column("DATA", QStringLiteral("Data"), 74),
            column("CHAVE", QStringLiteral("Chave"), 69),
            column("ESPECIE", QStringLiteral("Espécie"), 126),
            column("DOCUMENTO", QStringLiteral("Documento"), 146),
            column("DESCRICAO", QStringLiteral("Descrição"), 0)};
}

QString shortDate(const QDateTime &moment)
{
    const korvo::Application *app = korvo::Application::instance();
    return app ? app->formatDate(moment.date()) : moment.date().toString(QStringLiteral("dd/MM/yyyy"));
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
      cxGrid1(new QTableView(this)),
      cxGrid1DBTableView1(new korvo::CaptionedColumns(gridColumns(), this)),
      cxGrid1Footer(new korvo::GridFooter(cxGrid1, this)),
      Relatorio(new RelatorioInconsistencias(Q_Inconsistencia, this))
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560);
    connect(Imprime1, &QAction::triggered, this, [this] { korvo::guarded([this] { B_ImprimeClick(); }); });

    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1Footer->setObjectName(QStringLiteral("cxGrid1Footer"));
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setAlternatingRowColors(true);
    cxGrid1->verticalHeader()->setDefaultSectionSize(cxGrid1->fontMetrics().height() + 6);
    auto *model = new korvo::QueryModel(Q_Inconsistencia, cxGrid1DBTableView1);
    model->setObjectName(QStringLiteral("DS_Inconsistencia"));
    cxGrid1DBTableView1->setSourceModel(model);
    cxGrid1DBTableView1->apply(cxGrid1);
    clientLayout()->addWidget(cxGrid1, 1);
    clientLayout()->addWidget(cxGrid1Footer);
    connect(Q_Inconsistencia, &korvo::Query::opened, this, [this] { updateFooter(); });
    connect(Q_Inconsistencia, &korvo::Query::closed, this, [this] { updateFooter(); });
    Relatorio->beforePrint = [this](korvo::Report &, bool &) { RelatorioBeforePrint(); };

    Q_Inconsistencia->open();
    sEmpresaContabil = NomeEmpresa(EmpresaAtual().toDouble());
    // The server is asked once for each half of the line.
    sPeriodoContabil = shortDate(DataHoraServidor()) + QStringLiteral(" a ") + shortDate(DataHoraServidor());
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
    const int column = cxGrid1DBTableView1->sourceColumn(QStringLiteral("CODIGO_EMPRESA"));
    if (!Q_Inconsistencia->isActive() || column < 0) {
        cxGrid1Footer->setText(0, QString());
        return;
    }
    // Count of CODIGO_EMPRESA: the rows where it is not null.
    qlonglong count = 0;
    const int rows = Q_Inconsistencia->recordCount();
    for (int row = 0; row < rows; ++row)
        count += Q_Inconsistencia->rowValue(row, column).isNull() ? 0 : 1;
    cxGrid1Footer->setText(column, footerText(count, locale()));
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
