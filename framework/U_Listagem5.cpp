#include "framework/U_Listagem5.h"

#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridTableView.h"

#include <QHeaderView>

namespace {

constexpr qreal columnHeaderTop = 2;
constexpr qreal columnTextHeight = 17;

// The width a grid column was given: also while it is hidden (the header
// reports none then) and without the stretch of a last column filling the
// grid. Asked of a copy of the header's state, so the grid is left alone.
int keptWidth(korvo::GridView *grid, int column)
{
    QHeaderView *titles = grid->horizontalHeader();
    if (!titles->isSectionHidden(column) && !titles->stretchLastSection())
        return titles->sectionSize(column);
    QHeaderView copy(Qt::Horizontal);
    copy.setModel(grid->model());
    copy.restoreState(titles->saveState());
    copy.setStretchLastSection(false);
    copy.showSection(column);
    return copy.sectionSize(column);
}

} // namespace

TF_Listagem5::TF_Listagem5(QObject *parent)
    : TF_Relatorio_Default5(parent)
{
    setObjectName(QStringLiteral("F_Listagem5"));

    QRBand2->setHeight(66);
    QRLabel1->setTop(40);
    QRImage1->setHeight(61);
    QRShape2->setTop(61);
    QRShape2->setEnabled(false);

    QRBand4->setFrameTop(true);
    for (korvo::ReportPrintable *item : QRBand4->printables())
        item->setTop(4);
    QRLabel5->setLeft(393);
    QRSysData1->setLeft(451);
    ShapeRodape->setEnabled(false);

    ColumnHeaderBand1 = addBand(korvo::ReportBand::Kind::ColumnHeader);
    ColumnHeaderBand1->setObjectName(QStringLiteral("ColumnHeaderBand1"));
    ColumnHeaderBand1->setHeight(20);
    ColumnHeaderBand1->setColor(QColor(0xC0, 0xC0, 0xC0));   // silver

    DetailBand1 = addBand(korvo::ReportBand::Kind::Detail);
    DetailBand1->setObjectName(QStringLiteral("DetailBand1"));
    DetailBand1->setHeight(17);
    DetailBand1->setColor(Qt::white);
}

void TF_Listagem5::CriaRelatorio(korvo::DataGrid *Grid)
{
    korvo::Query *dataSet = Grid ? Grid->query() : nullptr;
    QList<ColunaListagem> columns;
    if (dataSet) {
        const QAbstractItemModel *model = Grid->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            columns.append({model->headerData(c, Qt::Horizontal).toString(), keptWidth(Grid, c),
                            Grid->fieldName(c), Grid->isColumnVisible(c)});
        }
    }
    CriaRelatorio(dataSet, columns, TipoGradeListagem::DataGrid);
}

void TF_Listagem5::CriaRelatorio(korvo::GridTableView *cxGridTV)
{
    CriaRelatorio(cxGridTV, cxGridTV && cxGridTV->isBanded() ? TipoGradeListagem::BandedTableView
                                                             : TipoGradeListagem::TableView);
}

void TF_Listagem5::CriaRelatorio(korvo::GridTableView *View, TipoGradeListagem Tipo)
{
    korvo::Query *dataSet = View ? View->query() : nullptr;
    QList<ColunaListagem> columns;
    if (dataSet) {
        const QList<korvo::GridColumn *> described = View->columns();
        for (const korvo::GridColumn *column : described) {
            const int at = View->modelColumn(column);
            columns.append({column->caption, at >= 0 ? keptWidth(View, at) : column->width,
                            column->fieldName(), at >= 0 && View->isColumnVisible(at)});
        }
    }
    CriaRelatorio(dataSet, columns, Tipo);
}

void TF_Listagem5::CriaRelatorio(korvo::Query *DataSet, const QList<ColunaListagem> &Colunas,
                                 TipoGradeListagem Tipo)
{
    setDataSet(DataSet);
    if (!DataSet)
        return;
    for (const ColunaListagem &column : Colunas) {
        if (column.visible || Tipo != TipoGradeListagem::BandedTableView)
            AdicionaColuna(DataSet, column, Tipo);
    }
}

Qt::Alignment TF_Listagem5::Alinhamento(QMetaType FieldType, TipoGradeListagem Tipo)
{
    const bool fromDataGrid = Tipo == TipoGradeListagem::DataGrid;
    switch (FieldType.id()) {
    case QMetaType::QString:
    case QMetaType::QDateTime:
        // The table views right-justify what the data grid puts left.
        return fromDataGrid ? Qt::AlignLeft : Qt::AlignRight;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return Qt::AlignRight;
    default:   // boolean, date, time and the rest
        return Qt::AlignLeft;
    }
}

void TF_Listagem5::AdicionaColuna(korvo::Query *DataSet, const ColunaListagem &Coluna,
                                  TipoGradeListagem Tipo)
{
    const int index = DataSet->fieldIndex(Coluna.field);
    const Qt::Alignment alignment = Alinhamento(index >= 0 ? DataSet->fieldType(index) : QMetaType(), Tipo);

    // Placed by the band after the rightmost printable already on it.
    const qreal left = ColumnHeaderBand1->nextLeft();
    auto *label = new korvo::ReportLabel(ColumnHeaderBand1, Coluna.caption);
    label->setGeometry(left, columnHeaderTop, Coluna.width, columnTextHeight);
    label->setAutoSize(false);
    label->setBold(true);
    label->setAlignment(alignment);
    label->setTransparent(true);

    auto *text = new korvo::ReportDataText(DetailBand1);
    text->setAutoSize(false);
    text->setDataSet(DataSet);
    text->setDataField(Coluna.field);
    text->setGeometry(label->left(), 0, label->width(), columnTextHeight);
    text->setAlignment(alignment);

    const qreal rightEdge = text->left() + text->width();
    if (DetailBand1->width() < rightEdge && orientation() == QPageLayout::Portrait)
        ViraPaisagem();
    if (DetailBand1->width() < rightEdge) {
        // Still too wide: the column is left out; a narrower one after it
        // may still fit where this one started.
        delete text;
        delete label;
    }
}

void TF_Listagem5::ViraPaisagem()
{
    setOrientation(QPageLayout::Landscape);
    for (korvo::ReportPrintable *item : {static_cast<korvo::ReportPrintable *>(QRLabel5),
                                         static_cast<korvo::ReportPrintable *>(QRSysData1),
                                         static_cast<korvo::ReportPrintable *>(QRLabel6),
                                         static_cast<korvo::ReportPrintable *>(QRSysData2)})
        item->setLeft(item->left() + DeslocamentoPaisagem);
}
