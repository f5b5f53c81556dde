// The link suggester on its own: descriptions read as a user reads them,
// the code chosen or the suggester abstaining, and its precision and
// coverage on the case table (suggestion-cases.txt).

#include "rumenlink/suggest/FoldedWords.h"
#include "rumenlink/suggest/SuggestionCases.h"
#include "rumenlink/suggest/Suggester.h"
#include "rumenlink/suggest/Thesaurus.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "NEL=Nelore;NELM=Nelore Mocho"
suggest::TraceCodes codesOf(const QString &text)
{
    suggest::TraceCodes codes;
    // An empty text still splits into one empty pair, so it gives one code with an empty name, not
    // an empty list. A trailing semicolon would add such a code too, which is why the tables below
    // end without one and a row can append its own, as in breeds + ";CRU=...".
    for (const QString &pair : text.split(u';')) {
        const qsizetype equal = pair.indexOf(u'=');
        // The first equals sign divides the pair, so a later one stays in the description. A pair
        // with no sign has equal at -1: left(-1) and mid(0) both give the whole text, which
        // becomes code and description alike.
        codes << suggest::TraceCode{pair.left(equal), pair.mid(equal + 1)};
    }
    return codes;
}

// Two pairs here contain each other's words: Nelore within Nelore Mocho, Angus within Red Angus.
// Rows on this table therefore show whether the general or the specific code wins.
const QString breeds = u"NEL=Nelore;NELM=Nelore Mocho;ANG=Angus;RANG=Red Angus;TAB=Tabapuã;SEN=Senepol"_s;
// The codes are single digits, and digits also turn up in descriptions as measures, so a row can
// check that "1 a 3 mm" is not taken for codes 1 and 3.
const QString finishes = u"1=Magra;2=Escassa;3=Mediana;4=Uniforme;5=Excessiva"_s;
const QString categories = u"MI=Macho inteiro;MC=Macho castrado;FE=Fêmea;NO=Novilha;NP=Novilho precoce;"
                           "VD=Vaca de descarte;BZ=Bezerro"_s;
// The same five codes with the explanation each catalogue line may carry after the hyphen.
// Neighbouring ranges share numbers, such as the 3 in codes 2 and 3 and the 6 in codes 3 and 4,
// and gordura stands in all five.
const QString fullFinishes = u"1=Magra - gordura ausente;2=Gordura escassa - 1 a 3 mm;"
                             "3=Gordura mediana - acima de 3 até 6 mm;4=Gordura uniforme - acima de 6 até 10 mm;"
                             "5=Gordura excessiva - acima de 10 mm"_s;
const QString maturities = u"0=Dentes de leite;2=Dois dentes;4=Quatro dentes;6=Seis dentes;8=Oito dentes"_s;

} // namespace

// Qt Test runs each private slot as a test, and a slot with a twin ending in _data runs once for
// every row the twin adds. The class has no fields: each test builds the suggester or table it
// needs, so tests can be added or reordered freely.
class TestSuggester : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void descriptionsAreReadAsAUserReadsThem_data()
    {
        // The column types and names must match the QFETCH lines of the test. The second column
        // holds the expected words in order, joined by single spaces.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("words");
        QTest::newRow("case and accents") << u"TABAPUÃ Côncava"_s << u"tabapua concava"_s;
        QTest::newRow("filler and pedigree marks") << u"Nelore P.O. de origem"_s << u"nelore origem"_s;
        QTest::newRow("dotted letters are one word") << u"Reinspeção S.I.F."_s << u"reinspecao sif"_s;
        // Here the dot stands after several letters, so it parts two words, whereas in S.I.F. it
        // stands after single letters and the three are joined.
        QTest::newRow("an abbreviation's dot splits") << u"Merc.Interno"_s << u"merc interno"_s;
        QTest::newRow("a lone letter goes") << u"Tipo C, classe B."_s << u"tipo classe"_s;
        QTest::newRow("y as i") << u"Gyr"_s << u"gir"_s;
        QTest::newRow("hyphen between letters joins") << u"Sub-convexa"_s << u"subconvexa"_s;
        QTest::newRow("spaced hyphen splits") << u"Escassa - 1 a 3 mm"_s << u"escassa 1 3 mm"_s;
        QTest::newRow("letters and digits apart") << u"6 a 10mm, LT4"_s << u"6 10 mm lt 4"_s;
        QTest::newRow("number words as digits") << u"Dois dentes"_s << u"2 dentes"_s;
        // The first occurrence keeps its place and later ones are dropped, so the result is "abate
        // normal" and not "abate abate normal".
        QTest::newRow("each word once") << u"Abate - abate normal"_s << u"abate normal"_s;
        // With every word dropped the list is empty and joins to an empty text, which compares
        // equal to a null QString.
        QTest::newRow("only filler") << u"de da P.O."_s << QString();
        // The trade's words, read as one on both sides.
        QTest::newRow("a word read as two") << u"Boi gordo"_s << u"macho castrado gordo"_s;
        QTest::newRow("a phrase read as its code's words") << u"Boca cheia"_s << u"8 dentes"_s;
        // Both spellings turn into "0 dentes", and since a word is kept once, the second adds
        // nothing.
        QTest::newRow("filler inside a phrase or not") << u"Dente leite / dentes de leite"_s << u"0 dentes"_s;
        QTest::newRow("a plural") << u"Bois e vacas"_s << u"macho castrado femea"_s;
        QTest::newRow("an abbreviation of the trade's word") << u"Acab. escasso"_s << u"gordura escassa"_s;
        // Both signs read as cruzamento, but it appears once, at the place of the first sign. That
        // is why nothing stands between angus and nelore.
        QTest::newRow("the cross sign and the x") << u"Gir × Holandês, Angus x Nelore"_s
                                                   << u"gir cruzamento holandesa angus nelore"_s;
        // Splitting letters from digits and dropping lone letters would leave just the 1 of F1, so
        // the form has to be recognised before its letter is lost.
        QTest::newRow("lone letters of a form are kept for it") << u"F1 Angus"_s << u"cruzamento angus"_s;
        QTest::newRow("longest form first") << u"Meio sangue"_s << u"cruzamento"_s;
        // The word origem is replaced inside the phrase "retorno à origem" but kept after Nelore.
        // Reading it as propriedade everywhere would change descriptions that have nothing to do
        // with a return.
        QTest::newRow("a synonym of one catalogue only as its phrase")
            << u"Retorno à origem, Nelore de origem"_s << u"retorno propriedade nelore origem"_s;
        // "Dos dientes" gives 2 and dentes. "Boca llena" stands for 8 dentes, but dentes is
        // already in the list, so it adds just the 8.
        QTest::newRow("Spanish") << u"Dos dientes, boca llena"_s << u"2 dentes 8"_s;
        // How clerks type.
        QTest::newRow("Spanish filler") << u"Vaca sin cría, la del corral y los toros"_s
                                        << u"femea cria curral macho inteiro"_s;
        // "S/" negates the word after it, so "S/ gordura" becomes magra, while "C/" goes as filler
        // and leaves lesao.
        QTest::newRow("S/ and C/") << u"S/ gordura, C/ lesão"_s << u"magra lesao"_s;
        QTest::newRow("S/ in Spanish: a phrase's words in either language") << u"S/grasa"_s << u"magra"_s;
        QTest::newRow("an initial with a dot begins a phrase") << u"M. interno, E. Unidos, B. cheia"_s
                                                              << u"mercado interno estados unidos 8 dentes"_s;
        QTest::newRow("an initial that begins no phrase goes") << u"M. Nelore"_s << u"nelore"_s;
        // Each half reads as macho inteiro, so the pair collapses into two words. Dropping the
        // negation as filler would leave castrado, the opposite meaning.
        QTest::newRow("the castration by its negation") << u"Macho não castrado, toro no castrado"_s
                                                        << u"macho inteiro"_s;
    }

    void descriptionsAreReadAsAUserReadsThem()
    {
        QFETCH(QString, text);
        QFETCH(QString, words);
        // Comparing joined text checks the order of the words as well as their presence, and a
        // failure prints both readings in full.
        QCOMPARE(suggest::foldedWords(text).join(u' '), words);
    }

    void theCodeIsChosenOrNothing_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("expected");   // empty: no suggestion
        QTest::newRow("case and accents folded") << u"TABAPUA"_s << breeds << u"TAB"_s;
        QTest::newRow("pedigree mark ignored") << u"Nelore P.O."_s << breeds << u"NEL"_s;
        QTest::newRow("specific when its words are there") << u"Nelore Mocho PO"_s << breeds << u"NELM"_s;
        QTest::newRow("word order free") << u"Mocho Nelore"_s << breeds << u"NELM"_s;
        QTest::newRow("general when they are not") << u"NELORE"_s << breeds << u"NEL"_s;
        QTest::newRow("general with other words") << u"Nelore pintado"_s << breeds << u"NEL"_s;
        QTest::newRow("a letter more") << u"Senepool"_s << breeds << u"SEN"_s;
        QTest::newRow("a letter changed") << u"Nelori"_s << breeds << u"NEL"_s;
        QTest::newRow("y read as i") << u"Gyr"_s << u"GIR=Gir;GUZ=Guzerá"_s << u"GIR"_s;
        QTest::newRow("abbreviated") << u"Abate emerg."_s << u"01=Abate normal;02=Abate de emergência"_s << u"02"_s;
        // Exportação is a word of EXG, but UE is written out as a code and outweighs it.
        QTest::newRow("code written in the description")
            << u"Exportação UE"_s << u"MI=Mercado interno;UE=União Europeia;EXG=Exportação geral"_s << u"UE"_s;
        QTest::newRow("code alone") << u"RANG"_s << breeds << u"RANG"_s;
        // Gir is at once the code and the whole description of the first entry, so it matches
        // there twice over. Leiteiro must still tip the choice to GIRL.
        QTest::newRow("code that is its own description")
            << u"Gir Leiteiro"_s << u"GIR=Gir;GIRL=Gir Leiteiro"_s << u"GIRL"_s;
        // Convexa alone is a perfect match for C, so the two words must also be tried joined, as
        // subconvexa, to reach SC.
        QTest::newRow("words written apart") << u"Sub convexa"_s << u"C=Convexa;SC=Subconvexa"_s << u"SC"_s;
        QTest::newRow("written apart and a letter off")
            << u"Sub retilíneo"_s << u"C=Convexa;SC=Subconvexa;R=Retilínea;SR=Subretilínea"_s << u"SR"_s;
        QTest::newRow("numbers in words") << u"4 dentes - 30 a 36 meses"_s
                                          << u"0=Dentes de leite;2=Dois dentes;4=Quatro dentes;6=Seis dentes"_s
                                          << u"4"_s;
        // The text folds to "escassa 1 3 mm". Taken as codes, its 1 and 3 would point to Magra and
        // Mediana, against the word that names code 2.
        QTest::newRow("one-character codes are not read in the text")
            << u"Escassa - 1 a 3 mm"_s << finishes << u"2"_s;
        QTest::newRow("a code's explanation weighs less")
            << u"Escassa"_s
            << u"1=Magra - gordura ausente;2=Gordura escassa - 1 a 3 mm;3=Gordura mediana - acima de 3 até 6 mm"_s
            << u"2"_s;
        // Novilho is one letter away from Novilha, the whole of NO, but NP writes novilho exactly.
        // The exact word wins, even though precocious is not mentioned.
        QTest::newRow("a word the codes write is not a misspelling")
            << u"Novilho"_s << u"NO=Novilha;NP=Novilho precoce;FE=Fêmea"_s << u"NP"_s;
        QTest::newRow("nothing alike") << u"Búfalo"_s << breeds << QString();
        // Neither breed is ahead of the other and this table has no code for crosses, so the
        // suggester abstains. The row further down that adds CRU gets an answer for the same text.
        QTest::newRow("two equally good") << u"Angus x Nelore"_s << breeds << QString();
        QTest::newRow("a mixture of two codes")
            << u"Gir e Holandês"_s << u"GIR=Gir;HOL=Holandesa;GIRO=Girolando"_s << QString();
        // Once P.O. is dropped both descriptions are the single word nelore, so the scores tie and
        // no margin is left between them.
        QTest::newRow("two codes read alike") << u"Nelore"_s << u"NEL=Nelore;NE=NELORE P.O."_s << QString();
        QTest::newRow("shared by two codes alike") << u"Gordura"_s
                                                   << u"1=Magra;2=Gordura escassa;3=Gordura mediana"_s << QString();
        // Abate fits one code and sanitário the other, one word of two on each side, so neither
        // may be picked.
        QTest::newRow("half of each: a guess") << u"Abate sanitário"_s
                                               << u"01=Abate normal;09=Sequestro sanitário"_s << QString();
        // 2024 and 2025 differ by one character, which between words would pass for a typing slip.
        // Between numbers it means a different thing, and the shared word safra is not enough by
        // itself.
        QTest::newRow("numbers are equal or different") << u"Safra 2024"_s << u"A=Safra 2025;B=Desmama"_s
                                                        << QString();
        QTest::newRow("a number with a leading zero") << u"04 dentes"_s << maturities << u"4"_s;
        // The thesaurus of the trade.
        QTest::newRow("by meaning: a word") << u"Boi"_s << categories << u"MC"_s;
        // Vaca reads as femea, which is all that FE says, while VD also asks for descarte. The
        // next row supplies that word and the choice moves to VD.
        QTest::newRow("by meaning: the general code") << u"Vaca"_s << categories << u"FE"_s;
        QTest::newRow("by meaning: the specific code") << u"Vacas descarte"_s << categories << u"VD"_s;
        QTest::newRow("by meaning: a phrase") << u"Boca cheia"_s << maturities << u"8"_s;
        QTest::newRow("by meaning: a phrase read as a word") << u"Mercado externo"_s
                                                 << u"MI=Mercado interno;EXG=Exportação geral"_s << u"EXG"_s;
        QTest::newRow("a synonym shared by two codes alike")
            << u"Acabamento"_s << u"2=Gordura escassa;3=Gordura mediana"_s << QString();
        // The words hold "dois dentes", code 2, and "dentes de leite", code 0, overlapping on
        // dentes. Both readings are possible, so none is suggested.
        QTest::newRow("two synonyms of two codes") << u"Dois dentes de leite"_s << maturities << QString();
        QTest::newRow("a cross is no pure breed")
            << u"Meio sangue Angus"_s << breeds + u";CRU=Cruzamento Industrial"_s << u"CRU"_s;
        QTest::newRow("two breeds crossed")
            << u"Angus x Nelore"_s << breeds + u";CRU=Cruzamento Industrial"_s << u"CRU"_s;
        // Angus is in the text, but the description is of a cross, so ANG would be wrong. With no
        // code for crosses, abstaining is the right answer.
        QTest::newRow("a cross with no code for crosses") << u"Meio sangue Angus"_s << breeds << QString();
        // Two codes could take this cross: the general CRU and GIRO, which names this very pair.
        // The particular one is expected.
        QTest::newRow("a known cross read as its breed")
            << u"Gir x Holandês"_s << u"GIR=Gir;HOL=Holandesa;GIRO=Girolando;CRU=Cruzamento Industrial"_s
            << u"GIRO"_s;
        QTest::newRow("a colour as the breed tables write it") << u"Angus Vermelho"_s << breeds << u"RANG"_s;
        // How clerks type, and the words of each tab in both languages.
        QTest::newRow("a Spanish filler is no code") << u"Sin raza definida"_s << breeds + u";SIN=Sindi"_s
                                                     << QString();
        // Abate is in both codes, so the choice hangs on "eme". Three letters without a dot are
        // too little to count as an abbreviation; the next row adds the dot and gets code 02.
        QTest::newRow("three letters abbreviate nothing")
            << u"Abate eme"_s << u"01=Abate normal;02=Abate de emergência"_s << QString();
        QTest::newRow("three letters and a dot abbreviate") << u"Abate eme."_s
                                                            << u"01=Abate normal;02=Abate de emergência"_s << u"02"_s;
        QTest::newRow("a plural as Portuguese makes it") << u"Novilhos jovens"_s
                                                         << u"NJ=Novilho jovem;NP=Novilho precoce"_s << u"NJ"_s;
        // "NEL." is the code NEL and also short for Nelore. Counting it as both would favour NEL
        // over NELM, which has Mocho on its side as well.
        QTest::newRow("a code that abbreviates its name is that word once") << u"NEL. MOCHO"_s << breeds
                                                                            << u"NELM"_s;
        QTest::newRow("S/") << u"S/ gordura"_s << u"1=Magra;2=Gordura escassa;3=Gordura mediana"_s << u"1"_s;
        // Acabamento reads as gordura, which all five codes have, so it tells them apart no better
        // than silence would. The 3 is then read as the code, although "1 a 3 mm" under code 2 has
        // a 3 too.
        QTest::newRow("a number beside the words every code says") << u"Acabamento 3"_s << fullFinishes << u"3"_s;
        QTest::newRow("a number alone") << u"4D"_s << maturities << u"4"_s;
        QTest::newRow("a code's number before its name") << u"2 - ESCASSA"_s << fullFinishes << u"2"_s;
        // Lote belongs to codes 1 and 2 but not to 3, so the number stands beside a word that
        // contradicts it and is not read as a code. Compare the Acabamento row, where the word
        // fits every code.
        QTest::newRow("a number beside other words names nothing")
            << u"Lote 3"_s << u"1=Lote leve;2=Lote pesado;3=Descarte"_s << QString();
        QTest::newRow("the explanation as a name") << u"Ausente"_s << fullFinishes << u"1"_s;
        // The text gives 1, 3 and mm. Code 3 shares the 3 and mm, and 1 and 3 are codes
        // themselves, but code 2 has all three words in its explanation.
        QTest::newRow("the explanation alone") << u"1 a 3 mm"_s << fullFinishes << u"2"_s;
        // The one letter between novilha and novilho changes the sex of the animal, so it must not
        // be forgiven as a slip. Misspellings that keep the category, as in the next row, still
        // are.
        QTest::newRow("no misspelling crosses sex") << u"Novilha"_s << u"NP=Novilho precoce;BZ=Bezerro"_s << QString();
        QTest::newRow("a misspelt category word is still read") << u"Novilah"_s
                                                                << u"NO=Novilha;NP=Novilho precoce"_s << u"NO"_s;
        QTest::newRow("nor turns polled into male") << u"Mocho"_s << u"MA=Macho;FE=Fêmea"_s << QString();
        QTest::newRow("a plural of a marked word") << u"Machos inteiros"_s << categories << u"MI"_s;
        QTest::newRow("a calf of either sex") << u"Becerra"_s << categories << u"BZ"_s;
        QTest::newRow("a market word in Spanish") << u"Exportación general"_s
                                                  << u"MI=Mercado interno;EXG=Exportação geral;CN=China"_s << u"EXG"_s;
        QTest::newRow("a country as another language abbreviates it")
            << u"Exportação EUA"_s << u"US=Estados Unidos;CN=China;EXG=Exportação geral"_s << u"US"_s;
        QTest::newRow("an initial begins a phrase of the trade")
            << u"M. externo"_s << u"MI=Mercado interno;EXG=Exportação geral"_s << u"EXG"_s;
        QTest::newRow("findings of the inspection in Spanish")
            << u"Quiste hidatídico"_s << u"HI=Hidatidose;CI=Cisticercose;PN=Pneumonia"_s << u"HI"_s;
        QTest::newRow("a finding whose first letter differs")
            << u"Neumonía"_s << u"HI=Hidatidose;CI=Cisticercose;PN=Pneumonia"_s << u"PN"_s;
        QTest::newRow("empty") << QString() << breeds << QString();
        QTest::newRow("only filler") << u"de P.O."_s << breeds << QString();
    }

    void theCodeIsChosenOrNothing()
    {
        QFETCH(QString, description);
        QFETCH(QString, codes);
        QFETCH(QString, expected);
        const suggest::Suggester suggester(codesOf(codes));
        const suggest::Suggestion s = suggester.suggest(description);
        // The ranking is taken beside the suggestion because it keeps the scores even when nothing
        // is suggested. The failure message and the margin check below both need them.
        const suggest::Ranking r = suggester.rank(description);
        QVERIFY2(s.code == expected, qPrintable(u"suggested %1 (%2), second %3"_s.arg(s.code).arg(r.bestScore)
                                                    .arg(r.secondScore)));
        // An abstention has no score to hold against the limits. A suggestion must reach the
        // minimum, stay within 1.0 and lead the runner-up by the margin, so changing how scores
        // are scaled breaks these checks.
        if (!s.isNone()) {
            QVERIFY(s.score >= suggester.thresholds().minimum);
            QVERIFY(s.score <= 1.0);
            QVERIFY(s.score - r.secondScore >= suggester.thresholds().margin);
        }
    }

    // The suggester answers the same whatever came before (its scratch
    // space is cleared after each row).
    void aRowDoesNotLeakIntoTheNext()
    {
        // The same object has to serve every call below, since a fresh one would hide anything
        // left over from an earlier row.
        const suggest::Suggester suggester(codesOf(breeds));
        const double alone = suggester.rank(u"Senepol"_s).bestScore;
        // This row touches the words of several codes on purpose, Nelore, Mocho, Angus and
        // Tabapuã, so leftovers would show in the scores that follow.
        suggester.rank(u"Nelore Mocho Angus Tabapuã"_s);
        QCOMPARE(suggester.rank(u"Senepol"_s).bestScore, alone);
        QCOMPARE(suggester.suggest(u"Nelore"_s).code, u"NEL"_s);
    }

    void onlyRowsWithNoLinkAreSuggested()
    {
        const suggest::Suggester suggester(codesOf(breeds));
        // The last field tells whether the row already has a link. Rows 01 and 04 have one and are
        // left out of the result, though their descriptions would match a code.
        const QList<suggest::CatalogueRow> rows = {{u"01"_s, u"Nelore"_s, true},
                                                   {u"02"_s, u"Angus"_s, false},
                                                   {u"03"_s, u"Búfalo"_s, false},
                                                   {u"04"_s, u"Senepol"_s, true},
                                                   {u"05"_s, u"Red Angus"_s, false}};
        QStringList got;
        for (const suggest::RowSuggestion &r : suggest::suggestLinks(rows, suggester))
            got << r.key + u'=' + r.suggestion.code;
        // The list keeps the order of the rows. Row 03 is present with an empty code, so callers
        // get an entry for an unlinked row even when there is nothing to propose.
        QCOMPARE(got, (QStringList{u"02=ANG"_s, u"03="_s, u"05=RANG"_s}));
    }

    // Every line of the trade's table: each form reads as its line says,
    // and what it reads as is read as itself, so no form is claimed by two
    // lines and no line leads into another.
    void everyLineOfTheThesaurusReads()
    {
        const suggest::Thesaurus &thesaurus = suggest::Thesaurus::trade();
        // The loops below pass on an empty table, so this floor makes sure there is something to
        // check. Raise or keep it when lines are added; removing many lines will trip it.
        QVERIFY(thesaurus.entries().size() >= 40);
        for (const suggest::Thesaurus::Entry &entry : thesaurus.entries()) {
            const QString readAs = entry.readAs.join(u' ');
            // Reading the result again must change nothing. A line whose right words were
            // themselves a form of another line would fail here, as would filler or a repeated
            // word.
            QVERIFY2(suggest::foldedWords(readAs) == entry.readAs,
                     qPrintable(u"line %1: %2 is read as %3"_s.arg(entry.line).arg(readAs,
                                                                                suggest::foldedWords(readAs).join(u' '))));
            for (const QStringList &form : entry.written) {
                const QStringList read = suggest::foldedWords(form.join(u' '));
                QVERIFY2(read == entry.readAs, qPrintable(u"line %1: %2 is read as %3, not %4"_s.arg(entry.line)
                                                              .arg(form.join(u' '), read.join(u' '), readAs)));
            }
        }
        // A word marked with a sex or a castration is a word as read.
        QVERIFY(!thesaurus.categoryWords().isEmpty());
        // Marked words are compared with words already folded, so one written with an accent, or
        // one that the thesaurus turns into something else, could not be met in a description.
        for (const QString &word : thesaurus.categoryWords())
            QVERIFY2(suggest::foldedWords(word) == QStringList{word}, qPrintable(word));
        // Each of the first two pairs is one letter apart yet differs in category, so it counts as
        // crossing. A plural and a slip such as novilah stay within theirs and do not.
        QVERIFY(thesaurus.crossesCategory(u"novilha"_s, u"novilho"_s));
        QVERIFY(thesaurus.crossesCategory(u"mocho"_s, u"macho"_s));
        QVERIFY(!thesaurus.crossesCategory(u"machos"_s, u"macho"_s));
        QVERIFY(!thesaurus.crossesCategory(u"novilah"_s, u"novilha"_s));
        QVERIFY(thesaurus.isExclusive(u"cruzamento"_s));
        QVERIFY(!thesaurus.isExclusive(u"femea"_s));
    }

    void aWrongThesaurusLineIsNamed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no =") << u"# words\nboi = macho castrado\nvaca fêmea\n"_s << u"t:3: no ="_s;
        QTest::newRow("empty form") << u"fêmea = vaca, , cow\n"_s << u"t:1: an empty form"_s;
        QTest::newRow("nothing to read as") << u" = de\n"_s << u"t:1: nothing to read"_s;
        // The clash is reported at the second line that writes the form, since the first was valid
        // when it was read.
        QTest::newRow("a form twice") << u"fêmea = vaca\nnovilha = vaca\n"_s << u"t:2: vaca is written"_s;
        QTest::newRow("a category without its kind") << u"@female = fêmea\n"_s << u"t:1: a category is"_s;
        QTest::newRow("a category of two words") << u"@sex female = fêmea, vaca velha\n"_s
                                                 << u"t:1: a category's word is one word"_s;
        QTest::newRow("a word of two sexes") << u"@sex male = novilho\n@sex female = novilho\n"_s
                                             << u"t:2: novilho has a sex"_s;
    }

    void aWrongThesaurusLineIsNamed()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        try {
            suggest::Thesaurus::parse(text, u"t"_s);
            // Reached when parse returns normally. QFAIL records the failure and leaves the
            // function, so the catch below is for the expected error.
            QFAIL("a wrong table was read");
        } catch (const std::runtime_error &e) {
            // Just the start of the message is compared, the table's name, the line and the kind
            // of error, so the rest of the wording can change without touching the rows.
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(error), e.what());
        }
    }

    // The figures of docs/rumenlink.md: the targets are held at the
    // shipped thresholds, and without abstaining they are not.
    void measuredOnTheCaseTable()
    {
        // The path comes from a macro that must expand to a string literal, because QStringLiteral
        // accepts nothing else.
        const auto catalogues = suggest::readCases(QStringLiteral(KORVO_SUGGEST_CASES));
        const suggest::CaseMeasure m = suggest::measureCases(catalogues, {});
        qInfo("%d rows, %d with a counterpart (%d by meaning alone), %d suggestions, %d right: "
              "precision %.1f%%, coverage %.1f%% (%.1f%% of the rows sharing a word with their code)",
              m.rows, m.withCounterpart, m.byMeaning, m.made, m.right, 100 * m.precision(), 100 * m.coverage(),
              100 * m.wordCoverage());
        // The rates below mean little on a small table. This floor, and the one on rows with no
        // counterpart, keep the figures from being met by deleting hard cases; in the latter rows
        // any suggestion counts as wrong.
        QVERIFY(m.rows >= 200);
        QVERIFY(m.rows - m.withCounterpart >= 30);
        // At 0.98, 200 suggestions may hold 4 wrong ones but not 5. The failure lists the wrong
        // rows, one to a line.
        QVERIFY2(m.precision() >= 0.98, qPrintable(m.wrong.join(u'\n')));
        // Over every row with a counterpart, those linked by meaning alone
        // (Boi for "Macho castrado") too: the thesaurus reads them.
        QVERIFY2(m.coverage() >= 0.97, qPrintable(m.missed.join(u'\n')));
        QVERIFY2(m.wordCoverage() >= 0.97, qPrintable(m.missed.join(u'\n')));
        // One row linked by meaning alone may be missed, no more, whatever the size of the table.
        QVERIFY2(m.rightByMeaning >= m.byMeaning - 1, qPrintable(m.missed.join(u'\n')));

        // With minimum and margin both zero, weak and nearly tied matches are suggested too.
        // Precision must then fall below the target, which shows that the table has cases the
        // thresholds are needed for.
        const suggest::CaseMeasure always = suggest::measureCases(catalogues, {0.0, 0.0});
        QVERIFY2(always.precision() < 0.98, qPrintable(QString::number(always.precision())));
    }

    // The other tables' figures, reported beside the training one and held
    // to nothing: the held-out table is not a target to tune on.
    void reportedOnTheOtherTables_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("heldout (training)") << u"suggestion-cases-heldout.txt"_s;
        QTest::newRow("fresh (training)") << u"suggestion-cases-fresh.txt"_s;
        QTest::newRow("blind (held out)") << u"suggestion-cases-blind.txt"_s;
    }

    void reportedOnTheOtherTables()
    {
        QFETCH(QString, file);
        const auto catalogues = suggest::readCases(QStringLiteral(KORVO_SUGGEST_CASES_DIR) + u'/' + file);
        const suggest::CaseMeasure m = suggest::measureCases(catalogues, {});
        // A table with no counterparts would leave coverage nothing to measure. This is the sole
        // demand on the figures; low precision or coverage does not fail the test.
        QVERIFY(m.withCounterpart > 0);
        qInfo("%s: %d rows, %d with a counterpart, %d suggestions, %d right: precision %.1f%%, coverage %.1f%%",
              qPrintable(file), m.rows, m.withCounterpart, m.made, m.right, 100 * m.precision(), 100 * m.coverage());
    }

    void aWrongCaseTableIsNamedWithItsLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"cases.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Raça]\n=NEL | Nelore\nNelore | NEL\nAngus | ANG\n");
        // Closing flushes the buffered text to disk; readCases opens the file by its path and
        // could otherwise find it empty.
        file.close();
        try {
            suggest::readCases(path);
            QFAIL("an unknown expected code was accepted");
        } catch (const std::runtime_error &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(path + u":4: expected code ANG"_s), e.what());
        }
    }
};

// The guiless main starts a QCoreApplication, so the test runs without a display. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSuggester)
#include "tst_suggester.moc"
