#include "rumenlink/suggest/CodeIndex.h"

#include "rumenlink/suggest/FoldedWords.h"
#include "rumenlink/suggest/Thesaurus.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace suggest {

namespace {

// The word's trigrams, padded by a blank at each end so short words and
// their ends count; three UTF-16 units packed in one number.
QList<quint64> trigrams(const QString &word)
{
    const QString padded = u' ' + word + u' ';
    QList<quint64> out;
    for (qsizetype i = 0; i + 3 <= padded.size(); ++i) {
        const quint64 key = (quint64(padded.at(i).unicode()) << 32) | (quint64(padded.at(i + 1).unicode()) << 16)
            | quint64(padded.at(i + 2).unicode());
        if (!out.contains(key))
            out << key;
    }
    return out;
}

// A trigram filed under the word's first letter.
quint64 keyed(const QString &word, quint64 trigram)
{
    return trigram ^ (quint64(word.front().unicode()) << 48);
}

// Letters inserted, dropped, changed or two neighbours swapped (optimal
// string alignment).
int editDistance(const QString &a, const QString &b)
{
    const qsizetype n = a.size(), m = b.size();
    std::vector<int> before(size_t(m + 1)), previous(size_t(m + 1)), current(size_t(m + 1));
    for (qsizetype j = 0; j <= m; ++j)
        previous[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a.at(i - 1) == b.at(j - 1) ? 0 : 1;
            int d = std::min({previous[size_t(j)] + 1, current[size_t(j - 1)] + 1, previous[size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a.at(i - 1) == b.at(j - 2) && a.at(i - 2) == b.at(j - 1))
                d = std::min(d, before[size_t(j - 2)] + 1);
            current[size_t(j)] = d;
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[size_t(m)];
}

// The word itself, then what it may be the plural of, in Portuguese and
// Spanish: lesões and leones, animais, papéis, jovens, corrales, bois.
QStringList singulars(const QString &word)
{
    QStringList out{word};
    const auto ending = [&](const char16_t *plural, const char16_t *singular) {
        const QStringView p(plural);
        if (word.size() >= p.size() + 3 && word.endsWith(p))
            out << word.chopped(p.size()) + QStringView(singular);
    };
    ending(u"oes", u"ao");
    ending(u"aes", u"ao");
    ending(u"ais", u"al");
    ending(u"eis", u"el");
    ending(u"ns", u"m");
    ending(u"es", u"");
    ending(u"s", u"");
    return out;
}

// A number without its leading zeros ("04" is 4); empty when word is not
// a number.
QString plainNumber(const QString &word)
{
    if (word.isEmpty() || !std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isDigit(); }))
        return {};
    qsizetype zeros = 0;
    while (zeros + 1 < word.size() && word.at(zeros) == u'0')
        ++zeros;
    return word.mid(zeros);
}

} // namespace

CodeIndex::CodeIndex(const TraceCodes &codes)
{
    m_firstName.reserve(codes.size() + 1);
    for (int c = 0; c < codes.size(); ++c) {
        m_firstName.push_back(int(m_nameCode.size()));
        const QList<DescribedWord> words = describedWords(codes.at(c).description);
        addName(c, words, false);
        // The explanation as a name of its own: "Ausente" reads as well as
        // "Magra" for "Magra - gordura ausente".
        if (std::any_of(words.cbegin(), words.cend(), [](const DescribedWord &w) { return w.explains; }))
            addName(c, words, true);
        const QString written = foldedCode(codes.at(c).code);
        // One character is too common in a description ("Escassa - 1 a 3 mm")
        // to be read as a code.
        if (written.size() >= 2)
            m_written[written] << c;
        if (const QString number = plainNumber(written); !number.isEmpty())
            m_numbered[number] = m_numbered.contains(number) ? -1 : c;
    }
    m_firstName.push_back(int(m_nameCode.size()));
    m_firstSlot.push_back(int(m_slotWord.size()));

    // Inverse document frequency over the codes.
    const double n = double(codes.size());
    m_slotWeight.resize(m_slotWord.size());
    for (size_t s = 0; s < m_slotWord.size(); ++s)
        m_slotWeight[s] = float(std::log(1.0 + n / double(m_codesSaying.at(m_slotWord[s]))))
            * (m_slotExplains[s] ? explanationWeight : 1.0f);
    m_nameWeight.assign(m_nameCode.size(), 0.0f);
    for (size_t name = 0; name < m_nameCode.size(); ++name) {
        for (int s = m_firstSlot[name]; s < m_firstSlot[name + 1]; ++s)
            m_nameWeight[name] += m_slotWeight[s];
    }
    m_shared.assign(m_words.size(), 0);
}

// The whole description, or its explanation alone, weighed as a name.
void CodeIndex::addName(int code, const QList<DescribedWord> &words, bool explanationAlone)
{
    const int name = int(m_nameCode.size());
    m_nameCode.push_back(code);
    m_firstSlot.push_back(int(m_slotWord.size()));
    for (const auto &[word, explains] : words) {
        if (explanationAlone && !explains)
            continue;
        auto id = m_wordIds.constFind(word);
        if (id == m_wordIds.cend()) {
            id = m_wordIds.insert(word, int(m_words.size()));
            m_words << word;
            const QList<quint64> own = trigrams(word);
            for (quint64 t : own)
                m_trigramWords[keyed(word, t)] << *id;
            m_trigramCount << own.size();
            m_equal << QList<WordMatch>{WordMatch{*id, 1.0f}};
            m_postings.append(QList<Posting>());
            m_codesSaying << 0;
        }
        if (!explanationAlone)
            ++m_codesSaying[*id];
        m_postings[*id] << Posting{name, int(m_slotWord.size())};
        m_slotWord.push_back(*id);
        m_slotExplains.push_back(explains && !explanationAlone);
    }
}

bool CodeIndex::describes(int code, const QString &word) const
{
    const int id = wordId(word);
    const int name = m_firstName[code];
    return id >= 0 && std::find(m_slotWord.begin() + m_firstSlot[name], m_slotWord.begin() + m_firstSlot[name + 1], id)
        != m_slotWord.begin() + m_firstSlot[name + 1];
}

int CodeIndex::numberedCode(const QString &word) const
{
    return m_numbered.value(plainNumber(word), -1);
}

bool CodeIndex::isShared(const QString &word) const
{
    const int id = wordId(word);
    return id >= 0 && codeCount() >= 2 && m_codesSaying.at(id) == codeCount();
}

const QList<CodeIndex::WordMatch> &CodeIndex::similar(const QString &word, bool cut) const
{
    // Numbers are equal or different (30 is not 36): answered without
    // keeping them, as a catalogue's numbers rarely repeat.
    if (word.front().isDigit()) {
        static const QList<WordMatch> none;
        int id = wordId(word);
        // 04 is 4.
        if (id < 0 && word.front() == u'0')
            id = wordId(plainNumber(word));
        return id < 0 ? none : m_equal.at(id);
    }
    // The dot matters only to a word too short to abbreviate without it.
    cut = cut && word.size() < abbreviationLength;
    const QString key = cut ? word + u'.' : word;
    auto found = m_similar.constFind(key);
    if (found == m_similar.cend())
        found = m_similar.insert(key, findSimilar(word, cut));
    return *found;
}

QList<CodeIndex::WordMatch> CodeIndex::findSimilar(const QString &word, bool cut) const
{
    // A word the code table writes is that word, not a misspelling of
    // another ("novilho" beside "novilha"); so is its plural ("animais",
    // "corrales").
    for (const QString &singular : singulars(word)) {
        if (const int exact = m_wordIds.value(singular, -1); exact >= 0)
            return {WordMatch{exact, 1.0f}};
    }

    // The candidates begin with the same letter and share trigrams: people
    // misspell the middle and the end of a word, rarely its first letter
    // ("externo" is not a misspelt "interno"). The similarity is the edit
    // distance's.
    const QList<quint64> own = trigrams(word);
    std::vector<int> &touched = m_reached;
    touched.clear();
    for (quint64 t : own) {
        const auto words = m_trigramWords.constFind(keyed(word, t));
        if (words == m_trigramWords.cend())
            continue;
        for (int w : *words) {
            if (m_shared[w]++ == 0)
                touched.push_back(w);
        }
    }
    const Thesaurus &thesaurus = Thesaurus::trade();
    QList<WordMatch> matches;
    for (int w : touched) {
        const int shared = std::exchange(m_shared[w], 0);
        const QString &other = m_words.at(w);
        // An abbreviation shares all of its trigrams but the last; a word
        // a quarter edited at most loses three trigrams per edit. Clerks
        // cut a word at four letters or more, or mark the cut with a dot
        // ("Exp."): "con" and "gir" abbreviate nothing.
        const bool abbreviates =
            (word.size() >= abbreviationLength || (cut && word.size() >= 2)) && other.startsWith(word);
        const qsizetype edits = std::max(word.size(), other.size()) / 4;
        if (!abbreviates
            && (std::abs(word.size() - other.size()) > edits
                || shared < std::max(own.size(), m_trigramCount.at(w)) - 3 * edits))
            continue;
        // A letter off never turns a female into a male, an entire animal
        // into a castrated one, nor a polled breed ("mocho") into a male.
        if (!abbreviates && thesaurus.crossesCategory(word, other))
            continue;
        const qsizetype longer = std::max(word.size(), other.size());
        float similarity = 1.0f - float(editDistance(word, other)) / float(longer);
        // Clerks abbreviate; the code tables write words out. A code's word
        // at the start of a longer one ("gir" in "girolanda") is no
        // abbreviation.
        if (abbreviates)
            similarity = std::max(similarity, abbreviationSimilarity);
        if (similarity >= minimumSimilarity)
            matches << WordMatch{w, similarity};
    }
    return matches;
}

} // namespace suggest
