#pragma once

#include <QDialog>
#include <QHash>
#include <QKeySequence>

#include <functional>

class QAction;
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

// The frame the search dialogs share: a white tool-bar strip on top with OK
// and Cancela, a read-only grid over the dialog's query, the two context
// menus and their keys, the texts in the user's language and the modal run
// through the dialog seam. A dialog describes what differs in a Frame and
// builds its panel between the strip and the grid.
//
// Each command is one QAction: the strip's OK and Cancela perform the list
// menu's OK1 and Cancela1, which Enter and Esc reach too. Shortcuts are
// looked up as the original forms did: from the focused control up through
// its parents to the window, the first context menu that has an entry for
// the key gets it (a disabled entry swallows it). So a control's own menu
// wins over the window's, and both win over the control's own key handling.
class SearchDialog : public QDialog
{
    Q_OBJECT

public:
    // What differs between the dialogs' frames.
    struct Frame
    {
        QString name;                         // the window's object name
        QString stripName;                    // the strip and its row of buttons
        QString toolBarName;
        const char *searchCaption = nullptr;  // the list menu's search entry (F3)
        QString findName;                     // the search menu's one entry (Enter)
        const char *findCaption = nullptr;
        bool listMenuOnWindow = true;         // false: Esc and F3 act in the grid only
        bool centred = false;                 // centred on the screen at its first show
    };

    explicit SearchDialog(const Frame &frame, QWidget *parent = nullptr);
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
    void OK1Click();
    void Cancela1Click();

    // The strip's buttons, performing OK1 and Cancela1.
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    // The list's context menu: the search (F3), a separator, OK (Enter) and
    // Cancela (Esc); the search panel's, with one entry on Enter.
    QMenu *PopupMenu1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;

    // The context menu of a widget (the window itself included).
    QMenu *popupMenuOf(QWidget *widget) const;

    // The modal run. A heir's opening search may confirm its single row
    // while the window is being shown: the run then ends at once with that
    // result (QDialog::exec would wait for a window already gone).
    int exec() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // The search buttons' glyph.
    static QIcon searchIcon();
    // A text of the search dialogs' catalogue ("SearchDialog") in the
    // active language.
    static QString translate(const char *source);

    // Creates the query on "Data_Base" and the grid bound to it.
    void createGrid(const QString &gridName, const QString &queryName = QStringLiteral("Query"));
    // Makes the two menus once the grid is there: the list menu on the grid
    // (and the window), the search menu on searchOn; then the strip's OK and
    // Cancela. Returns the search menu's entry.
    QAction *createMenus(QWidget *searchOn, std::function<void()> search, std::function<void()> find);
    // A command of the window without a menu item (a button's own).
    QAction *addButtonCommand(std::function<void()> handler);
    korvo::ToolBarStrip *strip() const { return m_strip; }

    // Runs search, then puts the focus in the list, also when the search
    // ended in its silent abort (several rows).
    void searchAndFocusList(const std::function<void()> &search);

    // Shows the window modally and returns the modal result.
    int runModal();

    QVBoxLayout *mainLayout() const { return m_layout; }

    // Translates the window now and on every language change; the dialog
    // calls it once, when its controls are made.
    void followLanguage();
    // The texts of the window in the active language; a heir adds its own
    // after the base's.
    virtual void retranslateUi();

private:
    QAction *addMenuItem(QMenu *menu, const QString &name, const QKeySequence &shortcut,
                         std::function<void()> handler);
    void setPopupMenu(QWidget *widget, QMenu *menu);
    void routeKey(const QKeySequence &key);

    Frame m_frame;
    QAction *m_find = nullptr;
    QVBoxLayout *m_layout = nullptr;
    korvo::WindowTranslation *m_translation = nullptr;
    korvo::ToolBarStrip *m_strip = nullptr;
    korvo::DataGrid *m_grid = nullptr;
    korvo::Query *m_query = nullptr;
    QHash<QWidget *, QMenu *> m_popups;
    int m_tag = 0;
    bool m_centred = false;
};

} // namespace korvo::search
