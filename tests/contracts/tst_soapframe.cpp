// The SOAP frame: registry look-ups, generic records (specified flags,
// ownership, destruction order) and the record writer.

#include "Fixture.h"

#include "platform/soap/Record.h"
#include "platform/soap/RecordWriter.h"
#include "platform/soap/Registry.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace korvo::soap;
using contracts::ContractUnit;
using contracts::NamespaceRoots;

namespace {

// kCar is the namespace expected on the fixture's own elements, kArrays the one on items of a
// plain integer array, and kXsi qualifies the nil attribute.
const QString kCar = QStringLiteral("http://schemas.datacontract.org/2004/07/Cargo");
const QString kArrays = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// What the tests need to know of one element. The text is the element's own character data,
// without that of its children.
struct Elem
{
    QString ns;
    QString text;
    bool nil = false;
};

// Every element of a document by its path of local names ("Carga/Pedidos/Pedido/Numero");
// repeated paths get "#2", "#3"...
QMap<QString, Elem> elements(const QString &xml)
{
    QMap<QString, Elem> result;
    QXmlStreamReader in(xml);
    QStringList path;
    // A stack with one string per open element, kept in step with path, so text that follows a
    // child still goes to the parent.
    QList<QString> texts;
    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartElement()) {
            path.append(in.name().toString());
            QString key = path.join(QLatin1Char('/'));
            // Tries suffixes until the key is free: a third int under Carga/Itens finds "int" and
            // "int#2" taken and becomes "Carga/Itens/int#3".
            for (int n = 2; result.contains(key); ++n)
                key = path.join(QLatin1Char('/')) + QLatin1Char('#') + QString::number(n);
            Elem e;
            e.ns = in.namespaceUri().toString();
            // Only the literal "true" counts as nil; an absent attribute gives an empty value and
            // so false.
            e.nil = in.attributes().value(kXsi, QStringLiteral("nil")) == QLatin1String("true");
            result.insert(key, e);
            // Puts the suffix into the path as well. Children of a second Pedido then land under
            // "Pedido#2/...", and the end tag finds the entry inserted here instead of the first
            // one's.
            path.last() = key.section(QLatin1Char('/'), -1);
            texts.append(QString());
        } else if (in.isCharacters()) {
            // Characters outside the root have no open element to belong to, and last() must not
            // be called on an empty list.
            if (!texts.isEmpty())
                texts.last() += in.text();
        } else if (in.isEndElement()) {
            // The text is stored while path still names the closing element; removing the last
            // step first would write it to the parent.
            result[path.join(QLatin1Char('/'))].text = texts.takeLast();
            path.removeLast();
        }
    }
    // A parse error also ends the loop. What was read so far is still returned, and elements left
    // open keep an empty text, so the warning is the hint to why a later comparison fails.
    if (in.hasError())
        qWarning() << in.errorString() << xml;
    return result;
}

} // namespace

class TestSoapFrame : public QObject
{
    Q_OBJECT

private:
    // Both members are replaced by init() together. cls() finds classes in m_unit and written()
    // looks up their XML names in m_rt, so the two have to describe the same fixture.
    std::unique_ptr<Runtime> m_rt;
    std::shared_ptr<ContractUnit> m_unit;

    // Takes the class name, not the XML name: "Carga2" is the class written as element Carga.
    // Gives null for an unknown name or a type that is no record; the test of kind() is what makes
    // the downcast valid.
    const RecordClass *cls(const char *name) const
    {
        const auto *t = m_unit->type(QString::fromLatin1(name));
        return t && t->kind() == TypeKind::Record ? static_cast<const RecordClass *>(t) : nullptr;
    }
    // Dereferences the result of cls() unchecked, so the name must be that of a record class in
    // the fixture.
    std::unique_ptr<Record> make(const char *name) const { return std::make_unique<Record>(*cls(name)); }
    // Writes the record and parses the result again, so tests compare names, namespaces and text
    // and do not depend on prefixes or layout.
    QMap<QString, Elem> written(const Record &r) const { return elements(RecordWriter(m_rt->rem).toXml(r)); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so no registration
    // or record state leaks between them. The runtime must exist before the unit can be registered
    // with it.
    void init()
    {
        m_rt = std::make_unique<Runtime>();
        m_unit = ContractUnit::load(QStringLiteral("fixture.wsc"), fixtureUnit(), testRoots());
        ContractUnit::registerWith(m_unit, *m_rt);
    }

    // --- registries ------------------------------------------------------

    void typeAndElementShareTheirKey()
    {
        const TypeEntry *found = m_rt->rem.find(kCar, QStringLiteral("Carga"));
        QVERIFY(found);
        QCOMPARE(found->type, cls("Carga2"));
        QCOMPARE(found->externalName, QStringLiteral("Carga"));
        const auto all = m_rt->rem.findAll(kCar, QStringLiteral("Carga"));
        // Two classes answer to the same key: Carga2 through its external name and Carga through
        // its own name. find() gives the first of them, findAll() gives both in order.
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.at(1)->type, cls("Carga"));
        // The XML names agree although only the first entry has an external name; xmlName() falls
        // back to the class name when there is none.
        QCOMPARE(all.at(1)->xmlName(), found->xmlName());
        QCOMPARE(all.at(1)->externalName, QString());   // class name is the XML name
        QVERIFY(cls("Carga")->derivesFrom(cls("Carga2")));
        // An element named otherwise still resolves to the type class.
        QCOMPARE(m_rt->rem.find(kCar, QStringLiteral("NotaFiscal"))->type, cls("Nota2"));
        QCOMPARE(m_rt->rem.findAll(kCar, QStringLiteral("NotaFiscal")).at(1)->type, cls("NotaFiscalElemento"));
        // The class name alone is no key when an external name is registered.
        QVERIFY(!m_rt->rem.find(kCar, QStringLiteral("Carga2")));
    }

    // Three classes reach the key "Protocolos" by two routes: a and c through an external name, b
    // through its own. The namesake b gets no preference; a wins because it came first.
    void firstRegisteredWins()
    {
        RemotableClassRegistry reg;
        RecordClass a(QStringLiteral("A"), QStringLiteral("Protocolos4"));
        RecordClass b(QStringLiteral("B"), QStringLiteral("Protocolos"));
        RecordClass c(QStringLiteral("C"), QStringLiteral("Protocolos2"));
        reg.RegisterXSClass(&a, QStringLiteral("urn:x"), {}, QStringLiteral("Protocolos"));
        reg.RegisterXSClass(&b, QStringLiteral("urn:x"));
        reg.RegisterXSClass(&c, QStringLiteral("urn:x"), {}, QStringLiteral("Protocolos"));
        QCOMPARE(reg.find(QStringLiteral("urn:x"), QStringLiteral("Protocolos"))->type, &a);
        QCOMPARE(reg.findAll(QStringLiteral("urn:x"), QStringLiteral("Protocolos")).size(), 3);
        // The namespace is part of the key, so the same name under another one finds nothing.
        QVERIFY(!reg.find(QStringLiteral("urn:y"), QStringLiteral("Protocolos")));
        // Registering the same class again keeps its first entry.
        reg.RegisterXSClass(&a, QStringLiteral("urn:z"));
        QCOMPARE(reg.entryOf(&a)->ns, QStringLiteral("urn:x"));
    }

    void portTypeLookups()
    {
        const InterfaceEntry *e = m_rt->inv.find(QStringLiteral("IFixture"));
        QVERIFY(e);
        QVERIFY(e->document);
        QCOMPARE(e->soapAction(QStringLiteral("Buscar")), QStringLiteral("http://tempuri.org/IFixture/Buscar"));
        QStringList names;
        // The expected list includes DatarResult: details about the result are kept as one more
        // parameter entry, after the one for nome.
        for (const ParamEntry *p : e->paramsOf(QStringLiteral("Datar")))
            names.append(p->parameter);
        QCOMPARE(names, (QStringList{QStringLiteral("nome"), QStringLiteral("DatarResult")}));
        QCOMPARE(e->method(QStringLiteral("Fechar"))->info, QStringLiteral("[ReturnName=\"FecharResult\"]"));
        QVERIFY(!m_rt->inv.find(QStringLiteral("INothing")));
    }

    // Walks through the order of calls the registry demands: the port type first and only once,
    // then details for operations the port type really has. Each refusal is a SoapError.
    void detailsNeedARegisteredPortType()
    {
        InvokableRegistry reg;
        PortType pt(QStringLiteral("U"), QStringLiteral("IPort"), QUuid::createUuid());
        pt.addOperation(Operation{QStringLiteral("Op"), {}, std::nullopt});
        QVERIFY_THROWS_EXCEPTION(SoapError, reg.RegisterDefaultSOAPAction(&pt, QString()));
        // The refused call above must leave no trace, since registering the same port type has to
        // succeed now.
        reg.RegisterInterface(&pt, QStringLiteral("urn:p"), QStringLiteral("utf-8"));
        QVERIFY_THROWS_EXCEPTION(SoapError, reg.RegisterInterface(&pt, QStringLiteral("urn:p"), QString()));
        QVERIFY_THROWS_EXCEPTION(SoapError, reg.RegisterMethodInfo(&pt, QStringLiteral("Other"), {}, {}, 0));
        reg.RegisterMethodInfo(&pt, QStringLiteral("Op"), {}, {}, 0);
        // One entry, from the accepted call; the refused "Other" added nothing.
        QCOMPARE(reg.find(&pt)->methods.size(), size_t(1));
    }

    void infoStrings_data()
    {
        QTest::addColumn<QString>("info");
        // The pairs are a list and not a map because their order is checked too.
        QTest::addColumn<QStringList>("pairs");   // key=value, or "!" when malformed
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("return name") << QStringLiteral("[ReturnName=\"return\"]")
                                     << QStringList{QStringLiteral("ReturnName=return")};
        QTest::newRow("namespace and item")
            << QStringLiteral("[Namespace=\"http://a/b\", ArrayItemName=\"int\"]")
            << QStringList{QStringLiteral("Namespace=http://a/b"), QStringLiteral("ArrayItemName=int")};
        QTest::newRow("no brackets") << QStringLiteral("ReturnName=\"x\"") << QStringList{QStringLiteral("!")};
        QTest::newRow("unquoted") << QStringLiteral("[ReturnName=x]") << QStringList{QStringLiteral("!")};
        // The separator is a comma and a blank together. Accepting only this spelling lets
        // makeInfo() restore the text exactly.
        QTest::newRow("no blank after comma")
            << QStringLiteral("[A=\"1\",B=\"2\"]") << QStringList{QStringLiteral("!")};
        QTest::newRow("unclosed quote") << QStringLiteral("[A=\"1]") << QStringList{QStringLiteral("!")};
    }

    void infoStrings()
    {
        QFETCH(QString, info);
        QFETCH(QStringList, pairs);
        // Malformed rows end here, as there is nothing to compare or to rebuild after the
        // exception.
        if (pairs == QStringList{QStringLiteral("!")}) {
            QVERIFY_THROWS_EXCEPTION(SoapError, parseInfo(info));
            return;
        }
        QStringList got;
        // Pairs come in the order they were written: the row with Namespace ahead of ArrayItemName
        // would fail if they were sorted by key.
        for (const auto &[k, v] : parseInfo(info))
            got.append(k + QLatin1Char('=') + v);
        QCOMPARE(got, pairs);
        // The round trip must give back the same characters, and an empty string has to stay empty
        // and not become a pair of brackets.
        QCOMPARE(makeInfo(parseInfo(info)), info);
    }

    void flagsWordKeptApartFromZero()
    {
        const auto members = cls("Nota2")->ownMembers();
        QCOMPARE(members.at(0).name, QStringLiteral("Numero"));
        // Checked before the dereference below, which is undefined on an empty optional.
        QVERIFY(members.at(0).flags.has_value());   // data-contract default
        QCOMPARE(*members.at(0).flags, 1);
        QCOMPARE(members.at(2).name, QStringLiteral("Sequencia"));
        // Compared as an optional, because 0 and "no flags word" are different states. A
        // comparison through value_or(0) would pass for Sequencia here and for Numero of Carga2
        // below alike.
        QCOMPARE(members.at(2).flags, std::optional<int>(0));
        const auto carga = cls("Carga2")->ownMembers();
        QCOMPARE(carga.at(1).name, QStringLiteral("Numero"));
        QCOMPARE(carga.at(1).flags, std::optional<int>());   // (req): no flags word
        // Both are required and always written.
        auto nota = make("Nota2");
        // Nothing was assigned to this record, so being stored follows from the member being
        // required and not from a value.
        QVERIFY(nota->isStored(QStringLiteral("Sequencia")));
        QVERIFY(written(*nota).contains(QStringLiteral("NotaFiscal/Sequencia")));
    }

    // --- records and the writer ---------------------------------------------

    void storedAndWritten_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("member");
        // An invalid QVariant tells storedAndWritten() to skip the assignment. QVariant(QString())
        // is valid, so it stands for assigning an empty text, which counts as assigned.
        QTest::addColumn<QVariant>("value");      // invalid: never assigned
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("text");        // written text when stored

        const QString r = QStringLiteral("RetornoOfboolean2");
        const QString c = QStringLiteral("Carga2");
        QTest::newRow("optional integer never assigned") << r << "CodigoMensagem" << QVariant() << false << "";
        QTest::newRow("optional integer assigned 0") << r << "CodigoMensagem" << QVariant(0) << true << "0";
        QTest::newRow("optional text never assigned") << r << "DataRetorno" << QVariant() << false << "";
        QTest::newRow("optional text assigned empty") << r << "DataRetorno" << QVariant(QString()) << true << "";
        QTest::newRow("optional Boolean assigned false") << r << "Objeto" << QVariant(false) << true << "false";
        QTest::newRow("optional Boolean assigned true") << r << "Status" << QVariant(true) << true << "true";
        // Required members are written even when untouched, with the default of their kind: 0 for
        // an integer, empty text for a string. The nillable one is expected empty, not nil.
        QTest::newRow("required integer never assigned") << c << "Numero" << QVariant() << true << "0";
        QTest::newRow("required nillable text never assigned") << c << "Codigo" << QVariant() << true << "";
        // An enumeration takes either an ordinal or a value name but is written by name, so 0
        // becomes "Aberta". Being assigned decides, not being different from zero.
        QTest::newRow("optional enumeration by ordinal 0") << c << "Situacao" << QVariant(0) << true << "Aberta";
        QTest::newRow("optional enumeration by value") << c << "Situacao" << QVariant(QStringLiteral("Cancelada")) << true << "Cancelada";
        QTest::newRow("optional enumeration never assigned") << c << "Situacao" << QVariant() << false << "";
        // The "<" has to be escaped by the writer and is restored by the reader; unescaped, it
        // would break the parse and the text would not match.
        QTest::newRow("nillable text assigned") << c << "Observacao" << QVariant(QStringLiteral("a<b")) << true << "a<b";
    }

    void storedAndWritten()
    {
        QFETCH(QString, record);
        QFETCH(QString, member);
        QFETCH(QVariant, value);
        QFETCH(bool, stored);
        QFETCH(QString, text);
        // The cast is not checked here, unlike in cls(), so the record column must name a record
        // class.
        auto rec = std::make_unique<Record>(*static_cast<const RecordClass *>(m_unit->type(record)));
        if (value.isValid())
            rec->setValue(member, value);
        QCOMPARE(rec->isStored(member), stored);
        // The root element carries the registered XML name and not the class name: record Carga2
        // with member Numero is looked for at "Carga/Numero".
        const QString xmlName = m_rt->rem.entryOf(&rec->recordClass())->xmlName();
        const auto out = written(*rec);
        const QString path = xmlName + QLatin1Char('/') + member;
        // isStored() and the writer must agree: a stored member appears in the document and one
        // that is not stored is missing from it.
        QCOMPARE(out.contains(path), stored);
        if (stored) {
            QCOMPARE(out.value(path).text, text);
            QVERIFY(!out.value(path).nil);
        }
    }

    void valuesOfEveryKind()
    {
        auto carga = make("Carga2");
        // The trailing zero has to survive into the output, so the decimal must keep its text; a
        // trip through double would lose it.
        carga->setDecimal(QStringLiteral("Peso"), std::make_unique<XSDecimal>(QStringLiteral("-12.50")));
        carga->setDateTime(QStringLiteral("Data"), std::make_unique<XSDateTime>(
                                                       QDateTime(QDate(2026, 3, 1), QTime(8, 5, 9), Qt::UTC)));
        carga->setValues(QStringLiteral("Itens"), {1, 2, 300});
        auto p1 = make("Pedido2");
        p1->setValue(QStringLiteral("Numero"), 7);
        carga->appendItem(QStringLiteral("Pedidos"), std::move(p1));
        auto p2 = make("Pedido");   // an element-class instance is a Pedido2 too
        carga->appendItem(QStringLiteral("Pedidos"), std::move(p2));

        const auto out = written(*carga);
        QCOMPARE(out.value(QStringLiteral("Carga")).ns, kCar);
        QCOMPARE(out.value(QStringLiteral("Carga/Peso")).text, QStringLiteral("-12.50"));
        // Milliseconds are written even when zero, and a UTC time ends in Z.
        QCOMPARE(out.value(QStringLiteral("Carga/Data")).text, QStringLiteral("2026-03-01T08:05:09.000Z"));
        QCOMPARE(out.value(QStringLiteral("Carga/Itens/int")).text, QStringLiteral("1"));
        QCOMPARE(out.value(QStringLiteral("Carga/Itens/int#3")).text, QStringLiteral("300"));
        // The items lie in the arrays namespace while the Itens element around them stays in that
        // of the record, as checked further down.
        QCOMPARE(out.value(QStringLiteral("Carga/Itens/int")).ns, kArrays);
        QCOMPARE(out.value(QStringLiteral("Carga/Pedidos/Pedido/Numero")).text, QStringLiteral("7"));
        // The second item had no member assigned but still gets its element, so the number of
        // items is kept. It is named Pedido like the first, although it was made from the other
        // class.
        QVERIFY(out.contains(QStringLiteral("Carga/Pedidos/Pedido#2")));
        QVERIFY(!out.contains(QStringLiteral("Carga/Pedidos/Pedido#2/Numero")));   // optional, unassigned
        QCOMPARE(out.value(QStringLiteral("Carga/Pedidos/Pedido")).ns, kCar);
        QCOMPARE(out.value(QStringLiteral("Carga/Itens")).ns, kCar);
        // Never assigned, optional: absent.
        QVERIFY(!out.contains(QStringLiteral("Carga/Nota")));
        QVERIFY(!out.contains(QStringLiteral("Carga/Situacao")));
    }

    void variantsSmallIntegersAndByteStreams()
    {
        auto nota = make("Nota2");
        // 40000 is beyond 32767, the largest signed 16-bit value, so it is refused and not wrapped
        // to a negative number.
        QVERIFY_THROWS_EXCEPTION(SoapError, nota->setValue(QStringLiteral("Pequeno"), 40000));
        nota->setValue(QStringLiteral("Pequeno"), -5);
        // Here the invalid QVariant is really assigned. For a variant member that is a value of
        // its own, written as nil and not left out.
        nota->setValue(QStringLiteral("Qualquer"), QVariant());
        // QByteArrayLiteral takes its length from the array, so the leading zero byte is kept. The
        // seven bytes 00 01 72 75 6d 65 6e give the twelve base64 characters expected below.
        nota->setBytes(QStringLiteral("Bytes"), QByteArrayLiteral("\x00\x01rumen"));
        auto out = written(*nota);
        QCOMPARE(out.value(QStringLiteral("NotaFiscal/Pequeno")).text, QStringLiteral("-5"));
        QVERIFY(out.value(QStringLiteral("NotaFiscal/Qualquer")).nil);
        QCOMPARE(out.value(QStringLiteral("NotaFiscal/Bytes")).text, QStringLiteral("AAFydW1lbg=="));
        QVERIFY(!out.contains(QStringLiteral("NotaFiscal/Bytes/unsignedByte")));
        // A second assignment replaces the null, and the element now carries text.
        nota->setValue(QStringLiteral("Qualquer"), 3.5);
        out = written(*nota);
        QCOMPARE(out.value(QStringLiteral("NotaFiscal/Qualquer")).text, QStringLiteral("3.5"));
        // No property info is registered for Bytes, so its base64 form does not depend on one.
        QVERIFY(m_rt->rem.externalPropInfo(cls("Nota2"), QStringLiteral("Bytes")).isEmpty());
    }

    // Assigning null is not the same as never assigning: Nota is written with nil here, while
    // valuesOfEveryKind() expects it absent when untouched.
    void nillableNullsAreNil()
    {
        auto carga = make("Carga2");
        carga->setRecord(QStringLiteral("Nota"), nullptr);
        carga->setItems(QStringLiteral("Pedidos"), {});
        const auto out = written(*carga);
        QVERIFY(out.value(QStringLiteral("Carga/Nota")).nil);
        // An array assigned empty is present and empty, not nil.
        QVERIFY(out.contains(QStringLiteral("Carga/Pedidos")));
        QVERIFY(!out.value(QStringLiteral("Carga/Pedidos")).nil);
        QVERIFY(!out.contains(QStringLiteral("Carga/Pedidos/Pedido")));
    }

    void derivedRecordWritesBaseMembersFirst()
    {
        auto especial = make("CargaEspecial2");
        especial->setDecimal(QStringLiteral("Extra"), std::make_unique<XSDecimal>(QStringLiteral("1")));
        especial->appendItem(QStringLiteral("Lista"), make("Pedido2"));
        QStringList order;
        // Members are numbered through the whole class chain, base first: Codigo comes from the
        // base, and the last two are those CargaEspecial2 adds.
        for (int i = 0; i < especial->memberCount(); ++i)
            order.append(especial->member(i).name);
        QCOMPARE(order.first(), QStringLiteral("Codigo"));
        QCOMPARE(order.mid(order.size() - 2), (QStringList{QStringLiteral("Extra"), QStringLiteral("Lista")}));
        const auto out = written(*especial);
        QVERIFY(out.contains(QStringLiteral("CargaEspecial/Codigo")));
        QCOMPARE(out.value(QStringLiteral("CargaEspecial/Extra")).text, QStringLiteral("1"));
        // No item name registered: items are named after the item type.
        QVERIFY(out.contains(QStringLiteral("CargaEspecial/Lista/Pedido")));
    }

    // The refusals cover an unknown member, a value of the wrong kind, one out of range and a
    // record of an unrelated class. Each has to throw; none may be converted or dropped in
    // silence.
    void wrongValuesAreRefused()
    {
        auto carga = make("Carga2");
        QVERIFY_THROWS_EXCEPTION(SoapError, carga->setValue(QStringLiteral("Nada"), 1));
        // Text is not converted to an integer, even when it holds a number.
        QVERIFY_THROWS_EXCEPTION(SoapError, carga->setValue(QStringLiteral("Numero"), QStringLiteral("1")));
        // 2 to the power of 40 is 1099511627776, far outside the 32-bit range; cutting it down
        // would leave 0.
        QVERIFY_THROWS_EXCEPTION(SoapError, carga->setValue(QStringLiteral("Numero"), qint64(1) << 40));
        QVERIFY_THROWS_EXCEPTION(SoapError, carga->setValue(QStringLiteral("Situacao"), QStringLiteral("Outra")));
        // Ordinals are checked against the list of values, so 3 is refused although 0 is accepted
        // elsewhere.
        QVERIFY_THROWS_EXCEPTION(SoapError, carga->setValue(QStringLiteral("Situacao"), 3));
        QVERIFY_THROWS_EXCEPTION(SoapError, carga->setValue(QStringLiteral("Peso"), 1));
        QVERIFY_THROWS_EXCEPTION(SoapError, carga->setRecord(QStringLiteral("Nota"), make("Pedido2")));
        QVERIFY_THROWS_EXCEPTION(SoapError, carga->appendItem(QStringLiteral("Pedidos"), make("Nota2")));
        // An XML Schema decimal allows no exponent, so the text is refused when the object is
        // built and not later by the writer.
        QVERIFY_THROWS_EXCEPTION(SoapError, XSDecimal(QStringLiteral("1e5")));
        // A refused value leaves the member unassigned.
        QVERIFY(!carga->isStored(QStringLiteral("Situacao")));
    }

    // --- ownership ------------------------------------------------------------

    void destructionFreesEachOnceInOrder()
    {
        // The callbacks hold a reference to this list, so it is declared before the records and
        // outlives them.
        QStringList log;
        auto tag = [&log](RemotableObject &o, const QString &name) {
            // The name is captured by copy, because the callback runs long after the parameter is
            // gone; only the log is shared.
            o.onDestroyed = [&log, name](const RemotableObject *) { log.append(name); };
        };
        auto especial = make("CargaEspecial2");
        tag(*especial, QStringLiteral("record"));
        auto addItem = [&](const char *member, const QString &name) {
            auto p = make("Pedido2");
            // Tagging has to come before the move, which leaves p empty.
            tag(*p, name);
            especial->appendItem(QString::fromLatin1(member), std::move(p));
        };
        // Takes any remotable object by its base type and hands ownership to the setter, which
        // must restore the concrete type the member wants.
        auto addObject = [&](std::unique_ptr<RemotableObject> o, const QString &name, auto setter) {
            tag(*o, name);
            setter(std::move(o));
        };
        // Assigned in an order unlike the destruction order.
        addObject(std::make_unique<XSDecimal>(), QStringLiteral("Extra"), [&](auto o) {
            // release() gives up the base pointer and the new unique_ptr takes it at once, so
            // there is one owner throughout. The downcast holds because the object was made as an
            // XSDecimal.
            especial->setDecimal(QStringLiteral("Extra"), std::unique_ptr<XSDecimal>(static_cast<XSDecimal *>(o.release())));
        });
        auto nota = make("Nota2");
        tag(*nota, QStringLiteral("Nota"));
        especial->setRecord(QStringLiteral("Nota"), std::move(nota));
        auto data = std::make_unique<XSDateTime>();
        tag(*data, QStringLiteral("Data"));
        especial->setDateTime(QStringLiteral("Data"), std::move(data));
        auto peso = std::make_unique<XSDecimal>();
        tag(*peso, QStringLiteral("Peso"));
        especial->setDecimal(QStringLiteral("Peso"), std::move(peso));
        // Items are added to the two arrays in turn, so the log shows whether each array is freed
        // as a whole and by index, or whether the order of assignment shines through.
        addItem("Pedidos", QStringLiteral("Pedidos[0]"));
        addItem("Lista", QStringLiteral("Lista[0]"));
        addItem("Pedidos", QStringLiteral("Pedidos[1]"));
        addItem("Lista", QStringLiteral("Lista[1]"));

        // Handing the objects over must destroy none of them; a copy inside a setter would already
        // have left a name here.
        QVERIFY(log.isEmpty());
        // Extra was assigned first but is expected third, after both items of Lista. Nota, Data
        // and Peso were assigned in that order and are expected as Peso, Data, Nota.
        especial.reset();
        // Own level first (arrays, then objects), then the base's, then the record.
        QCOMPARE(log, (QStringList{QStringLiteral("Lista[0]"), QStringLiteral("Lista[1]"),
                                   QStringLiteral("Extra"),
                                   QStringLiteral("Pedidos[0]"), QStringLiteral("Pedidos[1]"),
                                   QStringLiteral("Peso"), QStringLiteral("Data"), QStringLiteral("Nota"),
                                   QStringLiteral("record")}));
    }

    // Destruction has to cope with members that were never filled and still report the record
    // exactly once.
    void emptyRecordFreesOnlyItself()
    {
        QStringList log;
        auto carga = make("Carga2");
        carga->onDestroyed = [&log](const RemotableObject *) { log.append(QStringLiteral("record")); };
        carga.reset();
        QCOMPARE(log, QStringList{QStringLiteral("record")});
    }

    void replacingFreesTheReplaced()
    {
        QStringList log;
        auto carga = make("Carga2");
        auto tagged = [&log](const QString &name) {
            auto d = std::make_unique<XSDecimal>();
            d->onDestroyed = [&log, name](const RemotableObject *) { log.append(name); };
            return d;
        };
        carga->setDecimal(QStringLiteral("Peso"), tagged(QStringLiteral("old")));
        // The old value must go at the moment of replacement, not with the record, and the new one
        // must stay alive until the next assignment.
        carga->setDecimal(QStringLiteral("Peso"), tagged(QStringLiteral("new")));
        QCOMPARE(log, QStringList{QStringLiteral("old")});
        // Assigning null frees the current value and leaves the member empty, so nothing remains
        // here for the record to free later.
        carga->setDecimal(QStringLiteral("Peso"), nullptr);
        QCOMPARE(log, (QStringList{QStringLiteral("old"), QStringLiteral("new")}));

        std::vector<std::unique_ptr<Record>> first;
        for (const char *name : {"a", "b"}) {
            auto p = make("Pedido2");
            // The pointer is copied into the callback and refers to a string literal, so it stays
            // valid after the loop.
            p->onDestroyed = [&log, name](const RemotableObject *) { log.append(QString::fromLatin1(name)); };
            first.push_back(std::move(p));
        }
        carga->setItems(QStringLiteral("Pedidos"), std::move(first));
        // Replacing the array with an empty one frees its items in index order, while the record
        // lives on.
        carga->setItems(QStringLiteral("Pedidos"), {});
        QCOMPARE(log.mid(2), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        carga.reset();
        // Four names in all: old, new, a and b. Both members were empty by the time of the reset,
        // so destroying the record adds none.
        QCOMPARE(log.size(), 4);   // nothing freed twice
    }

    void xmlDocumentIsReleasedNotFreed()
    {
        auto doc = std::make_shared<XmlDocument>(QByteArrayLiteral("<schema><t a=\"1\">x</t></schema>"));
        auto nota = make("Nota2");
        nota->setXml(QStringLiteral("Esquema"), doc);
        // The count of 2 shows that the record shares this document and did not make a copy.
        QCOMPARE(doc.use_count(), 2);
        const auto out = written(*nota);
        // The document's root is written as a child of the member's element, so schema appears
        // below Esquema and not in its place.
        QCOMPARE(out.value(QStringLiteral("NotaFiscal/Esquema/schema/t")).text, QStringLiteral("x"));
        nota.reset();
        // Destroying the record gives up its share only; the test's own pointer keeps the document
        // alive.
        QCOMPARE(doc.use_count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSoapFrame)
#include "tst_soapframe.moc"
