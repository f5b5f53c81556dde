#pragma once

#include "framework/C_EntryGrid5.h"

namespace korvo {
class DataGrid;
}

// A read-only list window over any SELECT statement: the statement is
// wrapped as a subquery under the two anchors, so a title click sorts it,
// the filter command filters it and the print command lists the grid.
// The record commands (new, change, delete) are hidden and turned off.
class TF_ListaSQL : public TF_EntryGrid5
{
    Q_OBJECT

public:
    explicit TF_ListaSQL(QWidget *parent = nullptr);

    // The statement listed; takes effect at the next show.
    void setStatement(const QString &sql);

    korvo::DataGrid *DBGrid1;
};
