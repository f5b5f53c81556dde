#include "framework/CriteriaRowsEditor.h"

#include "framework/CriteriaStatement.h"
#include "platform/app/Application.h"
#include "platform/app/Guard.h"
#include "platform/db/Query.h"
#include "platform/i18n/FieldCaption.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

namespace korvo::filter {

using namespace Qt::StringLiterals;

namespace {

constexpr int panelHeight = 29;
constexpr int valueLength = 40;

// A row's controls: the connector, field, operator and value widths of the
// designed row (583 wide, which they overfill), between margins and gaps.
constexpr int connectorWidth = 48;
constexpr int fieldListWidth = 192;
constexpr int operatorWidth = 105;
constexpr int valueWidth = 114;
constexpr int rowMargin = 4;
constexpr int rowGap = 4;

// The connectors and operators as the user reads them; the row keeps the
// Portuguese name, which is what the statement builder reads.
QString shownWord(const QString &name)
{
    const QByteArray source = name.toUtf8();
    return QCoreApplication::translate("CriteriaWord", source.constData());
}

[[maybe_unused]] constexpr const char *criteriaWords[] = {
    QT_TRANSLATE_NOOP("CriteriaWord", "E"),           QT_TRANSLATE_NOOP("CriteriaWord", "OU"),
    QT_TRANSLATE_NOOP("CriteriaWord", "CONTENDO"),    QT_TRANSLATE_NOOP("CriteriaWord", "DENTRO"),
    QT_TRANSLATE_NOOP("CriteriaWord", "DIFERENTE"),   QT_TRANSLATE_NOOP("CriteriaWord", "ENTRE"),
    QT_TRANSLATE_NOOP("CriteriaWord", "FINALIZADO"),  QT_TRANSLATE_NOOP("CriteriaWord", "IGUAL"),
    QT_TRANSLATE_NOOP("CriteriaWord", "INICIADO"),    QT_TRANSLATE_NOOP("CriteriaWord", "MAIOR"),
    QT_TRANSLATE_NOOP("CriteriaWord", "MAIOR IGUAL"), QT_TRANSLATE_NOOP("CriteriaWord", "MENOR"),
    QT_TRANSLATE_NOOP("CriteriaWord", "MENOR IGUAL"), QT_TRANSLATE_NOOP("CriteriaWord", "NULO")};

const QStringList &connectors()
{
    static const QStringList names{u"E"_s, u"OU"_s};
    return names;
}

// A list of words as wide as its designed width, or as its widest word in
// the user's language needs ("MAIOR IGUAL", "STARTS WITH"), so none is cut.
int wordsListWidth(const QStringList &names, int designed)
{
    const QFontMetrics metrics(QApplication::font("QComboBox"));
    int widest = 0;
    for (const QString &name : names)
        widest = qMax(widest, metrics.horizontalAdvance(shownWord(name)));
    QStyleOptionComboBox option;
    option.fontMetrics = metrics;
    const QSize needed = QApplication::style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                                 QSize(widest, metrics.height()));
    return qMax(designed, needed.width());
}

int connectorListWidth()
{
    return wordsListWidth(connectors(), connectorWidth);
}

int operatorListWidth()
{
    return wordsListWidth(criteriaOperators(), operatorWidth);
}

// What the row's controls but the field list take, margins and gaps included.
int fixedWidths()
{
    return 2 * rowMargin + 4 * rowGap + connectorListWidth() + operatorListWidth() + 2 * valueWidth;
}

QComboBox *dropDownList(QWidget *parent, const QString &name, int width, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(false);
    combo->setFixedWidth(width);
    for (const QString &item : items)
        combo->addItem(shownWord(item), item);
    combo->setCurrentIndex(-1);
    return combo;
}

void retranslateWords(QComboBox *combo)
{
    for (int i = 0; i < combo->count(); ++i)
        combo->setItemText(i, shownWord(combo->itemData(i).toString()));
}

QLineEdit *valueEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(valueWidth);
    edit->setMaxLength(valueLength);
    return edit;
}

void showValue(QComboBox *combo, const QString &value)
{
    const int index = combo->findData(value.trimmed());
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

void showValue(QLineEdit *edit, const QString &value)
{
    if (edit->text() != value)
        edit->setText(value);   // only when changed: the cursor of a typist stays put
}

} // namespace

CriteriaRowPanel::CriteriaRowPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"DBCtrlGrid1Panel"_s);
    // As wide as the editor shows it; the field list gives up what the
    // designed row has more than that.
    setFixedHeight(panelHeight);
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(rowMargin, 2, rowMargin, 2);
    layout->setSpacing(rowGap);
    DBComboBox3 = dropDownList(this, u"DBComboBox3"_s, connectorListWidth(), connectors());
    DBComboBox1 = dropDownList(this, u"DBComboBox1"_s, fieldListWidth, {});
    DBComboBox2 = dropDownList(this, u"DBComboBox2"_s, operatorListWidth(), criteriaOperators());
    DBEdit1 = valueEdit(this, u"DBEdit1"_s);
    DBEdit2 = valueEdit(this, u"DBEdit2"_s);
    DBEdit2->setCursor(Qt::ForbiddenCursor);
    for (QWidget *control : {static_cast<QWidget *>(DBComboBox3), static_cast<QWidget *>(DBComboBox1),
                             static_cast<QWidget *>(DBComboBox2), static_cast<QWidget *>(DBEdit1),
                             static_cast<QWidget *>(DBEdit2)})
        layout->addWidget(control);
    layout->addStretch(1);
    setCurrent(false);
}

int CriteriaRowPanel::fieldListWidthFor(int rowWidth)
{
    return std::clamp(rowWidth - fixedWidths(), connectorWidth, fieldListWidth);
}

int CriteriaRowPanel::fieldListLeft()
{
    return rowMargin + connectorListWidth() + rowGap;
}

int CriteriaRowPanel::operatorListWidth()
{
    return ::korvo::filter::operatorListWidth();
}

void CriteriaRowPanel::setFieldNames(const QStringList &names)
{
    const QVariant chosen = DBComboBox1->currentData();
    DBComboBox1->clear();
    for (const QString &name : names)
        korvo::addFieldItem(DBComboBox1, name);
    DBComboBox1->setCurrentIndex(DBComboBox1->findData(chosen));
}

void CriteriaRowPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateWords(DBComboBox3);
        retranslateWords(DBComboBox2);
        korvo::retranslateFieldItems(DBComboBox1);
        DBComboBox3->setFixedWidth(connectorListWidth());
        DBComboBox2->setFixedWidth(::korvo::filter::operatorListWidth());
    }
    QFrame::changeEvent(event);
}

void CriteriaRowPanel::setCurrent(bool current)
{
    m_current = current;
    setFrameShape(current ? QFrame::Panel : QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);
    setBackgroundRole(current ? QPalette::AlternateBase : QPalette::Window);
}

const QStringList &CriteriaRowsEditor::columns()
{
    static const QStringList names{u"CONECTOR"_s, u"CAMPO"_s, u"OPERADOR"_s, u"VALOR1"_s, u"VALOR2"_s};
    return names;
}

CriteriaRowsEditor::CriteriaRowsEditor(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(u"DBCtrlGrid1"_s);
    m_rows = new QWidget(this);
    m_layout = new QVBoxLayout(m_rows);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    setWidget(m_rows);
    setWidgetResizable(true);
    // The scroll bar always there, as on a repeating-panel grid: the rows
    // keep one width whatever their number, and the bar stays inside.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMinimumHeight(visibleRows * panelHeight + 2 * frameWidth());
}

int CriteriaRowsEditor::rowWidth() const
{
    return viewport()->width();
}

void CriteriaRowsEditor::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The rows are as wide as the view: their field lists give way.
    for (CriteriaRowPanel *panel : std::as_const(m_panels))
        panel->DBComboBox1->setFixedWidth(CriteriaRowPanel::fieldListWidthFor(rowWidth()));
    Q_EMIT rowWidthChanged(rowWidth());
}

void CriteriaRowsEditor::setQuery(korvo::Query *query)
{
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_query = query;
    if (query) {
        for (auto signal : {&Query::opened, &Query::closed, &Query::rowsReset})
            m_connections << connect(query, signal, this, &CriteriaRowsEditor::sync);
        for (auto signal : {&Query::rowInserted, &Query::rowRemoved})
            m_connections << connect(query, signal, this, &CriteriaRowsEditor::sync);
        m_connections << connect(query, &Query::rowsFetched, this, &CriteriaRowsEditor::sync);
        m_connections << connect(query, &Query::rowChanged, this, &CriteriaRowsEditor::refresh);
        m_connections << connect(query, &Query::currentRowChanged, this, &CriteriaRowsEditor::showCurrent);
    }
    sync();
}

korvo::Query *CriteriaRowsEditor::query() const
{
    return m_query;
}

void CriteriaRowsEditor::setFieldNames(const QStringList &names)
{
    m_fieldNames = names;
    for (CriteriaRowPanel *panel : std::as_const(m_panels))
        panel->setFieldNames(names);
    sync();
}

CriteriaRowPanel *CriteriaRowsEditor::panel(int row) const
{
    return m_panels.value(row);
}

CriteriaRowPanel *CriteriaRowsEditor::currentPanel() const
{
    return m_query ? panel(m_query->row()) : nullptr;
}

void CriteriaRowsEditor::write(int row, const QString &column, const QString &text)
{
    if (!m_query || !m_query->isActive())
        return;
    m_query->moveTo(row);   // posts the row left
    m_query->edit();
    m_query->setValue(column, text);
}

CriteriaRowPanel *CriteriaRowsEditor::addPanel()
{
    auto *panel = new CriteriaRowPanel(m_rows);
    panel->DBComboBox1->setFixedWidth(CriteriaRowPanel::fieldListWidthFor(rowWidth()));
    panel->setFieldNames(m_fieldNames);
    m_layout->insertWidget(m_layout->count() - 1, panel);
    const int row = int(m_panels.size());
    m_panels.append(panel);

    const QList<QComboBox *> combos{panel->DBComboBox3, panel->DBComboBox1, panel->DBComboBox2};
    for (int c = 0; c < combos.size(); ++c) {
        QComboBox *combo = combos.at(c);
        korvo::connectGuarded(combo, &QComboBox::activated, this, [this, row, c, combo] {
            write(row, columns().at(c), combo->currentData().toString());
            if (combo == m_panels.value(row)->DBComboBox2)
                Q_EMIT operatorChanged();
        });
    }
    const QList<QLineEdit *> edits{panel->DBEdit1, panel->DBEdit2};
    for (int e = 0; e < edits.size(); ++e) {
        korvo::connectGuarded(edits.at(e), &QLineEdit::textEdited, this,
                              [this, row, e](const QString &text) { write(row, columns().at(3 + e), text); });
    }
    for (QObject *control : panel->children()) {
        if (control->isWidgetType())
            control->installEventFilter(this);
    }
    return panel;
}

int CriteriaRowsEditor::rowOf(QObject *control) const
{
    for (int row = 0; row < m_panels.size(); ++row) {
        if (control->parent() == m_panels.at(row))
            return row;
    }
    return -1;
}

bool CriteriaRowsEditor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        const int row = rowOf(watched);
        if (row >= 0 && m_query && m_query->isActive()) {
            korvo::guarded([&] {
                m_query->moveTo(row);
                CriteriaRowPanel *panel = m_panels.value(row);
                if (watched == panel->DBEdit1)
                    Q_EMIT value1Entered();
                else if (watched == panel->DBEdit2)
                    Q_EMIT value2Entered();
            });
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void CriteriaRowsEditor::sync()
{
    const int rows = m_query && m_query->isActive() ? m_query->fetchedCount() : 0;
    while (m_panels.size() < rows)
        addPanel();
    while (m_panels.size() > rows) {
        // Later: the panel may be the one whose control is talking to us.
        CriteriaRowPanel *gone = m_panels.takeLast();
        gone->hide();
        m_layout->removeWidget(gone);
        gone->deleteLater();
    }
    for (int row = 0; row < rows; ++row)
        refresh(row);
    showCurrent(m_query ? m_query->row() : -1);
}

void CriteriaRowsEditor::refresh(int row)
{
    CriteriaRowPanel *panel = m_panels.value(row);
    if (!panel || !m_query)
        return;
    auto value = [&](int column) {
        return korvo::Application::textOf(m_query->rowValue(row, m_query->fieldIndex(columns().at(column))));
    };
    showValue(panel->DBComboBox3, value(0));
    showValue(panel->DBComboBox1, value(1));
    showValue(panel->DBComboBox2, value(2));
    showValue(panel->DBEdit1, value(3));
    showValue(panel->DBEdit2, value(4));
}

void CriteriaRowsEditor::showCurrent(int row)
{
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels.at(i)->setCurrent(i == row);
    if (CriteriaRowPanel *panel = m_panels.value(row))
        ensureWidgetVisible(panel, 0, 0);
}

} // namespace korvo::filter
