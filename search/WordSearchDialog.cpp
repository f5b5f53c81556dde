#include "search/WordSearchDialog.h"

#include "platform/base/AsciiCase.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/i18n/FieldCaption.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/HourglassCursor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvo::search {

WordSearchDialog::WordSearchDialog(const Frame &frame, const QStringList &operators, QWidget *parent)
    : SearchDialog(frame, parent)
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    m_panelLayout = new QGridLayout(Panel1);
    m_panelLayout->setContentsMargins(6, 6, 6, 4);
    m_panelLayout->setHorizontalSpacing(6);
    m_panelLayout->setVerticalSpacing(4);

    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(12);

    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Each comparison shows in the user's language and keeps its own name.
    for (const QString &comparison : operators)
        ComboBox2->addItem(comparison, comparison);

    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));

    auto *modes = new QHBoxLayout;
    modes->setSpacing(12);
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    modes->addWidget(RadioMaiuscula);
    modes->addWidget(RadioMinuscula);
    modes->addWidget(RadioIdentico);
    modes->addStretch(1);

    m_panelLayout->addWidget(ComboBox1, 0, 0);
    m_panelLayout->addWidget(ComboBox2, 0, 1);
    m_panelLayout->addWidget(Word_Search, 0, 2);
    m_panelLayout->addLayout(modes, 1, 0, 1, 3);
    m_panelLayout->setColumnStretch(0, 2);
    m_panelLayout->setColumnStretch(1, 1);
    m_panelLayout->setColumnStretch(2, 3);
}

QString WordSearchDialog::Predicado(const QString &operador, const QString &valor) const
{
    return predicate(operador, valor);
}

QString WordSearchDialog::searchField() const
{
    return ComboBox1->currentData().toString();
}

QString WordSearchDialog::comparison() const
{
    return ComboBox2->currentData().toString();
}

void WordSearchDialog::retranslateUi()
{
    SearchDialog::retranslateUi();
    RadioMaiuscula->setText(translate(QT_TRANSLATE_NOOP("SearchDialog", "&Maiúsculas")));
    RadioMinuscula->setText(translate(QT_TRANSLATE_NOOP("SearchDialog", "Mi&núsculas")));
    RadioIdentico->setText(translate(QT_TRANSLATE_NOOP("SearchDialog", "&Idêntico")));
    // Each comparison shows in the language and searches by its own name.
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, translate(ComboBox2->itemData(i).toString().toUtf8().constData()));
    korvo::retranslateFieldItems(ComboBox1);
}

CaseMode WordSearchDialog::caseMode() const
{
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    if (RadioIdentico->isChecked())
        return CaseMode::AsTyped;
    return CaseMode::Upper;
}

void WordSearchDialog::openStatement(const QString &sql, const QString &orderField)
{
    query()->close();
    query()->setSql(wrappedStatement(sql, orderField));
    query()->open();
}

void WordSearchDialog::fillFieldList(int defaultField, bool dropRowid)
{
    ComboBox1->clear();
    int rowid = -1;
    for (int i = 0; i < query()->fieldCount(); ++i) {
        const QString name = query()->fieldName(i);
        korvo::addFieldItem(ComboBox1, name);
        if (asciiUpper(name) == u"ROWID")
            rowid = i;
    }
    preselectField(defaultField);
    if (dropRowid && rowid >= 0)
        ComboBox1->removeItem(rowid);
}

void WordSearchDialog::preselectField(int defaultField)
{
    const int at = defaultField - 1;
    ComboBox1->setCurrentIndex(at >= 0 && at < ComboBox1->count() ? at : 0);
}

void WordSearchDialog::selectOperator(int defaultOperator)
{
    ComboBox2->setCurrentIndex(defaultOperator - 1);
}

void WordSearchDialog::applySearch()
{
    korvo::HourglassCursor hourglass;
    QStringList lines = query()->sql();
    replaceCondition(lines, searchCondition(searchField(), comparison(),
                                            Word_Search->text(), caseMode()));
    query()->reopenWith(lines);
}

void WordSearchDialog::applyTitleSort(int column)
{
    korvo::HourglassCursor hourglass;
    QStringList lines = query()->sql();
    replaceSort(lines, query()->fieldName(column));
    query()->reopenWith(lines);
}

void WordSearchDialog::confirmTheOnlyRow()
{
    // Count to at most two rows: several stay listed, one is the pick. The
    // grid stays on the first row meanwhile, not repainted for the steps.
    if (query()->isEmpty())
        return;
    const korvo::GridView::FollowingPause still(grid());
    query()->first();
    if (query()->next()) {
        query()->first();
        throw korvo::SilentAbort();
    }
    B_OKClick();
}

QVariant WordSearchDialog::currentValue(int resultField) const
{
    if (!query()->isActive() || query()->isEmpty())
        return {};
    return query()->value(resultField - 1);
}

} // namespace korvo::search
