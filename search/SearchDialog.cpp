#include "search/SearchDialog.h"

#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/i18n/WindowTranslation.h"
#include "platform/ui/Command.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvo::search {

SearchDialog::SearchDialog(QWidget *parent)
    : QDialog(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_translation = new korvo::WindowTranslation(this, {});

    // One window-wide action per key the context menus use; each looks the
    // key up from the focused control outwards.
    const QList<QPair<QKeySequence, QKeySequence>> keys{
        {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Return)},
        {QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)},
        {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Escape)},
        {QKeySequence(Qt::Key_F3), QKeySequence(Qt::Key_F3)},
    };
    for (const auto &[pressed, meaning] : keys)
        korvo::addCommand(this, {.shortcuts = {pressed}}, [this, key = meaning] { routeKey(key); });

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QMenu *menu = m_popups.value(this))
            menu->exec(mapToGlobal(pos));
    });
}

SearchDialog::~SearchDialog() = default;

int SearchDialog::exec()
{
    const bool wasShowModal = testAttribute(Qt::WA_ShowModal);
    setAttribute(Qt::WA_ShowModal, true);
    setResult(0);
    show();
    const int result = isVisible() ? QDialog::exec() : this->result();
    setAttribute(Qt::WA_ShowModal, wasShowModal);
    return result;
}

void SearchDialog::showEvent(QShowEvent *event)
{
    // Installing again only moves the filter to the front: no duplicates.
    const auto lists = findChildren<QComboBox *>();
    for (QComboBox *list : lists)
        list->view()->installEventFilter(this);
    QDialog::showEvent(event);
}

bool SearchDialog::eventFilter(QObject *watched, QEvent *event)
{
    // While a drop-down list is open, Enter and Esc are the list's (pick the
    // item, close the list), not the window's shortcuts.
    // Accepting the override keeps the window's shortcut away; the list
    // itself still gets the key.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *view = qobject_cast<QAbstractItemView *>(watched);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (view && view->window()->windowType() == Qt::Popup
            && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape))
            event->accept();
    }
    return QDialog::eventFilter(watched, event);
}

QMenu *SearchDialog::popupMenuOf(QWidget *widget) const
{
    return m_popups.value(widget);
}

korvo::ToolBarStrip *SearchDialog::createToolBarStrip(const QString &panelName, const QString &toolBarName)
{
    // The search dialogs' strip: no gap above the row, the rule below the
    // white panel, the captions beside their glyphs.
    m_strip = new korvo::ToolBarStrip({.name = panelName,
                                       .toolBarName = toolBarName,
                                       .ruleName = {},
                                       .topGap = 0,
                                       .margins = QMargins(2, 2, 2, 2),
                                       .spacing = 2,
                                       .ruleOnStrip = false,
                                       .buttons = {}},
                                      this);
    m_strip->addTo(m_layout);
    B_OK = addSpeedButton(QStringLiteral("B_OK"), QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "&OK")),
                                     korvo::standardIcon(QStyle::SP_DialogOkButton), [this] { B_OKClick(); });
    B_Cancela = addSpeedButton(QStringLiteral("B_Cancela"),
                                         QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "&Cancela")),
                                         korvo::standardIcon(QStyle::SP_DialogCancelButton), [this] { B_CancelaClick(); });
    return m_strip;
}

QToolButton *SearchDialog::addSpeedButton(const QString &name, const QString &text, const QIcon &icon,
                                          std::function<void()> handler, const QString &hint)
{
    QToolButton *button = m_strip->addButton(name, icon);
    translated(button, "text", text);
    if (!hint.isEmpty())
        translated(button, "toolTip", hint);
    korvo::connectGuarded(button, &QToolButton::clicked, this, std::move(handler));
    return button;
}

QIcon SearchDialog::searchIcon()
{
    return QIcon::fromTheme(QStringLiteral("edit-find"), korvo::standardIcon(QStyle::SP_FileDialogContentsView));
}

void SearchDialog::createGrid(const QString &gridName, const QString &queryName)
{
    m_query = new korvo::Query(this);
    m_query->setObjectName(queryName);
    m_query->setDatabaseName(QStringLiteral("Data_Base"));

    m_grid = new korvo::DataGrid(this);
    m_grid->setObjectName(gridName);
    m_grid->setQuery(m_query);
    m_grid->queryModel()->setObjectName(QStringLiteral("DataSource1"));
    m_layout->addWidget(m_grid, 1);
}

QMenu *SearchDialog::createPopupMenu(const QString &name)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(name);
    return menu;
}

QAction *SearchDialog::addMenuItem(QMenu *menu, const QString &name, const QString &text,
                                   const QKeySequence &shortcut, std::function<void()> handler)
{
    // The window routes the keys (routeKey): on the menu alone they would
    // only act while it is open.
    QAction *action = korvo::addCommand(menu, {.name = name, .shortcuts = {shortcut}, .context = Qt::WidgetShortcut},
                                        std::move(handler));
    translated(action, "text", text);
    return action;
}

void SearchDialog::translated(QObject *object, const char *property, const QString &source)
{
    m_translation->track(object, property, "SearchDialog", source);
}

void SearchDialog::B_OKClick()
{
    done(QDialog::Accepted);
}

void SearchDialog::B_CancelaClick()
{
    done(QDialog::Rejected);
}

void SearchDialog::DBGrid1DblClick()
{
    B_OKClick();
}

void SearchDialog::OK1Click()
{
    B_OKClick();
}

void SearchDialog::Cancela1Click()
{
    B_CancelaClick();
}

SearchDialog::ListMenu SearchDialog::createListMenu(const QString &searchText,
                                                    std::function<void()> search,
                                                    std::function<void()> ok,
                                                    std::function<void()> cancel)
{
    ListMenu list{};
    list.menu = createPopupMenu(QStringLiteral("PopupMenu1"));
    list.search = addMenuItem(list.menu, QStringLiteral("Pesquisar1"), searchText,
                              QKeySequence(Qt::Key_F3), std::move(search));
    list.menu->addSeparator()->setObjectName(QStringLiteral("N1"));
    list.ok = addMenuItem(list.menu, QStringLiteral("OK1"),
                          QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "OK")),
                          QKeySequence(Qt::Key_Return), std::move(ok));
    list.cancel = addMenuItem(list.menu, QStringLiteral("Cancela1"),
                              QStringLiteral(QT_TRANSLATE_NOOP("SearchDialog", "Cancela")),
                              QKeySequence(Qt::Key_Escape), std::move(cancel));
    return list;
}

void SearchDialog::setPopupMenu(QWidget *widget, QMenu *menu)
{
    m_popups.insert(widget, menu);
    if (widget == this)
        return;
    if (auto *grid = qobject_cast<korvo::GridView *>(widget)) {
        grid->setPopupMenu(menu);
        return;
    }
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [widget, menu](const QPoint &pos) {
        menu->exec(widget->mapToGlobal(pos));
    });
}

int SearchDialog::runModal()
{
    return korvo::MessageBox::execDialog(this);
}

void SearchDialog::keyPressEvent(QKeyEvent *event)
{
    // Esc and Enter mean only what the context menus say they mean.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void SearchDialog::routeKey(const QKeySequence &key)
{
    QWidget *from = QApplication::focusWidget();
    if (!from || from->window() != this)
        from = this;
    for (QWidget *w = from; w; w = w->parentWidget()) {
        if (QMenu *menu = m_popups.value(w)) {
            const auto items = menu->actions();
            for (QAction *item : items) {
                if (!item->isSeparator() && item->shortcut() == key) {
                    if (item->isEnabled())
                        item->trigger();
                    return;
                }
            }
        }
        if (w == this)
            break;
    }
}

} // namespace korvo::search
