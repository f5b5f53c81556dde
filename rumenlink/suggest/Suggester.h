#pragma once

#include "rumenlink/suggest/FoldedWords.h"
#include "rumenlink/suggest/TraceCode.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace suggest {

class CodeIndex;

// The code proposed for a catalogue row; none when code is empty.
struct Suggestion
{
    QString code;
    double score = 0;   // 0 to 1

    bool isNone() const { return code.isEmpty(); }
};

// When nothing is clearly best the suggester says nothing. Both values were
// chosen on the case table (docs/rumenlink.md, "Suggested links").
struct Thresholds
{
    double minimum = 0.55;  // the best candidate's least score
    double margin = 0.10;   // its least lead over the second
};

// The two best candidates for a description, before abstaining.
struct Ranking
{
    int best = -1;   // index in the code table; -1 when no code shares a word
    double bestScore = 0;
    int second = -1;
    double secondScore = 0;
    bool mixture = false;   // the row names the second code too, in words the best leaves out
};

// Proposes, for a catalogue description, the traceability code a user
// reading both would choose.
//
// A code scores by how much of its description the row's words cover
// (weighted by how rare each word is among the codes) and, less, by how
// much of the row its words explain; so "Nelore Mocho" wins over "Nelore"
// when the row says "mocho" and loses when it does not. A description that
// explains itself after a dash or in brackets is scored twice, whole and
// by its explanation alone, and the better kept. Words match when equal, a
// few letters off or abbreviated. A code written in the row as a word of
// its own ("Exportação UE") lifts its score 60% of the way to 1. A bare
// number that is a code's own number speaks for it; beside only words
// every code says ("Acabamento 3" among the finish codes) it names it.
//
// A row that names a second code in full with words the best code does not
// explain mixes two codes: no suggestion. A row that
// says a kind the thesaurus marks exclusive (a cross: "Angus x Nelore",
// "Meio sangue Angus") competes only among the codes that say it too.
//
// Only the codes that share a word (or a trigram of one) with the row are
// scored, through the code table's index; the cost of a row does not grow
// with the table. Not for use from two threads at once (scratch space).
class Suggester
{
public:
    explicit Suggester(TraceCodes codes, Thresholds thresholds = {});
    ~Suggester();
    Suggester(Suggester &&) noexcept;
    Suggester &operator=(Suggester &&) noexcept;

    Suggestion suggest(const QString &description) const;
    Ranking rank(const QString &description) const;
    // The ranking's best code, unless below the minimum, too close to the
    // second, or mixed with it.
    Suggestion decide(const Ranking &ranking) const;

    const TraceCodes &codes() const { return m_codes; }
    Thresholds thresholds() const { return m_thresholds; }
    void setThresholds(Thresholds thresholds) { m_thresholds = thresholds; }

    // Weights of the score (documented with the thresholds).
    static constexpr double codeCoverWeight = 0.7;
    static constexpr double rowCoverWeight = 0.3;
    static constexpr double writtenCodeLift = 0.6;
    static constexpr float joinedSimilarity = 0.75f;
    // A second code this well covered, by words the best does not explain,
    // makes the row a mixture of two.
    static constexpr double mixtureCover = 0.75;

private:
    struct Scratch;

    // The steps of rank(): each row word against the code words, two words
    // joined, the code itself; then the touched codes scored.
    void matchWord(const Words &words, size_t i) const;
    void matchJoined(const QStringList &words, size_t i) const;
    void matchWrittenCode(const QStringList &words, size_t i) const;
    void matchNumber(const QStringList &words, size_t i) const;
    int namedByNumber(const QStringList &words) const;
    Ranking scoreTouched() const;
    void rankName(Ranking &ranking, int code, double score, size_t place) const;
    bool admits(int code) const;
    bool isMixture(const Ranking &ranking) const;

    TraceCodes m_codes;
    Thresholds m_thresholds;
    std::unique_ptr<CodeIndex> m_index;
    std::unique_ptr<Scratch> m_scratch;
};

// A catalogue row as the suggester needs it.
struct CatalogueRow
{
    QString key;          // how the row is known (the grid's first column)
    QString description;
    bool linked = false;
};

struct RowSuggestion
{
    QString key;
    Suggestion suggestion;   // none when the suggester abstains
};

// One entry per row with no link, in the rows' order.
QList<RowSuggestion> suggestLinks(const QList<CatalogueRow> &rows, const Suggester &suggester);

} // namespace suggest
