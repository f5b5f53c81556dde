// The print command's glue with the table view, kept apart so the list
// base window needs nothing of the view but its name.

#include "framework/C_EntryGrid5.h"
#include "framework/U_Listagem5.h"

void TF_EntryGrid5::listTableView(TF_Listagem5 &report, korvo::GridTableView *view, TipoGradeListagem kind)
{
    report.CriaRelatorio(view, kind);
}
