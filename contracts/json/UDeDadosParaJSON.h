#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace contracts::json {

// The kind of a JSON value.
enum class TJSONTipoCampo : quint8 {
    tpString = 0,    // text
    tpNumeric = 1,   // decimal number
    tpInteger = 2,   // whole number
    tpBoolean = 3,
    tpDate = 4,
    tpDateTime = 5,  // date and time (no table uses it)
    tpMoney = 6,     // monetary amount
};

QString tipoCampoName(TJSONTipoCampo kind);   // "tpString", ...

// One mapping: which dataset column feeds which JSON field, as what kind.
class TDeDadosParaJSON
{
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon)
        : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI),
          FTipoDoCampoJSON(ATipoDoCampoJSon) {}

    QString NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString &value) { FNomeColunaDataSet = value; }
    QString NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString &value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A mapping table: (key, mapping) pairs in insertion order, not sorted; keys
// may repeat. The table owns its mappings.
class TMapeamento
{
public:
    void append(const QString &key, std::unique_ptr<TDeDadosParaJSON> mapping)
    {
        m_entries.emplace_back(key, std::move(mapping));
    }
    int count() const { return int(m_entries.size()); }
    QString key(int index) const { return m_entries.at(size_t(index)).first; }
    const TDeDadosParaJSON &mapping(int index) const { return *m_entries.at(size_t(index)).second; }
    // Takes a mapping out of the table (its slot left empty); used when freeing.
    std::unique_ptr<TDeDadosParaJSON> take(int index) { return std::move(m_entries.at(size_t(index)).second); }

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_entries;
};

// One entry of a table as its source lists it: the dataset column that
// feeds a JSON field, and as what kind. The key is the column; a table keyed
// by JSON name gives only the key (no column, no field).
struct MappingEntry
{
    const char16_t *key = nullptr;   // null: the column
    const char16_t *column = u"";
    const char16_t *jsonField = u"";
    TJSONTipoCampo kind = TJSONTipoCampo::tpString;
};

std::unique_ptr<TMapeamento> buildTable(std::span<const MappingEntry> entries);

// Frees a table and every mapping it holds, then clears the variable. A
// variable that holds no table is left alone.
void LiberaMapeamento(std::unique_ptr<TMapeamento> &table);

} // namespace contracts::json
