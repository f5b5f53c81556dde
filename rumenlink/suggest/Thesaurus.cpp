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
    const auto claim = [&](const QString &word, int e) {
        const int before = m_single.value(word, e);
        if (before != e)
            fail(name, m_entries.at(e).line, u"%1 is written in line %2 too"_s.arg(word).arg(m_entries.at(before).line));
        m_single.insert(word, e);
    };
    for (int e = 0; e < m_entries.size(); ++e) {
        const Entry &entry = m_entries.at(e);
        if (entry.readAs.size() == 1)
            claim(entry.readAs.front(), e);
        if (entry.exclusive)
            m_exclusive.unite(QSet<QString>(entry.readAs.cbegin(), entry.readAs.cend()));
        for (int f = 0; f < entry.written.size(); ++f) {
            const QStringList &words = entry.written.at(f);
            if (words.size() == 1) {
                claim(words.front(), e);
                continue;
            }
            for (const Form &other : m_phrases.value(words.front())) {
                if (m_entries.at(other.entry).written.at(other.form) == words)
                    fail(name, entry.line, u"%1 is written in line %2 too"_s.arg(words.join(u' '))
                                               .arg(m_entries.at(other.entry).line));
            }
            m_phrases[words.front()] << Form{e, f};
        }
    }
    for (QList<Form> &forms : m_phrases) {
        std::stable_sort(forms.begin(), forms.end(), [this](const Form &a, const Form &b) {
            return m_entries.at(a.entry).written.at(a.form).size() > m_entries.at(b.entry).written.at(b.form).size();
        });
    }
    for (auto it = m_single.cbegin(); it != m_single.cend(); ++it)
        m_sorted.append({it.key(), it.value()});
    std::sort(m_sorted.begin(), m_sorted.end());
}

int Thesaurus::singleWord(const QString &word) const
{
    const auto found = m_single.constFind(word);
    if (found != m_single.cend())
        return *found;
    if (word.size() > 3 && word.endsWith(u's'))
        return m_single.value(word.chopped(1), -1);
    return -1;
}

// A word only the forms of one entry begin with ("acab" for acabamento).
int Thesaurus::abbreviated(const QString &word) const
{
    if (word.size() < abbreviationLength || word.front().isDigit())
        return -1;
    auto it = std::lower_bound(m_sorted.cbegin(), m_sorted.cend(), word,
                               [](const std::pair<QString, int> &a, const QString &w) { return a.first < w; });
    int entry = -1;
    for (; it != m_sorted.cend() && it->first.startsWith(word); ++it) {
        if (entry >= 0 && it->second != entry)
            return -1;
        entry = it->second;
    }
    return entry;
}

Thesaurus::Form Thesaurus::longestAt(const QStringList &words, qsizetype at, qsizetype &taken) const
{
    const QString &first = words.at(at);
    for (const QString &key : {first, first.endsWith(u's') ? first.chopped(1) : QString()}) {
        const auto phrases = key.isEmpty() ? m_phrases.cend() : m_phrases.constFind(key);
        if (phrases == m_phrases.cend())
            continue;
        for (const Form &form : *phrases) {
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
            if (i == want.size() && sameWord(first, want.front())) {
                taken = j - at;
                return form;
            }
        }
    }
    taken = 1;
    if (isFiller(first))
        return {-1, -1};
    int entry = singleWord(first);
    if (entry < 0)
        entry = abbreviated(first);
    return {entry, -1};
}

QStringList Thesaurus::read(const QStringList &words) const
{
    QStringList out;
    out.reserve(words.size());
    for (qsizetype at = 0; at < words.size();) {
        qsizetype taken = 1;
        const Form form = longestAt(words, at, taken);
        if (form.entry >= 0)
            out << m_entries.at(form.entry).readAs;
        else
            out << words.at(at);
        at += taken;
    }
    return out;
}

} // namespace suggest
