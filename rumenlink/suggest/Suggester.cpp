#include "rumenlink/suggest/Suggester.h"

#include "rumenlink/suggest/CodeIndex.h"
#include "rumenlink/suggest/FoldedWords.h"
#include "rumenlink/suggest/Thesaurus.h"

#include <algorithm>
#include <vector>

namespace suggest {

// Per-row working space, sized once for the code table and cleared after
// each row for the names the row touched only. A code has one name or two
// (CodeIndex); each is scored on its own.
struct Suggester::Scratch
{
    std::vector<float> slotBest;     // per name word: the best match in the row
    std::vector<int> touchedIndex;   // per name: its place in touched, or -1
    std::vector<int> touched;        // names the row reached
    std::vector<char> written;       // per touched name: its code is in the row
    std::vector<float> rowBest;      // per touched name and row word: the best match
    std::vector<double> codeCover;   // per touched name
    QStringList exclusive;           // the row's words a code must say too
    int named = -1;                  // the code the row names by its number
    size_t rowWords = 0;
    size_t bestPlace = 0;
    size_t secondPlace = 0;

    // The name's place among the touched ones, made on its first touch.
    size_t touch(int name)
    {
        int &place = touchedIndex[size_t(name)];
        if (place < 0) {
            place = int(touched.size());
            touched.push_back(name);
            written.push_back(0);
            rowBest.resize(rowBest.size() + rowWords, 0.0f);
        }
        return size_t(place);
    }

    float &rowWord(size_t place, size_t word) { return rowBest[place * rowWords + word]; }

    // Row words first..last match the word of posting this well.
    void note(const CodeIndex::Posting &posting, float similarity, size_t first, size_t last)
    {
        const size_t place = touch(posting.name);
        float &slot = slotBest[size_t(posting.slot)];
        slot = std::max(slot, similarity);
        for (size_t i = first; i <= last; ++i)
            rowWord(place, i) = std::max(rowWord(place, i), similarity);
    }

    void clear()
    {
        for (int name : touched)
            touchedIndex[size_t(name)] = -1;
        touched.clear();
        written.clear();
        rowBest.clear();
        exclusive.clear();
        named = -1;
    }
};

namespace {

float similarityTo(const CodeIndex &index, const QString &word, int vocabularyWord)
{
    for (const CodeIndex::WordMatch &match : index.similar(word)) {
        if (match.word == vocabularyWord)
            return match.similarity;
    }
    return 0;
}

} // namespace

Suggester::Suggester(TraceCodes codes, Thresholds thresholds)
    : m_codes(std::move(codes))
    , m_thresholds(thresholds)
    , m_index(std::make_unique<CodeIndex>(m_codes))
    , m_scratch(std::make_unique<Scratch>())
{
    m_scratch->slotBest.assign(m_index->slotCount(), 0.0f);
    m_scratch->touchedIndex.assign(m_index->nameCount(), -1);
}

Suggester::~Suggester() = default;
Suggester::Suggester(Suggester &&) noexcept = default;
Suggester &Suggester::operator=(Suggester &&) noexcept = default;

Suggestion Suggester::suggest(const QString &description) const
{
    return decide(rank(description));
}

Suggestion Suggester::decide(const Ranking &ranking) const
{
    if (ranking.best < 0 || ranking.mixture || ranking.bestScore < m_thresholds.minimum
        || ranking.bestScore - ranking.secondScore < m_thresholds.margin)
        return {};
    return {m_codes.at(ranking.best).code, ranking.bestScore};
}

Ranking Suggester::rank(const QString &description) const
{
    const Words read = readWords(description);
    const QStringList &words = read.list;
    m_scratch->rowWords = size_t(words.size());
    if (const Thesaurus &thesaurus = Thesaurus::trade(); thesaurus.hasExclusive()) {
        for (const QString &word : words) {
            if (thesaurus.isExclusive(word))
                m_scratch->exclusive << word;
        }
    }
    m_scratch->named = namedByNumber(words);
    for (size_t i = 0; i < m_scratch->rowWords; ++i) {
        matchWord(read, i);
        matchJoined(words, i);
        matchWrittenCode(words, i);
        matchNumber(words, i);
    }
    Ranking ranking = scoreTouched();
    ranking.mixture = isMixture(ranking);
    m_scratch->clear();
    return ranking;
}

void Suggester::matchWord(const Words &words, size_t i) const
{
    const qsizetype at = qsizetype(i);
    for (const CodeIndex::WordMatch &match : m_index->similar(words.list.at(at), words.isCut(at))) {
        for (const CodeIndex::Posting &posting : m_index->postings(match.word))
            m_scratch->note(posting, match.similarity, i, i);
    }
}

// Two words written apart that a code writes as one ("Sub convexa", "Re
// inspeção"): the first a prefix's length.
void Suggester::matchJoined(const QStringList &words, size_t i) const
{
    if (i + 1 >= size_t(words.size()) || words.at(qsizetype(i)).size() > 4)
        return;
    const QString &first = words.at(qsizetype(i));
    const QString &second = words.at(qsizetype(i + 1));
    // A copy: looking the parts up below may add to the index's store.
    const QList<CodeIndex::WordMatch> joined = m_index->similar(first + second);
    for (const CodeIndex::WordMatch &match : joined) {
        // Joined, two words resemble too much by halves ("nelore" in
        // "neloremocho"): only a close reading that needs both words counts.
        if (match.similarity < joinedSimilarity || match.similarity <= similarityTo(*m_index, first, match.word)
            || match.similarity <= similarityTo(*m_index, second, match.word))
            continue;
        for (const CodeIndex::Posting &posting : m_index->postings(match.word))
            m_scratch->note(posting, match.similarity, i, i + 1);
    }
}

// The code written as a word of the row, unless that word also reads as
// a word of the code's description ("Gir" for GIR, "Nel." for NEL,
// Nelore): the same evidence once.
void Suggester::matchWrittenCode(const QStringList &words, size_t i) const
{
    const QString &word = words.at(qsizetype(i));
    for (int code : m_index->codesWritten(word)) {
        const int whole = m_scratch->touchedIndex[size_t(m_index->firstName(code))];
        const bool lifts = !m_index->describes(code, word) && (whole < 0 || m_scratch->rowWord(size_t(whole), i) == 0);
        for (int name = m_index->firstName(code); name < m_index->endName(code); ++name) {
            const size_t place = m_scratch->touch(name);
            if (lifts)
                m_scratch->written[place] = 1;
            m_scratch->rowWord(place, i) = 1.0f;
        }
    }
}

// Clerks put the code's number before its name ("2 - Escassa"): the number
// explains itself for that code, though one digit alone is too common
// ("1 a 3 mm") to lift it as a written code does.
void Suggester::matchNumber(const QStringList &words, size_t i) const
{
    const QString &word = words.at(qsizetype(i));
    if (!word.front().isDigit())
        return;
    const int code = m_index->numberedCode(word);
    if (code < 0 || m_index->codesWritten(word).contains(code))
        return;
    for (int name = m_index->firstName(code); name < m_index->endName(code); ++name)
        m_scratch->rowWord(m_scratch->touch(name), i) = 1.0f;
}

// A number beside only the words every code says ("Acabamento 3", "Idade
// 4") can only be the code's own number: the code with that number, or -1.
int Suggester::namedByNumber(const QStringList &words) const
{
    int code = -1;
    for (const QString &word : words) {
        if (word.front().isDigit()) {
            if (code >= 0)
                return -1;
            code = m_index->numberedCode(word);
            if (code < 0)
                return -1;
        } else if (!m_index->isShared(word)) {
            return -1;
        }
    }
    return code;
}

Ranking Suggester::scoreTouched() const
{
    Scratch &s = *m_scratch;
    Ranking ranking;
    s.bestPlace = s.secondPlace = 0;
    s.codeCover.resize(s.touched.size());
    for (size_t place = 0; place < s.touched.size(); ++place) {
        const int name = s.touched[place];
        const int code = m_index->codeOf(name);
        double covered = 0;
        for (int slot = m_index->firstSlot(name); slot < m_index->endSlot(name); ++slot) {
            covered += double(m_index->slotWeight(slot)) * double(s.slotBest[size_t(slot)]);
            s.slotBest[size_t(slot)] = 0.0f;
        }
        if (!admits(code)) {
            s.codeCover[place] = 0;
            continue;
        }
        const double weight = m_index->nameWeight(name);
        s.codeCover[place] = weight > 0 ? covered / weight : 0.0;
        double explained = 0;
        for (size_t i = 0; i < s.rowWords; ++i)
            explained += double(s.rowWord(place, i));
        double score = codeCoverWeight * s.codeCover[place] + rowCoverWeight * explained / double(s.rowWords);
        if (s.written[place])
            score += writtenCodeLift * (1.0 - score);
        if (code == s.named)
            score = 1.0;
        score = std::clamp(score, 0.0, 1.0);
        rankName(ranking, code, score, place);
    }
    return ranking;
}

// The best two codes, each by the better of its names.
void Suggester::rankName(Ranking &ranking, int code, double score, size_t place) const
{
    Scratch &s = *m_scratch;
    if (code == ranking.best) {
        if (score > ranking.bestScore) {
            ranking.bestScore = score;
            s.bestPlace = place;
        }
        return;
    }
    if (code == ranking.second) {
        if (score <= ranking.secondScore)
            return;
        ranking.secondScore = score;
        s.secondPlace = place;
        if (score > ranking.bestScore) {
            std::swap(ranking.best, ranking.second);
            std::swap(ranking.bestScore, ranking.secondScore);
            std::swap(s.bestPlace, s.secondPlace);
        }
        return;
    }
    if (score > ranking.bestScore || ranking.best < 0) {
        ranking.second = ranking.best;
        ranking.secondScore = ranking.bestScore;
        s.secondPlace = s.bestPlace;
        ranking.best = code;
        ranking.bestScore = score;
        s.bestPlace = place;
    } else if (score > ranking.secondScore || ranking.second < 0) {
        ranking.second = code;
        ranking.secondScore = score;
        s.secondPlace = place;
    }
}

// A row that says a cross ("Angus x Nelore") is no pure breed, however well
// a breed's name is covered: only the codes that say it too compete.
bool Suggester::admits(int code) const
{
    return std::all_of(m_scratch->exclusive.cbegin(), m_scratch->exclusive.cend(),
                       [&](const QString &word) { return m_index->describes(code, word); });
}

// The second code is named in full by words the best one leaves
// unexplained, by either of its names: the row is two codes side by side.
bool Suggester::isMixture(const Ranking &ranking) const
{
    Scratch &s = *m_scratch;
    if (ranking.second < 0 || s.codeCover[s.secondPlace] < mixtureCover)
        return false;
    const auto bestExplains = [&](size_t i) {
        for (int name = m_index->firstName(ranking.best); name < m_index->endName(ranking.best); ++name) {
            const int place = s.touchedIndex[size_t(name)];
            if (place >= 0 && s.rowWord(size_t(place), i) > 0)
                return true;
        }
        return false;
    };
    for (size_t i = 0; i < s.rowWords; ++i) {
        if (s.rowWord(s.secondPlace, i) > 0 && !bestExplains(i))
            return true;
    }
    return false;
}

QList<RowSuggestion> suggestLinks(const QList<CatalogueRow> &rows, const Suggester &suggester)
{
    QList<RowSuggestion> out;
    for (const CatalogueRow &row : rows) {
        if (!row.linked)
            out << RowSuggestion{row.key, suggester.suggest(row.description)};
    }
    return out;
}

} // namespace suggest
