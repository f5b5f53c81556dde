#include "search/SearchDialog.h"

#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/i18n/WindowTranslation.h"
#include "platform/ui/Colours.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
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
    for (const auto &[pressed, meaning] : keys) {
        auto *action = new QAction(this);
        action->setShortcut(pressed);
        action->setShortcutContext(Qt::WindowShortcut);
        const QKeySequence key = meaning;
        connect(action, &QAction::triggered, this, [this, key] { routeKey(key); });
        addAction(action);
    }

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

QWidget *SearchDialog::createToolBarStrip(const QString &panelName, const QString &toolBarName)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(panelName);
    korvo::paintWhite(panel);

    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    auto *bar = new QWidget(panel);
    bar->setObjectName(toolBarName);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(2);
    barLayout->addStretch(1);
    panelLayout->addWidget(bar);

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    m_layout->addWidget(panel);
    m_layout->addWidget(rule);
    return panel;
}

QWidget *SearchDialog::toolBarOf(QWidget *strip) const
{
    const auto children = strip->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.first();
}

QToolButton *SearchDialog::addSpeedButton(QWidget *bar, const QString &name, const QString &text,
                                          const QIcon &icon, const QString &hint)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(name);
    translated(button, "text", text);
    button->setIcon(icon);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);   // speed buttons never take the focus
    if (!hint.isEmpty())
        translated(button, "toolTip", hint);
    auto *layout = static_cast<QHBoxLayout *>(bar->layout());
    layout->insertWidget(layout->count() - 1, button);
    return button;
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
    auto *action = menu->addAction(QString());
    translated(action, "text", text);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this,
            [handler = std::move(handler)] { korvo::guarded(handler); });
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
    if (auto *grid = qobject_cast<korvo::DataGrid *>(widget)) {
        grid->setPopupMenu(menu);
        return;
    }
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [widget, menu](const QPoint &pos) {
        menu->exec(widget->mapToGlobal(pos));
    });
}

void SearchDialog::onClicked(QAbstractButton *button, std::function<void()> handler)
{
    connect(button, &QAbstractButton::clicked, this,
            [handler = std::move(handler)] { korvo::guarded(handler); });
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
