#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <memory>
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

// One entry as the sources list it.
struct MappingEntry
{
    const char16_t *key;
    const char16_t *column;
    const char16_t *api;
    TJSONTipoCampo kind;
};

template<size_t N>
std::unique_ptr<TMapeamento> buildTable(const std::array<MappingEntry, N> &entries)
{
    auto table = std::make_unique<TMapeamento>();
    for (const auto &e : entries) {
        table->append(QString::fromUtf16(e.key),
                      std::make_unique<TDeDadosParaJSON>(QString::fromUtf16(e.column),
                                                         QString::fromUtf16(e.api), e.kind));
    }
    return table;
}

// Frees a table and every mapping it holds, then clears the variable. A
// variable that holds no table is left alone.
void LiberaMapeamento(std::unique_ptr<TMapeamento> &table);

} // namespace contracts::json
