#pragma once

#include "search/C_PesquisaGlobal5.h"
#include "search/WordSearchDialog.h"

#include <QStringList>
#include <QVariant>

#include <optional>

class QCheckBox;
class QToolButton;

namespace korvo {
class CheckColumnDelegate;
class UpdateSql;
}

// What a caller sets before each call of the multi-select dialog; back to
// these defaults after every call.
struct TParametrosPesquisa
{
    QString Sql;
    QVariant ResultField = 1;      // multi-selection: the field collected, 0-based over all fields
    QVariant DefaultField = 2;     // preselected search column (1-based, without SEL and the flag)
    QVariant DefaultOperator = 3;  // preselected comparison (1-based): "Contendo"
    QString nomeCampoAtivo;        // the active-flag column, upper case; empty: none
    pgStyle Style = pgWordSearch;  // not read: the search panel always shows
    bool utilizaMultiplasSelecao = false;
};

// The search dialog that returns a list: the user ticks rows in a check
// column (multi-selection) or confirms one row, and may filter on an
// active/inactive flag column. One shared instance (F_PesquisaGlobal5Report)
// serves every call; the ticks are edits of the cached result, never
// written to the database.
class TF_PesquisaGlobal5Report : public korvo::search::WordSearchDialog
{
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // Lists parametrosPesquisa.Sql and returns, on OK: in multi-selection
    // the ResultField text of every ticked row (or every field of the only
    // row); otherwise every field of the current row. Nothing when the user
    // did not confirm. Any error inside ends quietly with nothing (or the
    // list as far as it was filled) and the parameters reset.
    std::optional<QStringList> Open();

    // Handlers.
    void FormShow();
    void B_LocalizaClick();
    void chkAtivosClick();
    void chkInativosClick();
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void Pesquisar1Click();
    void Localizar1Click();

    // The message when the flag filter has neither box ticked.
    static QString noSituationMessage();

    QWidget *Panel_ToolBar = nullptr;
    QToolButton *B_Localiza = nullptr;
    QWidget *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QWidget *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    korvo::DataGrid *cxGrid1DBTableView1 = nullptr;
    korvo::Query *Query = nullptr;
    korvo::UpdateSql *UPD_Query = nullptr;
    QAction *Localizar1 = nullptr;

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void retranslateUi() override;

private:
    void createFlagFilter();
    void createList();
    void createMarkButtons();
    void MontaConsulta(bool open = true);
    void LimpaParametros();
    void hideFlagColumn();
    void keepCheckColumnNarrow();
    // Sets SEL of every row, in the view's order, to what mark gives for
    // its present value; the current row stays.
    void markEveryRow(const std::function<int(bool ticked)> &mark);
    void setTick(int row, bool ticked);
    bool rowTicked(int row) const;
    bool multi() const { return parametrosPesquisa.utilizaMultiplasSelecao; }
    // The result of a confirmed call, appended entry by entry.
    void fillResult(QStringList &list);

    korvo::CheckColumnDelegate *m_check = nullptr;
    int m_flagColumn = -1;
    bool m_checkColumn = false;   // SEL is the first field: column 0 is the check column
};

extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;
