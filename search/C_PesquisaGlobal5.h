#pragma once

#include "search/WordSearchDialog.h"

#include <QVariant>

class QAction;
class QToolButton;

namespace korvo {
class DataGrid;
class Query;
}

// Style of a search dialog: the bare list, or the list with the search panel.
enum pgStyle : quint8 { pgSingle = 0, pgWordSearch = 1 };

// The global search dialog: a modal pick list over any SELECT statement.
// One shared instance (F_PesquisaGlobal5) serves every call, so the search
// text, the case mode and the window size carry over from call to call.
class TF_PesquisaGlobal5 : public korvo::search::WordSearchDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Lists every row of SQL and returns field ResultField (1-based, over all
    // fields) of the row the user confirms, or Null on cancel or an empty
    // list. DefaultField and DefaultOperator preselect the column and the
    // comparison (1-based); OrderField names a result column for the first
    // sort.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField = {});

    // Handlers; a handler that another one "clicks" is called directly, so
    // it runs even while its button is disabled.
    void FormShow();
    void Word_SearchChange();
    void Word_SearchKeyDown(int key);
    void B_LocalizaClick();
    void DBGrid1TitleClick(int column);
    void QueryAfterOpen();
    void Pesquisar1Click();
    void Localizar1Click();

    QWidget *Panel_ToolBar = nullptr;
    QWidget *ToolBar2 = nullptr;
    // The strip's search: waits for a text, where F3 (Pesquisar1) searches
    // whatever the box holds.
    QToolButton *B_Localiza = nullptr;
    korvo::DataGrid *DBGrid1 = nullptr;
    korvo::Query *Query = nullptr;
    QAction *Localizar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void retranslateUi() override;

private:
    void connectEvents();

    QAction *m_localiza = nullptr;   // B_Localiza's command
};

extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
