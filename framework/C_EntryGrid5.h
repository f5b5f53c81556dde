#pragma once

#include "framework/TitleSort.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <span>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QToolButton;
class QVBoxLayout;
class TF_FiltroGlobal2;
class TF_Listagem5;

namespace korvo {
class DataGrid;
class GridTableView;
class Query;
class QueryModel;
class ToolBarStrip;
class UpdateSql;
class WindowTranslation;
namespace framework {
class KeyPreview;
}
}

// Base of the list windows: one main query, a tool bar of record commands
// (new, change, delete, locate, filter, print, exit) repeated with their
// shortcuts in the context menu PopupMenu1, record permissions read at each
// show, re-sorting by a column title, a criteria filter and a printed
// listing of the grid on screen.
//
// Each command is one QAction shared by its button, its menu item and its
// shortcut: Novo1 (Ins), Altera1 (Alt+Enter), Exclui1 (Ctrl+Del), Filtro1
// (Ctrl+F), Imprime1 (Ctrl+P), Sair1 (Alt+F4); B_Localiza and the hidden
// B_Pesquisa_Principal have no menu item. Triggering an action runs the
// button's handler (B_NovoClick ...), so a handler an heir overrides also
// serves the menu item and the shortcut.
//
// What an heir does:
//   - puts its controls into clientLayout(), below the tool bar;
//   - gives MainTable its SQL (MainTable->setSqlText(...)), with the
//     "/* Clausula WHERE */" and "/* Clausula ORDER BY */" anchors when the
//     title sort and the filter are to work, and UPD_MainTable its
//     statements when it writes;
//   - assigns one of Grid, cxGridTV or cxGridBandTV, the grid the print
//     command lists;
//   - hides the commands it does not offer: B_Novo->hide() (the button
//     only: its menu item and shortcut stay as the button rules leave them;
//     Novo1->setVisible(false) takes the item and its shortcut away too);
//   - overrides the handlers of the commands it keeps (B_NovoClick,
//     B_AlteraClick, B_ExcluiClick, B_LocalizaClick ...);
//   - overrides FormShow and calls TF_EntryGrid5::FormShow() first, and
//     FormClose and calls TF_EntryGrid5::FormClose() last;
//   - for a data grid, connects its titleClicked to CliqueTitulo; for a
//     table view, calls CliqueTituloCxGrid with the view's query, the sort
//     column's field name and its current sort order;
//   - calls Ativa_Desativa_Botoes after it changes data or permissions
//     itself.
//
// FormShow runs on every show (not on a restore from minimised); FormClose
// on every close (done(), the close box, B_Sair); when FormClose throws,
// the window stays open. Closing hides the window; its opener frees it.
// FormDestroy runs from the destructor (the base's only: heirs destroy in
// their own destructor). Esc does not close the window. Key preview is
// off: the Enter rule acts on keys typed in the controls only once an heir
// calls setKeyPreview(true).
class TF_EntryGrid5 : public QDialog
{
    Q_OBJECT

public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);
    ~TF_EntryGrid5() override;

    // --- components --------------------------------------------------------
    QWidget *Template_Panel1;
    korvo::ToolBarStrip *Panel_ToolBar;
    QWidget *Panel_TopToolBar;
    QFrame *Bevel_Panel;
    QWidget *ToolBar1;
    QToolButton *B_Novo;
    QToolButton *B_Altera;
    QToolButton *B_Exclui;
    QToolButton *B_Localiza;
    QToolButton *B_Pesquisa_Principal;
    QToolButton *B_Filtro;
    QToolButton *B_Print;
    QToolButton *B_Sair;
    QMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Altera1;
    QAction *Exclui1;
    QAction *Filtro1;
    QAction *Imprime1;
    QAction *Sair1;
    korvo::Query *MainTable;
    korvo::QueryModel *DS_MainTable;
    korvo::UpdateSql *UPD_MainTable;
    korvo::Query *Q_Criterio_Filtro2;
    korvo::UpdateSql *Upd_Criterio;

    // --- fields ------------------------------------------------------------
    QPointer<TF_FiltroGlobal2> F_FiltroGlobal2;   // while the filter runs
    bool NO_Insert = false;
    bool NO_Update = false;   // read with the others, kept for heirs
    bool NO_Delete = false;
    QObject *Report = nullptr;
    korvo::DataGrid *Grid = nullptr;
    korvo::GridTableView *cxGridTV = nullptr;
    korvo::GridTableView *cxGridBandTV = nullptr;
    QStringList ReportFields;
    QString Log_Korvo;

    // The window's layout: the tool bar first, the heir's controls after.
    QVBoxLayout *clientLayout() const { return m_layout; }

    // --- lifecycle ---------------------------------------------------------
    virtual void FormShow();
    virtual void FormClose();
    void FormDestroy();
    // The Enter rule; returns true when the key is swallowed.
    virtual bool FormKeyPress(QKeyEvent *Key);
    bool keyPreview() const;
    void setKeyPreview(bool on);

    // The button rules, from the permissions, the buttons' visibility and
    // whether MainTable has a current record.
    void Ativa_Desativa_Botoes();

    // --- title sort ----------------------------------------------------------
    // Re-sorts the grid's query ascending by the column's field.
    void CliqueTitulo(korvo::DataGrid *grid, int Column);
    // Re-sorts a table view's query by its sort column's field, the other
    // way round from the column's current order.
    void CliqueTituloCxGrid(korvo::Query *target, const QString &fieldName,
                            korvo::framework::SortOrder current);

    // --- commands ------------------------------------------------------------
    virtual void B_NovoClick();
    virtual void B_AlteraClick();
    virtual void B_ExcluiClick();
    virtual void B_LocalizaClick();
    virtual void B_Pesquisa_PrincipalClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    // Each menu item performs its button's click.
    void Novo1Click();
    void Altera1Click();
    void Exclui1Click();
    void Filtro1Click();
    void Imprime1Click();
    void Sair1Click();

    void MainTableAfterOpen();
    void MainTableAfterPost();
    void MainTableAfterDelete();

    // The print command's listing of the first assigned of Grid, cxGridTV
    // and cxGridBandTV, titled IDS_0 + the window's caption and owned by the
    // application object; null when none is assigned.
    std::unique_ptr<TF_Listagem5> CriaListagem();

    // Replaces the rows of Destino by copies of the rows of Origem, column
    // by column position; Origem is left at its end.
    static void CopiaCriterios(korvo::Query &Destino, korvo::Query &Origem);

    // The listing title's prefix, translated.
    static QString IDS_0();

public Q_SLOTS:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The tool bar's commands described once: built and translated from it.
    struct Command;
    static std::span<const Command> commandTable();
    void createToolBar();
    void createCommands();
    void createMainTable();
    void bindMainTable();
    void readPermissions();
    void resort(korvo::Query &target, const QString &fieldName, const QString &direction);
    void retranslateUi();

    QVBoxLayout *m_layout = nullptr;
    QAction *m_localiza = nullptr;
    QAction *m_pesquisa = nullptr;
    korvo::framework::KeyPreview *m_keyPreview = nullptr;
    korvo::WindowTranslation *m_translation = nullptr;
};
