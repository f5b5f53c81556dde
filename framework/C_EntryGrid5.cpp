#include "framework/C_EntryGrid5.h"

#include "framework/C_FiltroGlobal2.h"
#include "framework/KeyPreview.h"
#include "framework/U_Listagem5.h"
#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/db/QueryModel.h"
#include "platform/db/UpdateSql.h"
#include "platform/i18n/WindowTranslation.h"
#include "platform/ui/Command.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/HourglassCursor.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/ToolBarStrip.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString permissionsSql = QStringLiteral(
    "SELECT NVL(korvo.pkg_korvo.get_NO_INSERT,0) NO_INSERT, NVL(korvo.pkg_korvo.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(korvo.pkg_korvo.get_NO_DELETE,0) NO_DELETE from DUAL");

enum class Gap { None, Separator, Divider };

} // namespace

// One command of the tool bar, in tool-bar order. The same table builds the
// commands and translates their captions and hints.
struct TF_EntryGrid5::Command
{
    QToolButton *TF_EntryGrid5::*button;
    QAction *TF_EntryGrid5::*action;
    void (TF_EntryGrid5::*handler)();
    const char16_t *buttonName;
    const char *caption;
    const char *hint;
    QStyle::StandardPixmap glyph;
    bool showHint = true;
    QKeyCombination shortcut = QKeyCombination(Qt::Key_unknown);
    const char16_t *menuItemName = nullptr;   // null: not in the context menu
    const char16_t *menuSeparatorName = nullptr;   // a separator before the item
    Gap gapBefore = Gap::None;
    const char16_t *gapName = nullptr;
};

std::span<const TF_EntryGrid5::Command> TF_EntryGrid5::commandTable()
{
    using E = TF_EntryGrid5;
    static const Command commands[] = {
    {.button = &E::B_Novo, .action = &E::Novo1, .handler = &E::B_NovoClick, .buttonName = u"B_Novo",
     .caption = QT_TRANSLATE_NOOP("TF_EntryGrid5", "&Novo"),
     .hint = QT_TRANSLATE_NOOP("TF_EntryGrid5", "Cria um novo registro"), .glyph = QStyle::SP_FileIcon,
     .showHint = false, .shortcut = QKeyCombination(Qt::Key_Insert), .menuItemName = u"Novo1",
     .gapBefore = Gap::Separator, .gapName = u"Template_Separator1"},
    {.button = &E::B_Altera, .action = &E::Altera1, .handler = &E::B_AlteraClick, .buttonName = u"B_Altera",
     .caption = QT_TRANSLATE_NOOP("TF_EntryGrid5", "&Altera"),
     .hint = QT_TRANSLATE_NOOP("TF_EntryGrid5", "Altera o registro corrente"),
     .glyph = QStyle::SP_FileDialogContentsView, .shortcut = Qt::ALT | Qt::Key_Return, .menuItemName = u"Altera1"},
    {.button = &E::B_Exclui, .action = &E::Exclui1, .handler = &E::B_ExcluiClick, .buttonName = u"B_Exclui",
     .caption = QT_TRANSLATE_NOOP("TF_EntryGrid5", "&Exclui"),
     .hint = QT_TRANSLATE_NOOP("TF_EntryGrid5", "Exclui o registro corrente"), .glyph = QStyle::SP_TrashIcon,
     .shortcut = Qt::CTRL | Qt::Key_Delete, .menuItemName = u"Exclui1"},
    {.button = &E::B_Localiza, .action = &E::m_localiza, .handler = &E::B_LocalizaClick, .buttonName = u"B_Localiza",
     .caption = QT_TRANSLATE_NOOP("TF_EntryGrid5", "&Localiza"),
     .hint = QT_TRANSLATE_NOOP("TF_EntryGrid5", "Localiza um registro"), .glyph = QStyle::SP_FileDialogInfoView,
     .showHint = false, .gapBefore = Gap::Divider, .gapName = u"Template_Separator2"},
    {.button = &E::B_Pesquisa_Principal, .action = &E::m_pesquisa, .handler = &E::B_Pesquisa_PrincipalClick,
     .buttonName = u"B_Pesquisa_Principal", .caption = QT_TRANSLATE_NOOP("TF_EntryGrid5", "&Pesquisa"),
     .hint = QT_TRANSLATE_NOOP("TF_EntryGrid5", "Localiza um registro"), .glyph = QStyle::SP_FileDialogContentsView},
    {.button = &E::B_Filtro, .action = &E::Filtro1, .handler = &E::B_FiltroClick, .buttonName = u"B_Filtro",
     .caption = QT_TRANSLATE_NOOP("TF_EntryGrid5", "&Filtro"),
     .hint = QT_TRANSLATE_NOOP("TF_EntryGrid5", "Filtra os dados"), .glyph = QStyle::SP_FileDialogListView,
     .shortcut = Qt::CTRL | Qt::Key_F, .menuItemName = u"Filtro1", .menuSeparatorName = u"N1"},
    {.button = &E::B_Print, .action = &E::Imprime1, .handler = &E::B_PrintClick, .buttonName = u"B_Print",
     .caption = QT_TRANSLATE_NOOP("TF_EntryGrid5", "&Imprime"),
     .hint = QT_TRANSLATE_NOOP("TF_EntryGrid5", "Imprime relatório de conferência"),
     .glyph = QStyle::SP_FileDialogDetailedView, .shortcut = Qt::CTRL | Qt::Key_P, .menuItemName = u"Imprime1"},
    {.button = &E::B_Sair, .action = &E::Sair1, .handler = &E::B_SairClick, .buttonName = u"B_Sair",
     .caption = QT_TRANSLATE_NOOP("TF_EntryGrid5", "&Sair"),
     .hint = QT_TRANSLATE_NOOP("TF_EntryGrid5", "Fechar a janela"), .glyph = QStyle::SP_DialogCloseButton,
     .shortcut = Qt::ALT | Qt::Key_F4, .menuItemName = u"Sair1", .menuSeparatorName = u"N2",
     .gapBefore = Gap::Divider, .gapName = u"Template_Separator3"},
    };
    return commands;
}

namespace {

bool isPresent(QKeyCombination key)
{
    return key.key() != Qt::Key_unknown;
}

} // namespace

TF_EntryGrid5::TF_EntryGrid5(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_EntryGrid5"));
    setWindowTitle(QStringLiteral("EntryGrid5"));
    resize(619, 323);

    createToolBar();
    createCommands();
    B_Pesquisa_Principal->hide();
    createMainTable();
    Q_Criterio_Filtro2 =
        TF_FiltroGlobal2::createCriteriaTable(this, QStringLiteral("Q_Criterio_Filtro2"), &Upd_Criterio);

    m_keyPreview = new korvo::framework::KeyPreview(this, [this](QKeyEvent *key) {
        bool swallowed = false;
        korvo::guarded([&] { swallowed = FormKeyPress(key); });
        return swallowed;
    });

    m_translation = new korvo::WindowTranslation(this, [this] { retranslateUi(); });
    m_translation->setObjectName(QStringLiteral("siLang_F_EntryGrid5"));
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    korvo::guarded([this] { FormDestroy(); });
}

void TF_EntryGrid5::createToolBar()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setAlignment(Qt::AlignTop);   // the strip stays on top when nothing grows
    Template_Panel1 = new QWidget(this);
    Template_Panel1->setObjectName(QStringLiteral("Template_Panel1"));
    auto *templateLayout = new QVBoxLayout(Template_Panel1);
    templateLayout->setContentsMargins(0, 0, 0, 0);
    Panel_ToolBar = new korvo::ToolBarStrip(Template_Panel1);
    Panel_ToolBar->addTo(templateLayout);
    Panel_TopToolBar = Panel_ToolBar->topSpacer();
    Bevel_Panel = Panel_ToolBar->bevel();
    ToolBar1 = Panel_ToolBar->toolBar();
    m_layout->addWidget(Template_Panel1);
}

void TF_EntryGrid5::createCommands()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->exec(mapToGlobal(pos)); });

    for (const Command &c : commandTable()) {
        if (c.gapBefore == Gap::Separator)
            Panel_ToolBar->addSeparator(QString::fromUtf16(c.gapName), 5);
        else if (c.gapBefore == Gap::Divider)
            Panel_ToolBar->addDivider(QString::fromUtf16(c.gapName), 8);

        // On the window: the shortcut works wherever the focus is.
        const auto handler = c.handler;
        QAction *action = korvo::addCommand(
            this,
            {.name = c.menuItemName ? QString::fromUtf16(c.menuItemName) : QString(),
             .text = QString::fromUtf8(c.caption),
             .shortcuts = isPresent(c.shortcut) ? QList<QKeySequence>{QKeySequence(c.shortcut)} : QList<QKeySequence>{}},
            [this, handler] { (this->*handler)(); });
        this->*c.action = action;
        this->*c.button = Panel_ToolBar->addButton(QString::fromUtf16(c.buttonName), action,
                                                   korvo::standardIcon(c.glyph),
                                                   QString::fromUtf8(c.hint), c.showHint);
        if (c.menuItemName) {
            if (c.menuSeparatorName)
                PopupMenu1->addSeparator()->setObjectName(QString::fromUtf16(c.menuSeparatorName));
            PopupMenu1->addAction(action);
        }
    }
}

void TF_EntryGrid5::createMainTable()
{
    MainTable = new korvo::Query(this);
    MainTable->setObjectName(QStringLiteral("MainTable"));
    MainTable->setCachedUpdates(true);
    UPD_MainTable = new korvo::UpdateSql(this);
    UPD_MainTable->setObjectName(QStringLiteral("UPD_MainTable"));
    MainTable->setUpdateObject(UPD_MainTable);
    DS_MainTable = new korvo::QueryModel(MainTable, this);
    DS_MainTable->setObjectName(QStringLiteral("DS_MainTable"));
    bindMainTable();
}

void TF_EntryGrid5::retranslateUi()
{
    for (const Command &c : commandTable()) {
        (this->*c.action)->setText(tr(c.caption));
        QToolButton *button = this->*c.button;
        button->setStatusTip(tr(c.hint));
        if (c.showHint)
            button->setToolTip(tr(c.hint));
    }
}

QString TF_EntryGrid5::IDS_0()
{
    return tr("Listagem ");
}

void TF_EntryGrid5::bindMainTable()
{
    korvo::connectGuarded(MainTable, &korvo::Query::afterOpen, this, [this] { MainTableAfterOpen(); });
    korvo::connectGuarded(MainTable, &korvo::Query::afterPost, this, [this] { MainTableAfterPost(); });
    korvo::connectGuarded(MainTable, &korvo::Query::rowRemoved, this, [this] { MainTableAfterDelete(); });
}

void TF_EntryGrid5::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}

// --- lifecycle -------------------------------------------------------------

void TF_EntryGrid5::FormShow()
{
    if (!Q_Criterio_Filtro2->isActive())
        Q_Criterio_Filtro2->open();
    // Painted before the database work.
    QCoreApplication::processEvents();
    readPermissions();
    MainTable->close();
    try {
        MainTable->open();
    } catch (...) {
        // The buttons follow the closed table, then the failure goes on.
        Ativa_Desativa_Botoes();
        throw;
    }
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::readPermissions()
{
    auto permissions = std::make_unique<korvo::Query>();
    permissions->setSqlText(permissionsSql);
    permissions->open();
    // Only 1 forbids; 0, 2 or anything else allows.
    NO_Insert = permissions->value(0).toInt() == 1;
    NO_Update = permissions->value(1).toInt() == 1;
    NO_Delete = permissions->value(2).toInt() == 1;
}

void TF_EntryGrid5::FormClose()
{
    // The remembered criteria are forgotten.
    Q_Criterio_Filtro2->close();
}

void TF_EntryGrid5::FormDestroy()
{
    MainTable->close();
}

void TF_EntryGrid5::done(int result)
{
    if (!korvo::guarded([this] { FormClose(); }))
        return;
    QDialog::done(result);
}

void TF_EntryGrid5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        korvo::guarded([this] { FormShow(); });
}

bool TF_EntryGrid5::keyPreview() const
{
    return m_keyPreview->isActive();
}

void TF_EntryGrid5::setKeyPreview(bool on)
{
    m_keyPreview->setActive(on);
}

bool TF_EntryGrid5::FormKeyPress(QKeyEvent *Key)
{
    using namespace korvo::framework;
    return enterRule(this, Key, EnterKeepers::None, [this] { focusNextChild(); });
}

void TF_EntryGrid5::keyPressEvent(QKeyEvent *event)
{
    // A list window is left through its exit command, not Esc.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    // Without key preview the window sees a key only when no control has
    // the focus.
    if (!keyPreview() && korvo::framework::activeControl(this) == this) {
        bool swallowed = false;
        korvo::guarded([&] { swallowed = FormKeyPress(event); });
        if (swallowed)
            return;
    }
    QDialog::keyPressEvent(event);
}

// --- button rules ------------------------------------------------------------

void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    const bool empty = MainTable->isEmpty();
    // A hidden button keeps its state.
    const auto apply = [](QToolButton *button, bool enabled) {
        if (!button->isHidden())
            button->setEnabled(enabled);
    };
    apply(B_Altera, !empty);
    apply(B_Exclui, !empty && !NO_Delete);
    apply(B_Print, !empty);
    // The menu items (and so the shortcuts) follow their buttons.
    const std::pair<QAction *, QToolButton *> items[] = {
        {Novo1, B_Novo}, {Altera1, B_Altera}, {Exclui1, B_Exclui}, {Imprime1, B_Print}};
    for (const auto &[item, button] : items)
        item->setEnabled(button->isEnabledTo(button->parentWidget()));
}

// --- title sort ----------------------------------------------------------------

void TF_EntryGrid5::CliqueTitulo(korvo::DataGrid *grid, int Column)
{
    korvo::HourglassCursor hourglass;
    if (korvo::Query *target = grid ? grid->query() : nullptr)
        resort(*target, grid->fieldName(Column), {});
}

void TF_EntryGrid5::CliqueTituloCxGrid(korvo::Query *target, const QString &fieldName,
                                       korvo::framework::SortOrder current)
{
    korvo::HourglassCursor hourglass;
    if (target)
        resort(*target, fieldName, korvo::framework::nextDirection(current));
}

void TF_EntryGrid5::resort(korvo::Query &target, const QString &fieldName, const QString &direction)
{
    target.reopenWith(korvo::framework::sortedLines(target.sql(), fieldName, direction));
}

// --- commands ------------------------------------------------------------------

void TF_EntryGrid5::B_NovoClick() {}
void TF_EntryGrid5::B_AlteraClick() {}
void TF_EntryGrid5::B_ExcluiClick() {}
void TF_EntryGrid5::B_Pesquisa_PrincipalClick() {}

void TF_EntryGrid5::B_LocalizaClick()
{
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
}

void TF_EntryGrid5::B_FiltroClick()
{
    F_FiltroGlobal2 = new TF_FiltroGlobal2(this);
    // Released once pending messages are handled, also when a step fails.
    const auto release = qScopeGuard([dialog = F_FiltroGlobal2] {
        if (dialog)
            dialog->deleteLater();
    });
    // The dialog starts with the criteria last confirmed here.
    CopiaCriterios(*F_FiltroGlobal2->Q_Criterio, *Q_Criterio_Filtro2);
    F_FiltroGlobal2->Filtro(*MainTable);
    if (F_FiltroGlobal2 && F_FiltroGlobal2->OK)
        CopiaCriterios(*Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
}

std::unique_ptr<TF_Listagem5> TF_EntryGrid5::CriaListagem()
{
    if (!Grid && !cxGridTV && !cxGridBandTV)
        return nullptr;
    auto report = std::make_unique<TF_Listagem5>();
    if (korvo::Application *app = korvo::Application::instance())
        app->adopt(report.get());
    if (Grid)
        report->CriaRelatorio(Grid);
    else if (cxGridTV)
        report->CriaRelatorio(cxGridTV, TipoGradeListagem::TableView);
    else
        report->CriaRelatorio(cxGridBandTV, TipoGradeListagem::BandedTableView);
    report->QRLabel1->setCaption(IDS_0() + windowTitle());
    return report;
}

void TF_EntryGrid5::B_PrintClick()
{
    // Freed after the preview closes, also when a step failed.
    if (std::unique_ptr<TF_Listagem5> report = CriaListagem())
        report->preview(this);
}

void TF_EntryGrid5::B_SairClick()
{
    close();
}

void TF_EntryGrid5::Novo1Click() { B_Novo->click(); }
void TF_EntryGrid5::Altera1Click() { B_Altera->click(); }
void TF_EntryGrid5::Exclui1Click() { B_Exclui->click(); }
void TF_EntryGrid5::Filtro1Click() { B_Filtro->click(); }
void TF_EntryGrid5::Imprime1Click() { B_Print->click(); }
void TF_EntryGrid5::Sair1Click() { B_Sair->click(); }

void TF_EntryGrid5::CopiaCriterios(korvo::Query &Destino, korvo::Query &Origem)
{
    // Reopening drops the cached rows.
    Destino.close();
    Destino.open();
    if (!Origem.isActive())
        return;
    const int columns = qMin(Destino.fieldCount(), Origem.fieldCount());
    Origem.first();
    while (!Origem.eof()) {
        Destino.append();
        for (int i = 0; i < columns; ++i)
            Destino.setValue(Destino.fieldName(i), Origem.value(i));
        Destino.post();
        Origem.next();
    }
}
