#include "rumenlink/suggest/Suggester.h"

#include "rumenlink/suggest/CodeIndex.h"
#include "rumenlink/suggest/FoldedWords.h"

#include <algorithm>
#include <vector>

namespace suggest {

// Per-row working space, sized once for the code table and cleared after
// each row for the codes the row touched only.
struct Suggester::Scratch
{
    std::vector<float> slotBest;     // per code word: the best match in the row
    std::vector<int> touchedIndex;   // per code: its place in touched, or -1
    std::vector<int> touched;        // codes the row reached
    std::vector<char> written;       // per touched code: its code is in the row
    std::vector<float> rowBest;      // per touched code and row word: the best match
    std::vector<double> codeCover;   // per touched code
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
    m_scratch->touchedIndex.assign(m_index->codeCount(), -1);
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
    const QStringList words = foldedWords(description);
    Scratch &s = *m_scratch;
    const size_t rowWords = size_t(words.size());
    const auto touch = [&](int code) {
        int &place = s.touchedIndex[size_t(code)];
        if (place < 0) {
            place = int(s.touched.size());
            s.touched.push_back(code);
            s.written.push_back(0);
            s.rowBest.resize(s.rowBest.size() + rowWords, 0.0f);
        }
        return size_t(place);
    };

    for (size_t i = 0; i < rowWords; ++i) {
        const QString &word = words.at(qsizetype(i));
        for (const CodeIndex::WordMatch &match : m_index->similar(word)) {
            for (const CodeIndex::Posting &posting : m_index->postings(match.word)) {
                const size_t place = touch(posting.code);
                float &slot = s.slotBest[size_t(posting.slot)];
                slot = std::max(slot, match.similarity);
                float &row = s.rowBest[place * rowWords + i];
                row = std::max(row, match.similarity);
            }
        }
        // Two words written apart that a code writes as one ("Sub convexa",
        // "Re inspeção"): the first a prefix's length.
        if (i + 1 < rowWords && word.size() <= 4) {
            // A copy: looking the parts up below may add to the index's store.
            const QList<CodeIndex::WordMatch> joined = m_index->similar(word + words.at(qsizetype(i + 1)));
            for (const CodeIndex::WordMatch &match : joined) {
                // Joined, two words resemble too much by halves ("nelore"
                // in "neloremocho"): only a close reading that needs both
                // words counts.
                if (match.similarity < joinedSimilarity
                    || match.similarity <= similarityTo(*m_index, word, match.word)
                    || match.similarity <= similarityTo(*m_index, words.at(qsizetype(i + 1)), match.word))
                    continue;
                for (const CodeIndex::Posting &posting : m_index->postings(match.word)) {
                    const size_t place = touch(posting.code);
                    float &slot = s.slotBest[size_t(posting.slot)];
                    slot = std::max(slot, match.similarity);
                    for (size_t j : {i, i + 1}) {
                        float &row = s.rowBest[place * rowWords + j];
                        row = std::max(row, match.similarity);
                    }
                }
            }
        }
        // The code written as a word of the row, unless that word is also
        // the code's description ("Gir" for GIR): the same evidence once.
        for (int code : m_index->codesWritten(word)) {
            const size_t place = touch(code);
            if (!m_index->describes(code, word))
                s.written[place] = 1;
            s.rowBest[place * rowWords + i] = 1.0f;
        }
    }

    Ranking ranking;
    size_t bestPlace = 0, secondPlace = 0;
    s.codeCover.resize(s.touched.size());
    for (size_t place = 0; place < s.touched.size(); ++place) {
        const int code = s.touched[place];
        double covered = 0;
        for (int slot = m_index->firstSlot(code); slot < m_index->endSlot(code); ++slot) {
            covered += double(m_index->slotWeight(slot)) * double(s.slotBest[size_t(slot)]);
            s.slotBest[size_t(slot)] = 0.0f;
        }
        const double weight = m_index->codeWeight(code);
        const double codeCover = weight > 0 ? covered / weight : 0.0;
        s.codeCover[place] = codeCover;
        double explained = 0;
        for (size_t i = 0; i < rowWords; ++i)
            explained += double(s.rowBest[place * rowWords + i]);
        const double rowCover = explained / double(rowWords);
        double score = codeCoverWeight * codeCover + rowCoverWeight * rowCover;
        if (s.written[place])
            score += writtenCodeLift * (1.0 - score);
        score = std::clamp(score, 0.0, 1.0);

        if (score > ranking.bestScore || ranking.best < 0) {
            ranking.second = ranking.best;
            ranking.secondScore = ranking.bestScore;
            secondPlace = bestPlace;
            ranking.best = code;
            ranking.bestScore = score;
            bestPlace = place;
        } else if (score > ranking.secondScore || ranking.second < 0) {
            ranking.second = code;
            ranking.secondScore = score;
            secondPlace = place;
        }
        s.touchedIndex[size_t(code)] = -1;
    }
    // "Gir x Holandês": the second code is named in full by words the best
    // one leaves unexplained; the row mixes two codes.
    if (ranking.second >= 0 && s.codeCover[secondPlace] >= mixtureCover) {
        for (size_t i = 0; i < rowWords && !ranking.mixture; ++i)
            ranking.mixture = s.rowBest[secondPlace * rowWords + i] > 0 && s.rowBest[bestPlace * rowWords + i] == 0;
    }
    s.touched.clear();
    s.written.clear();
    s.rowBest.clear();
    return ranking;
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
