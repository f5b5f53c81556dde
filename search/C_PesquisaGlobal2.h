#pragma once

#include "search/WordSearchDialog.h"

#include <QVariant>

class QAction;
class QToolButton;

namespace korvo {
class DataGrid;
class Query;
}

// The earlier search dialog: the global search dialog without the initial
// sort, the ROWID handling and the row count (a search never confirms by
// itself), with its comparison list starting at "Contendo".
class TF_PesquisaGlobal2 : public korvo::search::WordSearchDialog
{
    Q_OBJECT

public:
    // This dialog's own style type, with the same members and values.
    enum pgStyle : quint8 { pgSingle = 0, pgWordSearch = 1 };

    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);

    void setVisible(bool visible) override;

    void FormShow();
    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);
    void DBGrid1KeyDown(int key);
    void Word_SearchKeyDown(int key);
    void Pesquisar1Click();
    void Localizar1Click();

    QWidget *Panel_ToolBar = nullptr;
    QWidget *ToolBar2 = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    korvo::DataGrid *DBGrid1 = nullptr;
    korvo::Query *Query = nullptr;
    QAction *Localizar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectEvents();
};

extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
