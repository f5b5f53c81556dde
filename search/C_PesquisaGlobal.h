#pragma once

#include "search/SearchDialog.h"

#include <QVariant>
#include <QVariantList>

#include <exception>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace korvo {
class DataGrid;
class Query;
}

// The oldest search dialog. The caller writes the statement into Query
// itself; with WordSearch on it carries a string parameter :WordSearch that
// the dialog fills with an upper-cased LIKE pattern (a bound value, never
// statement text).
class TF_PesquisaGlobal : public korvo::search::SearchDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // Field ResultField (1-based) of the confirmed row, or Null. On OK every
    // field of the row is kept for GetResults.
    QVariant Open();
    // Field index (1-based) of the last confirmed row.
    QVariant GetResults(int index) const;

    void FormShow();
    void B_PesquisaClick();
    void DBGrid1TitleClick(int column);
    void Pesquisar1Click();
    void Pesquisar2Click();

    int ResultField = 1;
    bool WordSearch = false;

    QWidget *ToolBar1 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QRadioButton *RadioButton1 = nullptr;
    QRadioButton *RadioButton2 = nullptr;
    QRadioButton *RadioButton3 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QToolButton *B_Pesquisa = nullptr;
    korvo::DataGrid *DBGrid1 = nullptr;
    korvo::Query *Query = nullptr;
    QAction *Pesquisar2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void retranslateUi() override;

private:
    void createSearchPanel();
    void connectGrid();
    void setSearchParameter();

    QVariantList Results;
    // A failing opening search ends the modal run; Open then rethrows it.
    std::exception_ptr m_showFailure;
};

// Re-sorts the grid's query by the clicked column, rewriting the
// statement's own where and order by clauses: ascending first, then
// alternating on the same column. Does nothing on a grid without a query.
void OrdenaGridPorTitulo(korvo::DataGrid *grid, int column);

extern TF_PesquisaGlobal *F_PesquisaGlobal;
