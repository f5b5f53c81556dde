#include "framework/C_FiltroGlobal2.h"

#include "framework/CriteriaRowsEditor.h"
#include "platform/app/Application.h"
#include "platform/base/Errors.h"
#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/i18n/WindowTranslation.h"
#include "platform/ui/Command.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/ToolBarStrip.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using korvo::filter::CriteriaStatement;

namespace {

// The messages' Portuguese is their source text: the catalogues give them
// in the user's language when they are shown.
constexpr const char *criterionError = QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "Erro no Critério de Seleção!");
constexpr const char *dateError = QT_TRANSLATE_NOOP("TF_FiltroGlobal2", "Data Inválida!\n\rFormato válido : DD/MM/AAAA");

// The dialog's strip: its rule below it on the dialog's own background, its
// buttons wider, their captions beside the glyphs.
korvo::ToolBarStrip::Shape stripShape()
{
    return {.margins = QMargins(0, 0, 0, 2),
            .rowMargins = QMargins(2, 0, 2, 0),
            .ruleOnStrip = false,
            .buttons = {.fixedSize = QSize(76, 25)}};
}

constexpr korvo::SpeedButtonLook navigatorLook{.fixedSize = QSize(25, 18)};

QLabel *label(QWidget *parent, const QString &name)
{
    auto *text = new QLabel(parent);
    text->setObjectName(name);
    return text;
}

// Parameter values by position, as the statement lists them.
QVariantList paramValues(const korvo::Query &query)
{
    QVariantList values;
    for (const korvo::Param &param : query.params())
        values.append(param.value);
    return values;
}

void setParamValues(korvo::Query &query, const QVariantList &values)
{
    const QList<korvo::Param> params = query.params();
    for (qsizetype i = 0; i < params.size() && i < values.size(); ++i)
        query.setParam(params.at(i).name, values.at(i));
}

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"F_FiltroGlobal2"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(602, 309);

    Q_Criterio = createCriteriaTable(this, u"Q_Criterio"_s, &Upd_Criterio);
    korvo::connectGuarded(Q_Criterio, &korvo::Query::afterInsert, this, [this] { Q_CriterioAfterInsert(); });

    QryTeste = new korvo::Query(this);
    QryTeste->setObjectName(u"QryTeste"_s);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolBar();
    createCriteriaPanel();

    m_translation = new korvo::WindowTranslation(this, [this] { retranslateUi(); });
    m_translation->setObjectName(u"siLang_F_FiltroGlobal2"_s);
}

TF_FiltroGlobal2::~TF_FiltroGlobal2()
{
    DBCtrlGrid1->setQuery(nullptr);
}

QString TF_FiltroGlobal2::criteriaSql()
{
    return u"select rpad(' ',2) conector, rpad(' ',30) campo, rpad(' ',15) operador,\n"
           "rpad(' ',40) valor1, rpad(' ',40) valor2\n"
           "from dual\n"
           "where 1 = 0"_s;
}

korvo::Query *TF_FiltroGlobal2::createCriteriaTable(QObject *owner, const QString &name, korvo::UpdateSql **update)
{
    auto *criteria = new korvo::Query(owner);
    criteria->setObjectName(name);
    criteria->setSqlText(criteriaSql());
    criteria->setCachedUpdates(true);
    *update = new korvo::UpdateSql(owner);
    (*update)->setObjectName(u"Upd_Criterio"_s);
    (*update)->setModifySql(u"/* inserido para permitir alterar */"_s);
    (*update)->setInsertSql(u"/* inserido para permitir inserir */"_s);
    (*update)->setDeleteSql(u"/* inserido para permitir excluir */"_s);
    criteria->setUpdateObject(*update);
    return criteria;
}

void TF_FiltroGlobal2::createToolBar()
{
    auto *strip = new korvo::ToolBarStrip(stripShape(), this);
    Panel_ToolBar = strip;
    Panel_TopToolBar = strip->topSpacer();
    ToolBar1 = strip->toolBar();
    Bevel_Panel = strip->bevel();
    m_ok = korvo::addCommand(this, {}, [this] { B_OK1Click(); });
    m_cancel = korvo::addCommand(this, {}, [this] { B_Cancela1Click(); });
    B_OK = strip->addButton(u"B_OK"_s, m_ok, korvo::standardIcon(QStyle::SP_DialogOkButton));
    B_Cancela = strip->addButton(u"B_Cancela"_s, m_cancel, korvo::standardIcon(QStyle::SP_DialogCancelButton));
    strip->addTo(qobject_cast<QBoxLayout *>(layout()));
}

void TF_FiltroGlobal2::createCriteriaPanel()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    auto *body = new QVBoxLayout(Panel1);
    body->setContentsMargins(2, 0, 2, 0);
    body->setSpacing(0);

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(u"Panel2"_s);
    Panel2->setFixedHeight(35);
    auto *heading = new QVBoxLayout(Panel2);
    heading->setContentsMargins(4, 2, 4, 0);
    heading->setSpacing(0);
    auto *top = new QHBoxLayout;
    auto *titles = new QHBoxLayout;
    titles->setSpacing(4);
    heading->addLayout(top);
    heading->addLayout(titles);

    Label5 = label(Panel2, u"Label5"_s);
    QFont bold = Label5->font();
    bold.setBold(true);
    bold.setPointSize(10);
    Label5->setFont(bold);
    top->addWidget(Label5);
    top->addStretch(1);
    DBNavigator1 = new QWidget(Panel2);
    DBNavigator1->setObjectName(u"DBNavigator1"_s);
    auto *navigator = new QHBoxLayout(DBNavigator1);
    navigator->setContentsMargins(0, 0, 0, 0);
    navigator->setSpacing(0);
    // A new row goes at the end and takes the focus; the current one goes
    // without asking.
    QAction *insert = korvo::addCommand(this, {.text = u"+"_s}, [this] {
        if (!Q_Criterio->isActive())
            Q_Criterio->open();
        Q_Criterio->append();
        if (auto *panel = DBCtrlGrid1->currentPanel())
            panel->DBComboBox3->setFocus(Qt::OtherFocusReason);
    });
    QAction *remove = korvo::addCommand(this, {.text = u"\u2212"_s}, [this] {
        if (Q_Criterio->isActive() && !Q_Criterio->isEmpty())
            Q_Criterio->deleteRow();
    });
    DBNavigator1Insert = korvo::speedButton(DBNavigator1, u"DBNavigator1Insert"_s, {}, navigatorLook);
    korvo::performs(DBNavigator1Insert, insert);
    navigator->addWidget(DBNavigator1Insert);
    DBNavigator1Delete = korvo::speedButton(DBNavigator1, u"DBNavigator1Delete"_s, {}, navigatorLook);
    korvo::performs(DBNavigator1Delete, remove);
    navigator->addWidget(DBNavigator1Delete);
    top->addWidget(DBNavigator1);

    // The titles stand over the field, operator and value columns of the rows.
    Label1 = label(Panel2, u"Label1"_s);
    Label2 = label(Panel2, u"Label2"_s);
    Label3 = label(Panel2, u"Label3"_s);
    m_titles = titles;
    m_titlesInset = heading->contentsMargins().left();
    titles->addWidget(Label1);
    titles->addWidget(Label2);
    titles->addWidget(Label3, 1);

    DBCtrlGrid1 = new korvo::filter::CriteriaRowsEditor(Panel1);
    DBCtrlGrid1->setFrameShape(QFrame::NoFrame);
    DBCtrlGrid1->setQuery(Q_Criterio);
    Label1->setFixedWidth(korvo::filter::CriteriaRowPanel::fieldListWidthFor(DBCtrlGrid1->rowWidth()));
    connect(DBCtrlGrid1, &korvo::filter::CriteriaRowsEditor::rowWidthChanged, Label1, [this](int width) {
        Label1->setFixedWidth(korvo::filter::CriteriaRowPanel::fieldListWidthFor(width));
    });

    korvo::connectGuarded(DBCtrlGrid1, &korvo::filter::CriteriaRowsEditor::operatorChanged, this,
                          [this] { DBComboBox2Change(); });
    korvo::connectGuarded(DBCtrlGrid1, &korvo::filter::CriteriaRowsEditor::value1Entered, this,
                          [this] { DBEdit1Click(); });
    korvo::connectGuarded(DBCtrlGrid1, &korvo::filter::CriteriaRowsEditor::value2Entered, this,
                          [this] { DBEdit2Click(); });

    body->addWidget(Panel2);
    body->addWidget(DBCtrlGrid1, 1);
    layout()->addWidget(Panel1);
}

void TF_FiltroGlobal2::retranslateUi()
{
    setWindowTitle(tr("Filtro"));
    m_ok->setText(tr("&OK"));
    m_cancel->setText(tr("&Cancela"));
    Label5->setText(tr("Critério de Seleção"));
    Label1->setText(tr("Campo"));
    Label2->setText(tr("Operador"));
    Label3->setText(tr("Valor"));
    // The word lists are as wide as the language's words: the titles follow.
    Label2->setFixedWidth(korvo::filter::CriteriaRowPanel::operatorListWidth());
    m_titles->setContentsMargins(korvo::filter::CriteriaRowPanel::fieldListLeft() - m_titlesInset, 0, 0, 0);
    if (DBCtrlGrid1)
        Label1->setFixedWidth(korvo::filter::CriteriaRowPanel::fieldListWidthFor(DBCtrlGrid1->rowWidth()));
    DBNavigator1Insert->setToolTip(tr("Inserir critério"));
    DBNavigator1Delete->setToolTip(tr("Excluir critério"));
}

void TF_FiltroGlobal2::Filtro(korvo::Query &MTable)
{
    QList<korvo::filter::CriteriaField> fields;
    QStringList names;
    for (int i = 0; i < MTable.fieldCount(); ++i) {
        names.append(MTable.fieldName(i));
        fields.append({MTable.fieldName(i), korvo::filter::fieldKindOf(MTable.fieldType(i))});
    }
    DBCtrlGrid1->setFieldNames(names);
    CampoDefault = names.value(0);
    ParametersValues = paramValues(MTable);
    const auto forget = qScopeGuard([this] { ParametersValues.clear(); });
    const QStringList statement = MTable.sql();

    if (!Q_Criterio->isActive())
        Q_Criterio->open();
    Q_Criterio->first();
    OK = false;
    if (korvo::MessageBox::execDialog(this) != QDialog::Accepted)
        return;

    Q_Criterio->first();   // posts a row still being edited
    const CriteriaStatement built = korvo::filter::buildCriteriaStatement(statement, fields, criteria());
    if (built.outcome == CriteriaStatement::Outcome::InvalidDate) {
        korvo::MessageBox::error(parentWidget(), tr(dateError));
        throw korvo::SilentAbort();
    }
    bool valid = built.outcome == CriteriaStatement::Outcome::Valid;
    if (valid) {
        QryTeste->setSql(built.trialLines);
        valid = TestaCriterio(*QryTeste);
    }
    if (!valid) {
        korvo::MessageBox::error(parentWidget(), tr(criterionError));
        return;
    }
    MTable.setSql(built.statement());
    setParamValues(MTable, ParametersValues);
    MTable.open();
    OK = true;
}

bool TF_FiltroGlobal2::TestaCriterio(korvo::Query &query)
{
    setParamValues(query, ParametersValues);
    try {
        query.open();
    } catch (const korvo::Error &) {
    }
    const bool opened = query.isActive();
    query.close();
    return opened;
}

QList<korvo::filter::Criterion> TF_FiltroGlobal2::criteria() const
{
    QList<korvo::filter::Criterion> rows;
    const int count = Q_Criterio->isActive() ? Q_Criterio->recordCount() : 0;
    const auto text = [this](int row, int column) {
        return korvo::Application::textOf(Q_Criterio->rowValue(row, column));
    };
    for (int row = 0; row < count; ++row)
        rows.append({text(row, 0), text(row, 1), text(row, 2), text(row, 3), text(row, 4)});
    return rows;
}

void TF_FiltroGlobal2::B_OK1Click()
{
    done(QDialog::Accepted);
}

void TF_FiltroGlobal2::B_Cancela1Click()
{
    done(QDialog::Rejected);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert()
{
    Q_Criterio->setValue(u"CONECTOR"_s, u"E"_s);
    Q_Criterio->setValue(u"OPERADOR"_s, u"IGUAL"_s);
    if (Q_Criterio->value(u"CAMPO"_s).toString().trimmed().isEmpty())
        Q_Criterio->setValue(u"CAMPO"_s, CampoDefault);
}

void TF_FiltroGlobal2::DBComboBox2Change()
{
    const QString op = Q_Criterio->value(u"OPERADOR"_s).toString().trimmed();
    if (op == u"NULO")
        DBCtrlGrid1->write(Q_Criterio->row(), u"VALOR1"_s, {});
    if (op != u"ENTRE")
        DBCtrlGrid1->write(Q_Criterio->row(), u"VALOR2"_s, {});
}

void TF_FiltroGlobal2::DBEdit1Click()
{
    auto *panel = DBCtrlGrid1->currentPanel();
    if (!panel)
        return;
    const bool none = Q_Criterio->value(u"OPERADOR"_s).toString().trimmed() == u"NULO";
    panel->DBEdit1->setReadOnly(none);
    panel->DBEdit1->setCursor(none ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::DBEdit2Click()
{
    auto *panel = DBCtrlGrid1->currentPanel();
    if (!panel)
        return;
    const bool range = Q_Criterio->value(u"OPERADOR"_s).toString().trimmed() == u"ENTRE";
    panel->DBEdit2->setReadOnly(!range);
    panel->DBEdit2->setCursor(range ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}
