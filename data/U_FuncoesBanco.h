#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// Free routines that read the host's database. Each opens a query of its own
// on "Data_Base" and closes it before returning; database errors propagate
// as korvo::DatabaseError (LogotipoEmpresa alone swallows them).

// One column of the row BuscaRegistro found: its name, its data type and
// its value as text (empty for a null column).
struct RegistroCampo
{
    QString name;
    QMetaType type;
    QString value;
};

// The row BuscaRegistro found, read by position (0 = first column of Campos)
// or by column name (case-insensitive).
class Registro
{
public:
    explicit Registro(QList<RegistroCampo> fields = {}) : m_fields(std::move(fields)) {}
    int count() const { return int(m_fields.size()); }
    const RegistroCampo &at(int index) const { return m_fields.at(index); }
    const RegistroCampo &operator[](int index) const { return m_fields.at(index); }
    // The value of a column by name; empty when there is none.
    QString value(const QString &name) const;
    int indexOf(const QString &name) const;   // -1 when absent

private:
    QList<RegistroCampo> m_fields;
};

// The name of a company in upper case (a to z only), "<Todas>" for a code
// <= 0 (without a query), the empty text when unknown or null.
QString NomeEmpresa(double Codigo);

// The logo of the session's current company; a null image when there is
// none or anything fails.
QImage LogotipoEmpresa();

// "SELECT Campos FROM Tabela WHERE CampoChave = :1 [AND (Condicao)]" with
// the key bound. BuscaValor sends the key as text (Null as the empty text)
// and returns the first column of the first row (Null when none).
// BuscaRegistro sends the key with its own type and returns the first row,
// or nothing. Tabela, Campos, CampoChave and Condicao are the program's
// own texts, never user input.
QVariant BuscaValor(const QString &Tabela, const QString &Campos, const QString &CampoChave,
                    const QString &Condicao, const QVariant &Chave);
std::optional<Registro> BuscaRegistro(const QString &Tabela, const QString &Campos,
                                      const QString &CampoChave, const QString &Condicao,
                                      const QVariant &Chave);

// The session's current company as an int variant (null reads as 0).
QVariant EmpresaAtual();

// The database server's clock.
QDateTime DataHoraServidor();

// The host's connection parameters handed over in korvo.korvo_session, as
// "name=value" lines each ended by CR LF, in n_value order, every "*BDE*"
// removed from the names; the rows are deleted afterwards (no commit).
QString ParametrosSessaoBDE();

// ValorVerdadeiro when Condicao converts to true, else ValorFalso. Throws
// korvo::ConversionError when Condicao has no truth value.
QVariant IIF(const QVariant &Condicao, const QVariant &ValorVerdadeiro, const QVariant &ValorFalso);

// The truth value of a variant as IIF reads it: numbers are true when not
// zero, texts "true"/"false" (any case) or numbers. Throws ConversionError.
bool variantToBool(const QVariant &value);
