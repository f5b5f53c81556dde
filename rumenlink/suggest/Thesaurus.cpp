#include "rumenlink/suggest/Thesaurus.h"

#include "rumenlink/suggest/FoldedWords.h"
#include "rumenlink/suggest/TextFileError.h"

#include <QFile>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

static void initThesaurusResource()
{
    Q_INIT_RESOURCE(thesaurus);
}

namespace suggest {

namespace {

// The word as written, or with an s more (bois, cruzamentos).
bool sameWord(const QString &word, const QString &form)
{
    return word == form
        || (form.size() >= 3 && word.size() == form.size() + 1 && word.endsWith(u's') && word.startsWith(form));
}

} // namespace

const Thesaurus &Thesaurus::trade()
{
    static const Thesaurus thesaurus = [] {
        initThesaurusResource();
        const QString path = u":/suggest/thesaurus.txt"_s;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            failAtLine(path, 0, file.errorString());
        return parse(QString::fromUtf8(file.readAll()), path);
    }();
    return thesaurus;
}

Thesaurus Thesaurus::parse(const QString &text, const QString &name)
{
    Thesaurus t;
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'@')) {
            t.parseCategory(line.mid(1), int(n + 1), name);
            continue;
        }
        Entry entry;
        entry.line = int(n + 1);
        entry.exclusive = line.startsWith(u'!');
        if (entry.exclusive)
            line.remove(0, 1);
        const qsizetype equal = line.indexOf(u'=');
        if (equal < 0)
            failAtLine(name, entry.line, u"no = between what is read and what is written"_s);
        entry.readAs = foldedTokens(line.left(equal));
        if (entry.readAs.isEmpty())
            failAtLine(name, entry.line, u"nothing to read the forms as"_s);
        for (const QString &form : line.mid(equal + 1).split(u',')) {
            const QStringList words = foldedTokens(form);
            if (words.isEmpty())
                failAtLine(name, entry.line, u"an empty form"_s);
            entry.written << words;
        }
        t.m_entries << entry;
    }
    t.index(name);
    return t;
}

// "@sex female = fêmea, novilha": the kind of category, its value, and
// the words that say it, one word each.
void Thesaurus::parseCategory(const QString &line, int number, const QString &name)
{
    const qsizetype equal = line.indexOf(u'=');
    if (equal < 0)
        failAtLine(name, number, u"no = between a category and its words"_s);
    const QStringList kind = foldedTokens(line.left(equal));
    if (kind.size() != 2)
        failAtLine(name, number, u"a category is a kind and a value (@sex female)"_s);
    for (const QString &written : line.mid(equal + 1).split(u',')) {
        const QStringList words = foldedTokens(written);
        if (words.size() != 1)
            failAtLine(name, number, u"a category's word is one word: %1"_s.arg(written.trimmed()));
        QString &value = m_categories[words.front()][kind.front()];
        if (!value.isEmpty())
            failAtLine(name, number, u"%1 has a %2 already"_s.arg(words.front(), kind.front()));
        value = kind.back();
    }
}

bool Thesaurus::crossesCategory(const QString &a, const QString &b) const
{
    if (m_categories.isEmpty())
        return false;
    // A marked word with an s more is the same word ("machos").
    const auto categoriesOf = [this](const QString &word) {
        auto found = m_categories.constFind(word);
        if (found == m_categories.cend() && word.size() > 3 && word.endsWith(u's'))
            found = m_categories.constFind(word.chopped(1));
        return found;
    };
    const auto differ = [&](const QString &one, const QString &other) {
        const auto own = categoriesOf(one);
        if (own == m_categories.cend())
            return false;
        const auto found = categoriesOf(other);
        // A word of no category: another word of the trade ("mocho") is
        // not this one misspelt, a word the table does not know may be.
        if (found == m_categories.cend()) {
            const auto known = m_lookup.constFind(other);
            return known != m_lookup.cend() && known->entry >= 0 && known->rank >= 2;
        }
        const QHash<QString, QString> &theirs = *found;
        for (auto kind = own->cbegin(); kind != own->cend(); ++kind) {
            if (theirs.value(kind.key()) != kind.value())
                return true;
        }
        return false;
    };
    return differ(a, b) || differ(b, a);
}

const QStringList &Thesaurus::wordsOf(const Form &form) const
{
    const Entry &entry = m_entries.at(form.entry);
    return form.form < 0 ? entry.readAs : entry.written.at(form.form);
}

void Thesaurus::index(const QString &name)
{
    // A word or a form belongs to one line: two would make the reading
    // depend on the order of the lines.
    std::vector<std::pair<QString, int>> singles;
    const auto claim = [&](const QString &word, int e) {
        Lookup &lookup = m_lookup[word];
        if (lookup.entry >= 0 && lookup.entry != e)
            failAtLine(name, m_entries.at(e).line,
                 u"%1 is written in line %2 too"_s.arg(word).arg(m_entries.at(lookup.entry).line));
        lookup.entry = e;
        lookup.rank = 3;
        singles.push_back({word, e});
    };
    for (int e = 0; e < m_entries.size(); ++e) {
        const Entry &entry = m_entries.at(e);
        if (entry.readAs.size() == 1)
            claim(entry.readAs.front(), e);
        if (entry.exclusive)
            m_exclusive << entry.readAs;
        for (int f = 0; f < entry.written.size(); ++f) {
            const QStringList &words = entry.written.at(f);
            if (words.size() == 1) {
                claim(words.front(), e);
                continue;
            }
            for (const Form &other : m_lookup.value(words.front()).phrases) {
                if (m_entries.at(other.entry).written.at(other.form) == words)
                    failAtLine(name, entry.line, u"%1 is written in line %2 too"_s.arg(words.join(u' '))
                                               .arg(m_entries.at(other.entry).line));
            }
            m_lookup[words.front()].phrases << Form{e, f};
            if (words.front().size() >= 3)
                m_lookup[words.front() + u's'].phrases << Form{e, f};
        }
    }
    // Looked up once here rather than for every word read: the plural of
    // each word, then its abbreviations, each where nothing surer is.
    const auto reach = [&](const QString &word, int e, int rank) {
        Lookup &lookup = m_lookup[word];
        if (lookup.rank > rank)
            return;
        if (lookup.rank == rank && lookup.entry != e)
            lookup.entry = -1;   // two lines alike: stays as written
        else
            lookup = {e, rank, lookup.phrases};
    };
    for (const auto &[word, e] : singles) {
        if (word.size() >= 3)
            reach(word + u's', e, 2);
    }
    for (const auto &[word, e] : singles) {
        if (word.front().isDigit())
            continue;
        for (qsizetype n = abbreviationLength; n < word.size(); ++n)
            reach(word.left(n), e, 1);
    }
    // A letter cut with a dot may begin any phrase, the read-as words too
    // ("M. interno" is mercado interno).
    for (int e = 0; e < m_entries.size(); ++e) {
        const Entry &entry = m_entries.at(e);
        for (int f = -1; f < entry.written.size(); ++f) {
            const QStringList &words = wordsOf(Form{e, f});
            if (words.size() >= 2 && words.front().front().isLetter() && !isFiller(words.front()))
                m_initials[words.front().front()] << Form{e, f};
        }
    }
    const auto longestFirst = [this](QList<Form> &forms) {
        std::stable_sort(forms.begin(), forms.end(),
                         [this](const Form &a, const Form &b) { return wordsOf(a).size() > wordsOf(b).size(); });
    };
    for (Lookup &lookup : m_lookup)
        longestFirst(lookup.phrases);
    for (QList<Form> &forms : m_initials)
        longestFirst(forms);
}

bool Thesaurus::standsFor(const QString &written, const QString &form) const
{
    if (sameWord(written, form))
        return true;
    // Only the surer readings: as written or with an s more.
    const auto one = m_lookup.constFind(written);
    if (one == m_lookup.cend() || one->entry < 0 || one->rank < 2 || isFiller(written))
        return false;
    const auto other = m_lookup.constFind(form);
    return other != m_lookup.cend() && other->entry == one->entry && other->rank == 3;
}

qsizetype Thesaurus::matchPhrase(const QStringList &want, const QStringList &words, qsizetype at) const
{
    // Filler words may be left out of a form or added to it.
    qsizetype i = 1, j = at + 1;
    while (i < want.size()) {
        if (j < words.size() && standsFor(words.at(j), want.at(i))) {
            ++i;
            ++j;
        } else if (j < words.size() && isFiller(words.at(j))) {
            ++j;
        } else if (isFiller(want.at(i))) {
            ++i;
        } else {
            return 0;
        }
    }
    return j - at;
}

int Thesaurus::readAt(const Words &words, qsizetype at, qsizetype &taken) const
{
    taken = 1;
    const QString &word = words.list.at(at);
    if (word.size() == 1 && words.isCut(at) && word.front().isLetter()) {
        // An initial: the longest phrase it may begin, if only one line's.
        int found = -1;
        qsizetype length = 0;
        for (const Form &form : m_initials.value(word.front())) {
            const QStringList &want = wordsOf(form);
            if (found >= 0 && want.size() < length)
                break;
            if (const qsizetype n = matchPhrase(want, words.list, at); n > 0) {
                if (found >= 0 && found != form.entry) {
                    taken = 1;
                    return -1;
                }
                found = form.entry;
                length = want.size();
                taken = n;
            }
        }
        return found;
    }
    const auto found = m_lookup.constFind(word);
    if (found == m_lookup.cend())
        return -1;
    for (const Form &form : found->phrases) {
        if (const qsizetype n = matchPhrase(wordsOf(form), words.list, at); n > 0) {
            taken = n;
            return form.entry;
        }
    }
    return isFiller(word) ? -1 : found->entry;
}

Words Thesaurus::read(const Words &words) const
{
    Words out;
    out.list.reserve(words.list.size());
    for (qsizetype at = 0; at < words.list.size();) {
        qsizetype taken = 1;
        const int entry = readAt(words, at, taken);
        if (entry >= 0) {
            for (const QString &word : m_entries.at(entry).readAs)
                out.append(word, false);
        } else {
            out.append(words.list.at(at), words.isCut(at));
        }
        at += taken;
    }
    return out;
}

} // namespace suggest
