#include "search/SearchDialog.h"

#include "platform/base/Errors.h"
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
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace korvo::search {

SearchDialog::SearchDialog(const Frame &frame, QWidget *parent)
    : QDialog(parent), m_frame(frame)
{
    setObjectName(frame.name);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    // The search dialogs' strip: no gap above the row, the rule below the
    // white panel, the captions beside their glyphs and worded as the
    // buttons word them.
    m_strip = new korvo::ToolBarStrip({.name = frame.stripName,
                                       .toolBarName = frame.toolBarName,
                                       .ruleName = {},
                                       .topGap = 0,
                                       .margins = QMargins(2, 2, 2, 2),
                                       .spacing = 2,
                                       .ruleOnStrip = false,
                                       .buttons = {},
                                       .captions = korvo::ButtonCaption::IconText},
                                      this);
    m_strip->addTo(m_layout);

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
    if (m_frame.centred && !m_centred && screen()) {
        move(screen()->availableGeometry().center() - rect().center());
        m_centred = true;
    }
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

QAction *SearchDialog::createMenus(QWidget *searchOn, std::function<void()> search, std::function<void()> find)
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = addMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QKeySequence(Qt::Key_F3), std::move(search));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    OK1 = addMenuItem(PopupMenu1, QStringLiteral("OK1"), QKeySequence(Qt::Key_Return), [this] { OK1Click(); });
    Cancela1 = addMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QKeySequence(Qt::Key_Escape),
                           [this] { Cancela1Click(); });
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    m_find = addMenuItem(PopupMenu2, m_frame.findName, QKeySequence(Qt::Key_Return), std::move(find));

    if (m_frame.listMenuOnWindow)
        setPopupMenu(this, PopupMenu1);
    setPopupMenu(m_grid, PopupMenu1);
    setPopupMenu(searchOn, PopupMenu2);

    B_OK = m_strip->addButton(QStringLiteral("B_OK"), OK1, korvo::standardIcon(QStyle::SP_DialogOkButton));
    B_Cancela = m_strip->addButton(QStringLiteral("B_Cancela"), Cancela1,
                                   korvo::standardIcon(QStyle::SP_DialogCancelButton));
    return m_find;
}

QAction *SearchDialog::addButtonCommand(std::function<void()> handler)
{
    return korvo::addCommand(this, {}, std::move(handler));
}

QAction *SearchDialog::addMenuItem(QMenu *menu, const QString &name, const QKeySequence &shortcut,
                                   std::function<void()> handler)
{
    // The window routes the keys (routeKey): on the menu alone they would
    // only act while it is open.
    return korvo::addCommand(menu, {.name = name, .shortcuts = {shortcut}, .context = Qt::WidgetShortcut},
                             std::move(handler));
}

QString SearchDialog::translate(const char *source)
{
    return QCoreApplication::translate("SearchDialog", source);
}

void SearchDialog::followLanguage()
{
    m_translation = new korvo::WindowTranslation(this, [this] { retranslateUi(); });
}

void SearchDialog::retranslateUi()
{
    setWindowTitle(translate(QT_TRANSLATE_NOOP("SearchDialog", "Pesquisa ")));
    // The menu's words and the buttons' (icon text) for the same command.
    OK1->setText(translate(QT_TRANSLATE_NOOP("SearchDialog", "OK")));
    OK1->setIconText(translate(QT_TRANSLATE_NOOP("SearchDialog", "&OK")));
    Cancela1->setText(translate(QT_TRANSLATE_NOOP("SearchDialog", "Cancela")));
    Cancela1->setIconText(translate(QT_TRANSLATE_NOOP("SearchDialog", "&Cancela")));
    Pesquisar1->setText(translate(m_frame.searchCaption));
    Pesquisar1->setIconText(Pesquisar1->text());
    m_find->setText(translate(m_frame.findCaption));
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

void SearchDialog::searchAndFocusList(const std::function<void()> &search)
{
    try {
        search();
    } catch (const korvo::SilentAbort &) {
    }
    if (isVisible())
        m_grid->setFocus(Qt::OtherFocusReason);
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
