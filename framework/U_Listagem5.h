#pragma once

#include "framework/U_Relatorio_Default5.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace korvo {
class DataGrid;
class GridTableView;
class Query;
} // namespace korvo

// One column of the grid a listing is built from, as the grid shows it.
struct ColunaListagem
{
    QString caption;
    int width = 0;      // report units (the grid's pixels)
    QString field;      // the data set's field name
    bool visible = true;
};

// The kind of grid a listing comes from: it decides which columns are
// taken and how text and date-time columns are justified.
enum class TipoGradeListagem {
    DataGrid,        // every column, hidden ones included
    TableView,       // every column, hidden ones included
    BandedTableView  // the visible columns only
};

// A listing built at run time from a grid on screen: one column per grid
// column with its caption and width, the page turned to landscape once when
// the columns do not fit across a portrait page.
//
//   TF_Listagem5 report;
//   report.CriaRelatorio(grid);
//   report.QRLabel1->setCaption(prefix + windowCaption);
//   report.preview();
class TF_Listagem5 : public TF_Relatorio_Default5
{
    Q_OBJECT

public:
    explicit TF_Listagem5(QObject *parent = nullptr);

    korvo::ReportBand *ColumnHeaderBand1 = nullptr;
    korvo::ReportBand *DetailBand1 = nullptr;

    // From a data grid: its query, every column with its title and width.
    void CriaRelatorio(korvo::DataGrid *Grid);
    // From a grid table view: its query and described columns; a banded
    // view lists only its visible columns. The kind is the view's own, or
    // the one given.
    void CriaRelatorio(korvo::GridTableView *cxGridTV);
    void CriaRelatorio(korvo::GridTableView *View, TipoGradeListagem Tipo);
    // From any grid: its data set, its columns in order and its kind. A
    // null data set builds no columns. Adapters of other grid views call
    // this with their columns.
    void CriaRelatorio(korvo::Query *DataSet, const QList<ColunaListagem> &Colunas,
                       TipoGradeListagem Tipo);

    // Justification of a column's caption and values by field type and grid
    // kind.
    static Qt::Alignment Alinhamento(QMetaType FieldType, TipoGradeListagem Tipo);

    // How far the footer's date and page items move when the page turns.
    static constexpr qreal DeslocamentoPaisagem = 328;

private:
    void AdicionaColuna(korvo::Query *DataSet, const ColunaListagem &Coluna, TipoGradeListagem Tipo);
    void ViraPaisagem();
};
