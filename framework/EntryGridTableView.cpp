// The print command's glue with the table view: the listing's columns as
// the view shows them. Kept apart so the list base window needs nothing of
// the view but its name.

#include "framework/C_EntryGrid5.h"
#include "framework/U_Listagem5.h"

#if __has_include("platform/ui/GridTableView.h")
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridTableView.h"

void TF_EntryGrid5::listTableView(TF_Listagem5 &report, korvo::GridTableView *view, TipoGradeListagem kind)
{
    QList<ColunaListagem> columns;
    const QList<korvo::GridColumn *> viewColumns = view->columns();
    for (const korvo::GridColumn *column : viewColumns) {
        const int modelColumn = view->modelColumn(column);
        ColunaListagem entry;
        entry.caption = column->caption;
        entry.width = modelColumn >= 0 && !view->isColumnHidden(modelColumn) ? view->columnWidth(modelColumn)
                                                                              : column->width;
        entry.field = column->fieldName();
        entry.visible = modelColumn >= 0 && !view->isColumnHidden(modelColumn);
        columns << entry;
    }
    report.CriaRelatorio(view->query(), columns, kind);
}
#else
// Without the table view no heir can assign cxGridTV or cxGridBandTV.
void TF_EntryGrid5::listTableView(TF_Listagem5 &, korvo::GridTableView *, TipoGradeListagem)
{
}
#endif
