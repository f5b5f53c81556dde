#include "rumenlink/suggest/Thesaurus.h"

#include "rumenlink/suggest/FoldedWords.h"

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

[[noreturn]] void fail(const QString &name, int line, const QString &what)
{
    throw std::runtime_error(u"%1:%2: %3"_s.arg(name).arg(line).arg(what).toStdString());
}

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
            fail(path, 0, file.errorString());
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
        Entry entry;
        entry.line = int(n + 1);
        entry.exclusive = line.startsWith(u'!');
        if (entry.exclusive)
            line.remove(0, 1);
        const qsizetype equal = line.indexOf(u'=');
        if (equal < 0)
            fail(name, entry.line, u"no = between what is read and what is written"_s);
        entry.readAs = foldedTokens(line.left(equal));
        if (entry.readAs.isEmpty())
            fail(name, entry.line, u"nothing to read the forms as"_s);
        for (const QString &form : line.mid(equal + 1).split(u',')) {
            const QStringList words = foldedTokens(form);
            if (words.isEmpty())
                fail(name, entry.line, u"an empty form"_s);
            entry.written << words;
        }
        t.m_entries << entry;
    }
    t.index(name);
    return t;
}

void Thesaurus::index(const QString &name)
{
    // A word or a form belongs to one line: two would make the reading
    // depend on the order of the lines.
    std::vector<std::pair<QString, int>> singles;
    const auto claim = [&](const QString &word, int e) {
        Lookup &lookup = m_lookup[word];
        if (lookup.entry >= 0 && lookup.entry != e)
            fail(name, m_entries.at(e).line,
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
                    fail(name, entry.line, u"%1 is written in line %2 too"_s.arg(words.join(u' '))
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
    for (Lookup &lookup : m_lookup) {
        std::stable_sort(lookup.phrases.begin(), lookup.phrases.end(), [this](const Form &a, const Form &b) {
            return m_entries.at(a.entry).written.at(a.form).size() > m_entries.at(b.entry).written.at(b.form).size();
        });
    }
}

int Thesaurus::readAt(const QStringList &words, qsizetype at, qsizetype &taken) const
{
    taken = 1;
    const auto found = m_lookup.constFind(words.at(at));
    if (found == m_lookup.cend())
        return -1;
    for (const Form &form : found->phrases) {
        // Filler words may be left out of a form or added to it.
        const QStringList &want = m_entries.at(form.entry).written.at(form.form);
        qsizetype i = 1, j = at + 1;
        while (i < want.size()) {
            if (j < words.size() && sameWord(words.at(j), want.at(i))) {
                ++i;
                ++j;
            } else if (j < words.size() && isFiller(words.at(j))) {
                ++j;
            } else if (isFiller(want.at(i))) {
                ++i;
            } else {
                break;
            }
        }
        if (i == want.size()) {
            taken = j - at;
            return form.entry;
        }
    }
    return isFiller(words.at(at)) ? -1 : found->entry;
}

QStringList Thesaurus::read(const QStringList &words) const
{
    QStringList out;
    out.reserve(words.size());
    for (qsizetype at = 0; at < words.size();) {
        qsizetype taken = 1;
        const int entry = readAt(words, at, taken);
        if (entry >= 0)
            out << m_entries.at(entry).readAs;
        else
            out << words.at(at);
        at += taken;
    }
    return out;
}

} // namespace suggest
