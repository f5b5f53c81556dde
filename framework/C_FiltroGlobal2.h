#pragma once

#include "framework/CriteriaStatement.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariantList>

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace korvo {
class Query;
class UpdateSql;
class WindowTranslation;
namespace filter {
class CriteriaRowsEditor;
}
} // namespace korvo

// The criteria filter dialog behind a list window's filter command.
//
// The user writes criteria rows (connector, field, operator, one or two
// values); on OK they become the WHERE part of the list's main query, which
// is proved valid by a trial open and reopened with its parameters and its
// sort. The caller fills Q_Criterio before Filtro() and, when OK is true
// afterwards, copies the rows back.
class TF_FiltroGlobal2 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // Shows the dialog modally over MTable and, on OK, rewrites and reopens
    // it. Criteria the statement cannot take show "Erro no Critério de
    // Seleção!" and leave MTable as it was; a bad date shows its message and
    // ends in korvo::SilentAbort. A failure of the final open propagates,
    // MTable then holding the new statement, closed.
    void Filtro(korvo::Query &MTable);

    // True after the main query was rebuilt and reopened.
    bool OK = false;

    // The criteria table (CONECTOR, CAMPO, OPERADOR, VALOR1, VALOR2): cached
    // updates through Upd_Criterio, whose statements are comments only, so
    // nothing is ever written to the database.
    korvo::Query *Q_Criterio = nullptr;
    korvo::UpdateSql *Upd_Criterio = nullptr;
    korvo::Query *QryTeste = nullptr;

    QWidget *Panel_ToolBar = nullptr;
    QWidget *Panel_TopToolBar = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QWidget *ToolBar1 = nullptr;
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QFrame *Panel1 = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QWidget *DBNavigator1 = nullptr;
    QToolButton *DBNavigator1Insert = nullptr;
    QToolButton *DBNavigator1Delete = nullptr;
    korvo::filter::CriteriaRowsEditor *DBCtrlGrid1 = nullptr;

    // Event handlers.
    void B_OK1Click();
    void B_Cancela1Click();
    void Q_CriterioAfterInsert();
    void DBComboBox2Change();
    void DBEdit1Click();
    void DBEdit2Click();

    // The criteria table's statement: no rows, five blank-padded columns.
    static QString criteriaSql();
    // A criteria table named name, owned by owner, with its cached updates
    // through *update (comments only); the base window keeps one too.
    static korvo::Query *createCriteriaTable(QObject *owner, const QString &name, korvo::UpdateSql **update);

private:
    void createToolBar();
    void createCriteriaPanel();
    void retranslateUi();
    QList<korvo::filter::Criterion> criteria() const;
    bool TestaCriterio(korvo::Query &query);

    QVariantList ParametersValues;
    QString CampoDefault;
    korvo::WindowTranslation *m_translation = nullptr;
    QAction *m_ok = nullptr;       // the commands of B_OK and B_Cancela
    QAction *m_cancel = nullptr;
    QHBoxLayout *m_titles = nullptr;   // the column titles over the rows
    int m_titlesInset = 0;
};
