#include "framework/SqlListWindow.h"

#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "search/SearchSql.h"

#include <QAction>
#include <QToolButton>
#include <QVBoxLayout>

TF_ListaSQL::TF_ListaSQL(QWidget *parent)
    : TF_EntryGrid5(parent)
{
    setObjectName(QStringLiteral("F_ListaSQL"));
    resize(800, 500);

    DBGrid1 = new korvo::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setQuery(MainTable);
    DBGrid1->setPopupMenu(PopupMenu1);
    clientLayout()->addWidget(DBGrid1, 1);
    Grid = DBGrid1;
    korvo::connectGuarded(DBGrid1, &korvo::DataGrid::titleClicked, this,
                          [this](int column) { CliqueTitulo(DBGrid1, column); });

    // Nothing to edit: the record commands go, buttons and shortcuts.
    for (const auto &[button, item] : {std::pair{B_Novo, Novo1}, {B_Altera, Altera1}, {B_Exclui, Exclui1}}) {
        button->hide();
        item->setVisible(false);   // an invisible action takes no shortcut
    }
}

void TF_ListaSQL::setStatement(const QString &sql)
{
    MainTable->setSql(korvo::search::wrappedStatement(sql));
}
