#pragma once

#include <QDialog>
#include <QHash>
#include <QKeySequence>

#include <functional>

class QMenu;
class QToolButton;
class QVBoxLayout;

namespace korvo {
class DataGrid;
class Query;
class ToolBarStrip;
class WindowTranslation;
}

namespace korvo::search {

// What the search dialogs share: a white tool-bar strip on top, a read-only
// grid over the dialog's query, context menus whose shortcuts work anywhere
// in the window, and the modal run through the dialog seam.
//
// Shortcuts are looked up as the original forms did: from the focused
// control up through its parents to the window, the first context menu that
// has an entry for the key gets it (a disabled entry swallows it). So a
// control's own menu wins over the window's, and both win over the
// control's own key handling.
class SearchDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SearchDialog(QWidget *parent = nullptr);
    ~SearchDialog() override;

    // The window's tag (the original components' spare integer).
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    korvo::DataGrid *grid() const { return m_grid; }
    korvo::Query *query() const { return m_query; }

    // Handlers every dialog shares: the buttons end the modal run, and the
    // grid's double-click and the list menu's entries stand for the buttons.
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1DblClick();

    // The strip's first two buttons, every dialog's (createToolBarStrip).
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    void OK1Click();
    void Cancela1Click();

    // The context menu of a widget (the window itself included).
    QMenu *popupMenuOf(QWidget *widget) const;

    // The modal run. A heir's opening search may confirm its single row
    // while the window is being shown: the run then ends at once with that
    // result (QDialog::exec would wait for a window already gone).
    int exec() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Builds the window's strip under the given names: a white panel
    // holding a flat button row that starts with B_OK and B_Cancela.
    korvo::ToolBarStrip *createToolBarStrip(const QString &panelName, const QString &toolBarName);
    // A flat button at the end of the strip's row that runs handler when
    // clicked.
    QToolButton *addSpeedButton(const QString &name, const QString &text, const QIcon &icon,
                                std::function<void()> handler, const QString &hint = {});
    // The search buttons' glyph.
    static QIcon searchIcon();

    // Creates the query on "Data_Base" and the grid bound to it.
    void createGrid(const QString &gridName, const QString &queryName = QStringLiteral("Query"));

    QMenu *createPopupMenu(const QString &name);
    QAction *addMenuItem(QMenu *menu, const QString &name, const QString &text,
                         const QKeySequence &shortcut, std::function<void()> handler);
    void setPopupMenu(QWidget *widget, QMenu *menu);

    // The list's context menu, the same in every dialog: the search (F3), a
    // separator, "OK" (Enter) and "Cancela" (Esc).
    struct ListMenu
    {
        QMenu *menu;
        QAction *search;
        QAction *ok;
        QAction *cancel;
    };
    ListMenu createListMenu(const QString &searchText, std::function<void()> search,
                            std::function<void()> ok, std::function<void()> cancel);

    // Shows the window modally and returns the modal result.
    int runModal();

    QVBoxLayout *mainLayout() const { return m_layout; }

    // Sets a text property (text, toolTip, windowTitle...) of object to
    // the Portuguese source translated into the active language, now and
    // on every language change. The strip's buttons and the menu items
    // made above are translated so already.
    void translated(QObject *object, const char *property, const QString &source);

    void keyPressEvent(QKeyEvent *event) override;

private:
    void routeKey(const QKeySequence &key);

    QVBoxLayout *m_layout = nullptr;
    korvo::WindowTranslation *m_translation = nullptr;
    korvo::ToolBarStrip *m_strip = nullptr;
    korvo::DataGrid *m_grid = nullptr;
    korvo::Query *m_query = nullptr;
    QHash<QWidget *, QMenu *> m_popups;
    int m_tag = 0;
};

} // namespace korvo::search
