#pragma once

#include "search/SearchDialog.h"
#include "search/SearchSql.h"

#include <QVariant>

#include <functional>

class QComboBox;
class QFrame;
class QGridLayout;
class QLineEdit;
class QRadioButton;

namespace korvo::search {

// The search dialogs over a wrapped statement with the two anchors: a search
// panel with the column list, the comparison list, the search box and the
// three case modes; a search rewrites only the condition between the anchors
// and a title click only the sort after them.
class WordSearchDialog : public SearchDialog
{
    Q_OBJECT

public:
    // operators: the comparison list in the order this dialog offers it.
    WordSearchDialog(const Frame &frame, const QStringList &operators, QWidget *parent = nullptr);

    // The comparison part of the search condition (see predicate()).
    QString Predicado(const QString &operador, const QString &valor) const;

    CaseMode caseMode() const;
    // The chosen comparison's own name, whatever the language shows.
    QString comparison() const;
    // The chosen field's own name, whatever title the list shows for it.
    QString searchField() const;

    QFrame *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;

protected:
    void retranslateUi() override;

    // Closes the query, writes the wrapped statement and opens it.
    void openStatement(const QString &sql, const QString &orderField);
    // Fills the column list with the query's field names and preselects the
    // defaultField-th; with dropRowid the last ROWID entry is taken out after
    // the preselection.
    void fillFieldList(int defaultField, bool dropRowid);
    void selectOperator(int defaultOperator);
    // Preselects the defaultField-th entry of the column list, the first when
    // there is no such entry: a search always names a column.
    void preselectField(int defaultField);

    // The condition between the anchors from the panel's state; reopens.
    void applySearch();
    // The sort after the ORDER BY anchor by the column's field; reopens.
    void applyTitleSort(int column);

    // After a search: several rows stay listed and the search ends in its
    // silent abort; exactly one row is the pick, confirmed at once.
    void confirmTheOnlyRow();
    // The value of field resultField (1-based) of the current row; null on
    // an empty result.
    QVariant currentValue(int resultField) const;

    // Layout of the panel: first row lists and search box, second row the
    // case modes. Heirs add their own controls to the first row.
    QGridLayout *panelLayout() const { return m_panelLayout; }

private:
    QGridLayout *m_panelLayout = nullptr;
};

} // namespace korvo::search
