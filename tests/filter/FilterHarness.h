#pragma once

// What the filter dialog tests share: a hostdb database with a known
// supplier catalogue playing the host, "Data_Base" attached to it, the
// exception hook caught, every message box answered and recorded, and the
// modal run handed to a script that drives the real widgets.

#include "framework/C_FiltroGlobal2.h"
#include "framework/CriteriaRowsEditor.h"
#include "platform/app/Application.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageBox.h"
#include "tests/ModalRun.h"
#include "tests/ModuleHarness.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>

struct Supplier
{
    int code;
    const char *name;
    const char *city;   // null for none
    const char *since;  // dd/mm/yyyy
};

inline const Supplier suppliers[] = {
    {1, "Fazenda Boa Vista Ltda", "Goiânia", "15/01/2020"},
    {2, "Agropecuária São José", "Campo Grande", "01/02/2020"},
    {3, "Fazenda D'Ávila", nullptr, "14/02/2020"},
    {4, "Pecuária 100% Nelore", "Cuiabá", "28/02/2020"},
    {5, "Agro_Norte S.A.", "Goiânia", "29/02/2020"},
    {6, "Estância -- Sul", nullptr, "10/03/2020"},
    {7, "Sítio /* Velho */", "Cuiabá", "11/03/2020"},
    {8, "FAZENDA RIO VERDE", "Rio Verde", "01/04/2021"},
};

// The list's statement as a list window holds it: wrapped, with its anchors.
inline QStringList supplierStatement(const QString &where = {})
{
    return {QStringLiteral("SELECT * FROM ("),
            QStringLiteral("select f.codigo_fornecedor \"Código\", f.razao_social \"Razão Social\", "
                           "f.cidade \"Cidade\", f.data_cadastro \"Cadastro\" from korvo_mat.fornecedor f")
                + where,
            QStringLiteral(")"), QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
            QStringLiteral("ORDER BY \"Razão Social\"")};
}

class FilterHarness : public ModuleHarness
{
public:
    using Script = std::function<void(TF_FiltroGlobal2 *)>;

    FilterHarness()
        : ModuleHarness(hostdb::TempHostDb::Data::Empty)
    {
        for (const Supplier &s : suppliers) {
            host.exec(QStringLiteral("INSERT INTO korvo_mat.fornecedor (codigo_fornecedor, razao_social, cidade, "
                                     "ativo, data_cadastro) VALUES (:c, :n, :m, :a, TO_DATE(:d, 'DD/MM/YYYY'))"),
                      {{QStringLiteral("c"), s.code},
                       {QStringLiteral("n"), QString::fromUtf8(s.name)},
                       {QStringLiteral("m"), s.city ? QVariant(QString::fromUtf8(s.city)) : QVariant()},
                       {QStringLiteral("a"), s.code % 2},
                       {QStringLiteral("d"), QString::fromLatin1(s.since)}});
        }
    }

    // The next modal runs are the dialog's real exec(), with the script
    // played inside the loop; a dialog the script left open is cancelled.
    void answerWith(Script script)
    {
        korvo::MessageBox::setDialogRunner([this, script](QDialog *dialog) {
            ++runs;
            return modalrun::exec(dialog, [script](QDialog *shown) {
                script(static_cast<TF_FiltroGlobal2 *>(shown));
            });
        });
    }

    // Texts of the message boxes shown so far.
    static QStringList messages()
    {
        QStringList texts;
        for (const auto &shown : korvo::MessageBox::history())
            texts << shown.text;
        return texts;
    }

    // Codes (first column) of every row of a query, read from its start.
    static QList<int> codes(korvo::Query &query)
    {
        QList<int> out;
        const int count = query.recordCount();
        for (int row = 0; row < count; ++row)
            out << query.rowValue(row, 0).toInt();
        return out;
    }

    int runs = 0;
};

// Driving one criteria row through its panel, as a user would.
class RowDriver
{
public:
    RowDriver(TF_FiltroGlobal2 *dialog, int row) : m_dialog(dialog), m_row(row) {}

    korvo::filter::CriteriaRowPanel *panel() const { return m_dialog->DBCtrlGrid1->panel(m_row); }

    // Picks an item with the keyboard, stepping from the one shown (each
    // step is a change, as for a user); from none, Home comes first.
    const RowDriver &choose(QComboBox *combo, const QString &text) const
    {
        const int target = combo->findText(text);
        if (target < 0)
            qWarning("no item %s", qPrintable(text));
        if (combo->currentIndex() < 0)
            QTest::keyClick(combo, Qt::Key_Home);
        while (target >= 0 && combo->currentIndex() != target) {
            const int before = combo->currentIndex();
            QTest::keyClick(combo, target > before ? Qt::Key_Down : Qt::Key_Up);
            if (combo->currentIndex() == before)
                break;
        }
        return *this;
    }

    // Clicks into an edit, clears it and types.
    const RowDriver &type(QLineEdit *edit, const QString &text) const
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
        return *this;
    }

    // Key by key; QTest::keyClicks takes ASCII only, so the rest goes as
    // key events that carry their text.
    static void typeText(QWidget *widget, const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(widget, char(c.unicode()));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &press);
            QApplication::sendEvent(widget, &release);
        }
    }

    // Fills the row: connector, field, operator, values.
    const RowDriver &fill(const QString &conector, const QString &campo, const QString &operador,
                          const QString &valor1 = {}, const QString &valor2 = {}) const
    {
        choose(panel()->DBComboBox3, conector);
        choose(panel()->DBComboBox1, campo);
        choose(panel()->DBComboBox2, operador);
        if (!valor1.isEmpty())
            type(panel()->DBEdit1, valor1);
        if (!valor2.isEmpty())
            type(panel()->DBEdit2, valor2);
        return *this;
    }

private:
    TF_FiltroGlobal2 *m_dialog;
    int m_row;
};

// Adds a row with the navigator and returns its driver.
inline RowDriver addRow(TF_FiltroGlobal2 *dialog)
{
    dialog->DBNavigator1Insert->click();
    return RowDriver(dialog, dialog->DBCtrlGrid1->panelCount() - 1);
}
