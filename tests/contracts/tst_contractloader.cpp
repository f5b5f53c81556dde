// The declarative contract files and their loader: the registration
// sequence a file produces, the derived details, and loud failures.

#include "Fixture.h"

#include "contracts/ContractError.h"
#include "contracts/services/EmbeddedUnits.h"
#include "platform/soap/Record.h"
#include "platform/soap/RecordWriter.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>

using namespace korvo::soap;
using namespace contracts;

namespace {

// Loads one contract text and returns the registration calls it causes, in call order. The Runtime
// is new on each call, so the log holds nothing from another unit, and two texts can be compared
// by comparing the returned lists. A load failure leaves here as a ContractError.
QStringList callsOf(const QByteArray &text, const NamespaceRoots &roots = testRoots())
{
    Runtime rt;
    ContractUnit::registerWith(ContractUnit::load(QStringLiteral("t.wsc"), text, roots), rt);
    QStringList lines;
    // The calls are turned into text here because the log belongs to rt and goes away with it on
    // return.
    for (const auto &c : rt.log.calls())
        lines.append(c.toString());
    return lines;
}

// Decodes as UTF-8, so a literal holding bytes beyond ASCII, such as the c with cedilla in the
// enumeration tests, becomes one character instead of two.
QString q(const char *s) { return QString::fromUtf8(s); }


// Everything a unit holds, one line per item, to compare two units.
QStringList describe(const ContractUnit &u)
{
    // Name and order go first, so two units that differ only in their header still differ in the
    // result.
    QStringList out{u.name() + QLatin1Char(' ') + QString::number(u.order())};
    // Absent flags print as "-", which keeps a member without flags apart from one whose flags are
    // 0.
    auto flags = [](const std::optional<int> &f) { return f ? QString::number(*f) : q("-"); };
    for (const auto &t : u.types()) {
        // The kind is printed as its number and also selects the cast below. A type of a kind not
        // handled there still gets its kind and name compared.
        QString line = QString::number(int(t->kind())) + QLatin1Char(' ') + t->qualifiedName();
        if (t->kind() == TypeKind::Record) {
            const auto *r = static_cast<const RecordClass *>(t.get());
            // A record without a base prints an empty name after "base=", so gaining or losing a
            // base changes the line.
            line += q(" base=") + (r->base() ? r->base()->qualifiedName() : QString());
            for (const auto &m : r->ownMembers())
                line += QLatin1Char(' ') + m.name + QLatin1Char(':') + m.type.name() + QLatin1Char('=') + flags(m.flags);
        } else if (t->kind() == TypeKind::Array) {
            line += q(" of ") + static_cast<const ArrayType *>(t.get())->item().name();
        } else if (t->kind() == TypeKind::Enum) {
            // Values are joined in stored order, because a record holds an enumeration by index
            // and swapping two values would change its meaning.
            line += q(" = ") + static_cast<const EnumType *>(t.get())->values().join(QLatin1Char(' '));
        }
        out.append(line);
    }
    for (const auto &p : u.portTypes()) {
        out.append(p->name() + QLatin1Char(' ') + p->guid().toString());
        for (const auto &op : p->operations()) {
            // Operations are indented under their port, and each parameter is written as direction
            // number, name and type. The parameter for "in b Integer" thus ends in "b:Integer"
            // with the number of its direction directly before the name.
            QString line = q("  ") + op.name;
            for (const auto &par : op.parameters)
                line += QLatin1Char(' ') + QString::number(int(par.direction)) + par.name + QLatin1Char(':') + par.type.name();
            // The result is optional. An operation without one gets its own mark, so it can't be
            // mistaken for one whose result type has an empty name.
            out.append(line + (op.result ? q(" -> ") + op.result->name() : q(" (procedure)")));
        }
    }
    // Steps are the recorded registrations. Port and type may both be null, since a step concerns
    // one or the other or neither, and an absent one leaves its field empty so that the columns
    // keep their place.
    for (const auto &s : u.steps()) {
        out.append(QStringList{Call::kindName(s.kind), s.port ? s.port->name() : QString(),
                               s.type ? s.type->qualifiedName() : QString(), s.a, s.b, s.c, QString::number(s.flags)}
                       .join(QLatin1Char('|')));
    }
    return out;
}

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with the one of the same name ending
// in _data, which supplies its rows. The class has no fields, so every test loads its own units
// and none depends on the order in which they run.
class TestContractLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the whole call sequence of the shared fixture unit, order included: the port first with
    // its operations, then the record classes, then arrays, text types and enumerations. A change
    // in the loader that only reorders calls fails here too.
    void fixtureRegistrationSequence()
    {
        const QString dc = q("http://schemas.datacontract.org/2004/07/");
        // "DC" stands for the data contract root and is expanded below, so "DCCargo" is compared
        // as that root followed by "Cargo". The item names follow directly after the class that
        // owns the member, as for Pedidos and Itens of Carga2.
        QStringList expected{
            q("RegisterInterface(\"IFixture\", \"http://tempuri.org/\", \"utf-8\", \"\", \"\")"),
            q("RegisterDefaultSOAPAction(\"IFixture\", \"http://tempuri.org/IFixture/%operationName%\")"),
            q("RegisterInvokeOptions(\"IFixture\", \"ioDocument\")"),
            // Fechar: the Integer parameter is not registered.
            q("RegisterMethodInfo(\"IFixture\", \"Fechar\", \"\", \"[ReturnName=\\\"FecharResult\\\"]\", \"5\")"),
            q("RegisterParamInfo(\"IFixture\", \"Fechar\", \"FecharResult\", \"\", \"[Namespace=\\\"DCDUD.WebService\\\"]\", \"4\")"),
            q("RegisterMethodInfo(\"IFixture\", \"Buscar\", \"\", \"[ReturnName=\\\"BuscarResult\\\"]\", \"5\")"),
            q("RegisterParamInfo(\"IFixture\", \"Buscar\", \"flag\", \"\", \"\", \"4\")"),
            q("RegisterParamInfo(\"IFixture\", \"Buscar\", \"nome\", \"\", \"\", \"4\")"),
            q("RegisterParamInfo(\"IFixture\", \"Buscar\", \"quando\", \"\", \"\", \"4\")"),
            q("RegisterParamInfo(\"IFixture\", \"Buscar\", \"situacao\", \"\", \"[Namespace=\\\"DCEnums\\\"]\", \"0\")"),
            q("RegisterParamInfo(\"IFixture\", \"Buscar\", \"ids\", \"\", \"[Namespace=\\\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\\\", ArrayItemName=\\\"int\\\"]\", \"4\")"),
            q("RegisterParamInfo(\"IFixture\", \"Buscar\", \"carga\", \"\", \"[Namespace=\\\"DCCargo\\\"]\", \"4\")"),
            q("RegisterParamInfo(\"IFixture\", \"Buscar\", \"fluxo\", \"\", \"[Namespace=\\\"http://schemas.microsoft.com/Message\\\"]\", \"0\")"),
            q("RegisterParamInfo(\"IFixture\", \"Buscar\", \"pedidos\", \"\", \"[Namespace=\\\"DCCargo\\\", ArrayItemName=\\\"Pedido\\\"]\", \"4\")"),
            q("RegisterParamInfo(\"IFixture\", \"Buscar\", \"BuscarResult\", \"\", \"[Namespace=\\\"DCDUD.WebService\\\"]\", \"4\")"),
            q("RegisterMethodInfo(\"IFixture\", \"Datar\", \"\", \"[ReturnName=\\\"DatarResult\\\"]\", \"5\")"),
            q("RegisterParamInfo(\"IFixture\", \"Datar\", \"nome\", \"\", \"\", \"4\")"),
            q("RegisterParamInfo(\"IFixture\", \"Datar\", \"DatarResult\", \"\", \"[Namespace=\\\"DCDUD.WebService\\\"]\", \"4\")"),
            q("RegisterXSClass(\"RetornoOfboolean2\", \"DCDUD.WebService\", \"RetornoOfboolean2\", \"RetornoOfboolean\", \"false\", \"ocDefault\")"),
            q("RegisterXSClass(\"RetornoOfboolean\", \"DCDUD.WebService\", \"RetornoOfboolean\", \"\", \"false\", \"ocDefault\")"),
            q("RegisterXSClass(\"Carga2\", \"DCCargo\", \"Carga2\", \"Carga\", \"false\", \"ocDefault\")"),
            q("RegisterExternalPropName(\"Carga2\", \"Pedidos\", \"[ArrayItemName=\\\"Pedido\\\"]\")"),
            q("RegisterExternalPropName(\"Carga2\", \"Itens\", \"[ArrayItemName=\\\"int\\\"]\")"),
            q("RegisterXSClass(\"Carga\", \"DCCargo\", \"Carga\", \"\", \"false\", \"ocDefault\")"),
            q("RegisterXSClass(\"CargaEspecial2\", \"DCCargo\", \"CargaEspecial2\", \"CargaEspecial\", \"false\", \"ocDefault\")"),
            q("RegisterXSClass(\"CargaEspecial\", \"DCCargo\", \"CargaEspecial\", \"\", \"false\", \"ocDefault\")"),
            q("RegisterXSClass(\"Pedido2\", \"DCCargo\", \"Pedido2\", \"Pedido\", \"false\", \"ocDefault\")"),
            q("RegisterXSClass(\"Pedido\", \"DCCargo\", \"Pedido\", \"\", \"false\", \"ocDefault\")"),
            q("RegisterXSClass(\"Nota2\", \"DCCargo\", \"Nota2\", \"NotaFiscal\", \"false\", \"ocDefault\")"),
            q("RegisterXSClass(\"NotaFiscalElemento\", \"DCCargo\", \"NotaFiscalElemento\", \"NotaFiscal\", \"false\", \"ocDefault\")"),
            q("RegisterXSInfo(\"ArrayOfPedido\", \"DCCargo\", \"ArrayOfPedido\", \"\")"),
            q("RegisterXSInfo(\"ArrayOfint\", \"http://schemas.microsoft.com/2003/10/Serialization/Arrays\", \"ArrayOfint\", \"\")"),
            q("RegisterXSInfo(\"StreamBody\", \"http://schemas.microsoft.com/Message\", \"StreamBody\", \"\")"),
            q("RegisterXSInfo(\"Situacao\", \"DCEnums\", \"Situacao\", \"\")"),
        };
        // The replacement is case-sensitive and hits every "DC" in a line, so no other text in the
        // expected calls may contain these two capitals. "ocDefault" is left alone.
        for (auto &line : expected)
            line.replace(QStringLiteral("DC"), dc);
        const QStringList got = callsOf(fixtureUnit());
        // Only the common length is compared first, so a missing or extra call is reported as the
        // first line that differs rather than as two unequal counts. The size check afterwards
        // catches a list that merely stops early or runs on.
        for (int i = 0; i < std::min(got.size(), expected.size()); ++i)
            QCOMPARE(got.at(i), expected.at(i));
        QCOMPARE(got.size(), expected.size());
    }

    void dataContractMemberFlags()
    {
        const auto unit = ContractUnit::load(QStringLiteral("t.wsc"), fixtureUnit(), testRoots());
        // The cast is unchecked, so the name must belong to a record. The pointer is used only
        // while unit is still in scope.
        const auto *carga = static_cast<const RecordClass *>(unit->type(QStringLiteral("Carga2")));
        QStringList flags;
        // A member without flags is shown as "none", which 0 could not be told from otherwise.
        for (const auto &m : carga->ownMembers())
            flags.append(m.name + QLatin1Char('=') + (m.flags ? QString::number(*m.flags) : QStringLiteral("none")));
        // The list needs its own parentheses, because the preprocessor would take the commas
        // between the braces as further macro arguments.
        QCOMPARE(flags, (QStringList{q("Codigo=4"), q("Numero=none"), q("Peso=1"), q("Data=1"), q("Situacao=1"),
                                     q("Pedidos=5"), q("Itens=5"), q("Nota=5"), q("Observacao=5")}));
    }

    // Covers a unit without pairs=on, where Item gives one class instead of two, together with the
    // second member rule. The xml= name of Retorno2 does not create a class; the class Retorno
    // exists only through the element line.
    void ravexRulesAndExplicitElements()
    {
        const QByteArray text = R"(
unit Partner order=2 memberflags=ravex
ns p {partner.ravex}/svc
record Retorno2 ns=p xml=Retorno
  Id: Integer
  Mensagem: string
  Valor: TXSDecimal (4)
  Itens: ArrayOfItem item=-
  Outros: ArrayOfItem
record Item ns=p
  Codigo: string
element Retorno of Retorno2
array ArrayOfItem ns=p of Item
)";
        const QString ns = q("http://www.ravex.com.br/svc");
        // Of the two members of type ArrayOfItem only Outros gets an item name registered: item=-
        // on Itens suppresses it. "NS" is a placeholder here for the resolved namespace.
        QCOMPARE(callsOf(text), (QStringList{
            q("RegisterXSClass(\"Retorno2\", \"NS\", \"Retorno2\", \"Retorno\", \"false\", \"ocDefault\")").replace(q("NS"), ns),
            q("RegisterExternalPropName(\"Retorno2\", \"Outros\", \"[ArrayItemName=\\\"Item\\\"]\")"),
            q("RegisterXSClass(\"Item\", \"NS\", \"Item\", \"\", \"false\", \"ocDefault\")").replace(q("NS"), ns),
            q("RegisterXSClass(\"Retorno\", \"NS\", \"Retorno\", \"\", \"false\", \"ocDefault\")").replace(q("NS"), ns),
            q("RegisterXSInfo(\"ArrayOfItem\", \"NS\", \"ArrayOfItem\", \"\")").replace(q("NS"), ns),
        }));
        const auto unit = ContractUnit::load(QStringLiteral("t.wsc"), text, testRoots());
        const auto *r = static_cast<const RecordClass *>(unit->type(q("Retorno2")));
        // Under this rule an Integer stays without flags, while a string and an array get 1. The 4
        // of Valor is written in the file in parentheses and wins over the rule.
        QCOMPARE(r->ownMembers().at(0).flags, std::optional<int>());
        QCOMPARE(r->ownMembers().at(1).flags, std::optional<int>(1));
        QCOMPARE(r->ownMembers().at(2).flags, std::optional<int>(4));
        QCOMPARE(r->ownMembers().at(3).flags, std::optional<int>(1));
        const auto *element = static_cast<const RecordClass *>(unit->type(q("Retorno")));
        // An element class derives from the class named after "of", so it shares the members of
        // Retorno2 instead of repeating them. Pointer equality shows that it is the very same type
        // object.
        QCOMPARE(element->base(), r);
    }

    // Result envelopes and pages are written as one line each; their
    // members, flags and item names come out as for a record written out.
    void envelopesAndPagesAsOneLine()
    {
        // Both texts start with the same header, so any difference in the calls comes from the
        // declarations. pairs=on and the data contract rule are what the short forms depend on for
        // their second class and their flags.
        const QByteArray head = R"(
unit U order=5 pairs=on memberflags=datacontract
ns dud {dc}DUD.WebService
ns car {dc}Carga
ns en {dc}Enums
)";
        // The third envelope carries xml=, element= and a trailing comment, to show that the short
        // form takes the same options as a record. Its payload and those of the others are
        // declared further down, so names must resolve across the whole file.
        const QByteArray shaped = head + R"(
envelope RetornoOfboolean2 ns=dud of Boolean
envelope RetornoOfSituacao2 ns=dud of Situacao
envelope RetornoOfPaginacaoOfCarga2 ns=dud xml=RetornoOfPaginacaoOfCargaX element=Elemento of PaginacaoOfCarga2   # a comment
page PaginacaoOfCarga2 ns=dud of ArrayOfCarga
record Carga2 ns=car
  Numero: Integer
array ArrayOfCarga ns=car of Carga2
enum Situacao ns=en = Aberta Fechada
)";
        // The five members of each envelope and the two of the page are spelled out in the order
        // in which the short form must create them.
        const QByteArray longhand = head + R"(
record RetornoOfboolean2 ns=dud
  CodigoMensagem: Integer
  DataRetorno: string
  Mensagem: string
  Objeto: Boolean
  Status: Boolean
record RetornoOfSituacao2 ns=dud
  CodigoMensagem: Integer
  DataRetorno: string
  Mensagem: string
  Objeto: Situacao
  Status: Boolean
record RetornoOfPaginacaoOfCarga2 ns=dud xml=RetornoOfPaginacaoOfCargaX element=Elemento
  CodigoMensagem: Integer
  DataRetorno: string
  Mensagem: string
  Objeto: PaginacaoOfCarga2
  Status: Boolean
record PaginacaoOfCarga2 ns=dud
  Itens: ArrayOfCarga
  NumeroTotalDeRegistro: Integer
record Carga2 ns=car
  Numero: Integer
array ArrayOfCarga ns=car of Carga2
enum Situacao ns=en = Aberta Fechada
)";
        // Equal lists alone would also pass if both forms lost the same call, so one item name is
        // checked directly. The array holds Carga2, yet the item name is Carga, the paired name
        // without the 2.
        const QStringList calls = callsOf(shaped);
        QCOMPARE(calls, callsOf(longhand));
        QVERIFY(calls.contains(q("RegisterExternalPropName(\"PaginacaoOfCarga2\", \"Itens\", \"[ArrayItemName=\\\"Carga\\\"]\")")));

        const auto unit = ContractUnit::load(q("t.wsc"), shaped, testRoots());
        // Member flags don't show in the registration calls, so they are read from the loaded
        // types. Missing flags come out as -1, a value that none of the expected strings contains.
        auto flagsOf = [&unit](const char *cls) {
            QStringList flags;
            for (const auto &m : static_cast<const RecordClass *>(unit->type(q(cls)))->ownMembers())
                flags.append(m.name + QLatin1Char(':') + m.type.name() + QLatin1Char('=') + QString::number(m.flags.value_or(-1)));
            return flags.join(q(" "));
        };
        // Integer and Boolean members get 1 and strings get 5. The payload Objeto follows its own
        // type: 1 for a Boolean or an enumeration, 5 for a page, as the next checks show.
        QCOMPARE(flagsOf("RetornoOfboolean2"),
                 q("CodigoMensagem:Integer=1 DataRetorno:string=5 Mensagem:string=5 Objeto:Boolean=1 Status:Boolean=1"));
        QCOMPARE(flagsOf("RetornoOfSituacao2"),
                 q("CodigoMensagem:Integer=1 DataRetorno:string=5 Mensagem:string=5 Objeto:Situacao=1 Status:Boolean=1"));
        QCOMPARE(flagsOf("RetornoOfPaginacaoOfCarga2"),
                 q("CodigoMensagem:Integer=1 DataRetorno:string=5 Mensagem:string=5 Objeto:PaginacaoOfCarga2=5 Status:Boolean=1"));
        QCOMPARE(flagsOf("PaginacaoOfCarga2"), q("Itens:ArrayOfCarga=5 NumeroTotalDeRegistro:Integer=1"));
    }

    // Follows enumeration values from the file to the written XML: the values may continue on
    // indented lines, their order is kept, and names beyond ASCII pass through unharmed.
    void enumerationsKeepTheirValues()
    {
        // The literals are split after \xa7 because a hex escape takes in every hex digit that
        // follows, and the "a" of the next word is one.
        const QByteArray text = "unit U order=1 memberflags=datacontract\n"
                                "ns n {dc}Dominio.Enumeradores\n"
                                "enum TipoEmbarcacao ns=n = Balsa Rebocador\n"
                                "  Lan\xc3\xa7""amentoDeLinhas\n"
                                "  Poupan\xc3\xa7""a Outro\n"
                                "record Navio ns=n\n"
                                "  Tipo: TipoEmbarcacao\n";
        Runtime rt;
        const auto unit = ContractUnit::load(q("t.wsc"), text, testRoots());
        // Registration has to come before writing, since the writer is given rt.rem and looks up
        // names there.
        ContractUnit::registerWith(unit, rt);
        const auto *e = static_cast<const EnumType *>(unit->type(q("TipoEmbarcacao")));
        QCOMPARE(e->values(), (QStringList{q("Balsa"), q("Rebocador"), q("Lan\u00e7amentoDeLinhas"),
                                           q("Poupan\u00e7a"), q("Outro")}));
        Record r(*static_cast<const RecordClass *>(unit->type(q("Navio"))));
        // The value is set by index, counted from 0: 0 is Balsa, 1 Rebocador and 2 the first value
        // of the continuation line.
        r.setValue(q("Tipo"), 2);
        QCOMPARE(r.enumValue(q("Tipo")), q("Lan\u00e7amentoDeLinhas"));
        // The output is turned back into UTF-8 bytes and matched with the bytes of the input. The
        // leading colon allows for whatever prefix the writer chose.
        const QByteArray xml = RecordWriter(rt.rem).toXml(r).toUtf8();
        QVERIFY2(xml.contains(":Tipo>Lan\xc3\xa7""amentoDeLinhas</"), xml.constData());
    }

    // Shows what the flags of this member rule mean in the output. Three members in three states
    // are written: never assigned without flags, never assigned with flags, and assigned an empty
    // value.
    void ravexRecordWritesRequiredValues()
    {
        const QByteArray text = "unit Partner order=2 memberflags=ravex\n"
                                "ns p {partner.ravex}/sivirafull/Service.asmx\n"
                                "record Retorno2 ns=p xml=Retorno\n"
                                "  Id: Integer\n"
                                "  Mensagem: string\n"
                                "  Identificador: string\n";
        Runtime rt;
        const auto unit = ContractUnit::load(q("t.wsc"), text, testRoots());
        ContractUnit::registerWith(unit, rt);
        Record r(*static_cast<const RecordClass *>(unit->type(q("Retorno2"))));
        // The assignment itself counts, not the content: Identificador has the same type and flags
        // as Mensagem, but appears in the output because it was set.
        r.setValue(q("Identificador"), QString());
        const QString xml = RecordWriter(rt.rem).toXml(r);
        QVERIFY2(xml.contains(q(":Id>0</")), qPrintable(xml));     // required, even when 0
        QVERIFY2(!xml.contains(q("Mensagem")), qPrintable(xml));  // optional, never assigned
        QVERIFY2(xml.contains(q("Identificador")), qPrintable(xml));
        QVERIFY(xml.contains(q("http://www.ravex.com.br/sivirafull/Service.asmx")));
    }

    // A root placeholder is resolved from the table passed to load, both in an ns line and inside
    // the action of a port. With svc set to urn:test/, "{svc}P/" becomes "urn:test/P/".
    void rootsComeFromOneTable()
    {
        NamespaceRoots roots = testRoots();
        // The entry is added to a local copy, so other tests don't see it.
        roots.set(QStringLiteral("svc"), QStringLiteral("urn:test/"));
        const QByteArray text = R"(
unit U order=1 memberflags=plain
ns svc {svc}
port P guid={11111111-2222-3333-4444-555555555555} ns=svc encoding="utf-8" action="{svc}P/%operationName%" style=rpc details=none
  op A() -> T
text T ns=svc
)";
        // style=rpc gives no invoke options and details=none no method or parameter calls, so
        // operation A leaves no trace here. %operationName% is not a root and stays as written.
        QCOMPARE(callsOf(text, roots), (QStringList{
            q("RegisterInterface(\"P\", \"urn:test/\", \"utf-8\", \"\", \"\")"),
            q("RegisterDefaultSOAPAction(\"P\", \"urn:test/P/%operationName%\")"),
            q("RegisterXSInfo(\"T\", \"urn:test/\", \"T\", \"\")"),
        }));
    }

    // Accepted spellings of a parameter list: direction words, blanks,
    // a parameter named like a direction word, exceptions in braces.
    void parameterForms_data()
    {
        // Each row is spliced between the parentheses of an op line, so it may contain anything
        // that is legal there, including blanks at both ends.
        QTest::addColumn<QByteArray>("params");
        QTest::addColumn<QStringList>("expected");   // "<direction> <name> <type>"

        QTest::newRow("plain") << QByteArray("a: string, b: Integer")
                               << QStringList{q("in a string"), q("in b Integer")};
        QTest::newRow("directions") << QByteArray("in-out a: string, out  b :Integer")
                                    << QStringList{q("in-out a string"), q("out b Integer")};
        // A direction word counts as one only when a name follows it. Before a colon "out" is the
        // name itself, and "outer" must not be split after its first three letters.
        QTest::newRow("named out") << QByteArray("out : string, outer: Integer")
                                   << QStringList{q("in out string"), q("in outer Integer")};
        // The info string contains a colon and a comma. Neither may end the parameter while it
        // stands in quotes inside the braces, otherwise b would be cut in two.
        QTest::newRow("exceptions") << QByteArray("a: string {noreg}, b: T {info='[Namespace=\"urn:x, y\"]' flags=2}")
                                    << QStringList{q("in a string"), q("in b T")};
        QTest::newRow("blanks") << QByteArray("  a :string ,b:T  ")
                                << QStringList{q("in a string"), q("in b T")};
    }

    void parameterForms()
    {
        QFETCH(QByteArray, params);
        QFETCH(QStringList, expected);
        // details=datacontract is required by the row with braces, as exceptions are refused under
        // other settings. Type T is declared after the port that uses it.
        const QByteArray text = "unit U order=1 memberflags=plain\nns n urn:n\n"
                                "port P guid={11111111-2222-3333-4444-555555555555} ns=n encoding=\"\" "
                                "action=\"\" style=document details=datacontract\n"
                                "  op X(" + params + ")\ntext T ns=n\n";
        const auto unit = ContractUnit::load(q("t.wsc"), text, testRoots());
        QStringList got;
        for (const auto &p : unit->portType(q("P"))->operations().at(0).parameters) {
            // Whatever is neither InOut nor Out is reported as "in", the direction a parameter has
            // when no word is given.
            const QString dir = p.direction == Direction::InOut ? q("in-out")
                                : p.direction == Direction::Out ? q("out") : q("in");
            got.append(dir + u' ' + p.name + u' ' + p.type.name());
        }
        QCOMPARE(got, expected);
    }

    // Quotes drop out of a token wherever they stand; blanks inside them stay.
    void quotedStretchesJoinTheirToken_data()
    {
        // The rows are put unquoted after encoding=, so each must bring the quotes it needs.
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << QByteArray("\"utf-8\"") << q("utf-8");
        QTest::newRow("inside") << QByteArray("utf-'8'") << q("utf-8");
        // The blank lies inside the quotes and so does not end the token: a, then "b c", then d
        // join to "ab cd".
        QTest::newRow("blank inside") << QByteArray("a\"b c\"d") << q("ab cd");
        // Inside single quotes a double quote is an ordinary character and stays in the value.
        QTest::newRow("other quote kept") << QByteArray("'x\"y'") << q("x\"y");
        QTest::newRow("empty") << QByteArray("''") << QString();
    }

    void quotedStretchesJoinTheirToken()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QString, expected);
        // The comment at the end holds a lone quote on purpose. Text after the # must not be
        // scanned for quotes, or the line would fail as an unclosed quote.
        const QByteArray text = "unit U order=1 memberflags=plain\nns n urn:n\n"
                                "port P guid={11111111-2222-3333-4444-555555555555} ns=n encoding="
                                + encoding + " action=\"\" style=rpc details=none  # a 'comment\n";
        Runtime rt;
        ContractUnit::registerWith(ContractUnit::load(q("t.wsc"), text, testRoots()), rt);
        // The encoding is read back from the runtime after registration, so the value is checked
        // on its whole way and not just in the parser.
        QCOMPARE(rt.inv.find(q("P"))->encoding, expected);
    }

    void failuresNameFileAndLine_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");

        const QByteArray head = "unit U order=1 memberflags=plain\nns n urn:n\n";
        const QByteArray port = "port P guid={11111111-2222-3333-4444-555555555555} ns=n encoding=\"\" action=\"\" style=document details=";
        QTest::newRow("no unit line") << QByteArray("ns n urn:n\n") << 1 << q("must start with a unit line");
        QTest::newRow("second unit line") << head + "unit V order=2 memberflags=plain\n" << 3 << q("a second unit line");
        QTest::newRow("unknown declaration") << head + "struct X ns=n\n" << 3 << q("unknown declaration");
        QTest::newRow("unknown member rule") << QByteArray("unit U order=1 memberflags=loose\n") << 1 << q("memberflags=");
        QTest::newRow("order not a number") << QByteArray("unit U order=x memberflags=plain\n") << 1 << q("order=");
        QTest::newRow("unresolved member type") << head + "record R ns=n\n  a: Nope\n" << 4 << q("unresolved type Nope");
        QTest::newRow("unresolved array item") << head + "array A ns=n of Nope\n" << 3 << q("unresolved type Nope");
        QTest::newRow("unresolved parameter type") << head + port + "none\n  op X(a: Nope)\n" << 4 << q("unresolved type Nope");
        QTest::newRow("unresolved result type") << head + port + "none\n  op X() -> Nope\n" << 4 << q("unresolved type Nope");
        QTest::newRow("unresolved base") << head + "record R ns=n base=Nope\n" << 3 << q("unresolved type Nope");
        QTest::newRow("base is no record") << head + "record R ns=n base=A\narray A ns=n of string\n" << 3 << q("not a record class");
        // The cycle has two members, R to S and back to R, and is reported on the first. Following
        // base classes without this check would never end.
        QTest::newRow("derives from itself") << head + "record R ns=n base=S\nrecord S ns=n base=R\n" << 3 << q("derives from itself");
        QTest::newRow("unknown alias") << head + "record R ns=m\n" << 3 << q("unknown namespace alias");
        QTest::newRow("unknown root") << QByteArray("unit U order=1 memberflags=plain\nns n {nowhere}x\n") << 2 << q("unknown namespace root {nowhere}");
        QTest::newRow("malformed member") << head + "record R ns=n\n  a Integer\n" << 4 << q("malformed member");
        QTest::newRow("member given twice") << head + "record R ns=n\n  a: Integer\n  a: string\n" << 5 << q("given twice");
        QTest::newRow("item on a non-array") << head + "record R ns=n\n  a: string item=\"x\"\n" << 4 << q("not an array");
        QTest::newRow("class declared twice") << head + "record R ns=n\ntext R ns=n\n" << 4 << q("declared twice");
        QTest::newRow("built-in name") << head + "text Integer ns=n\n" << 3 << q("built-in");
        QTest::newRow("malformed guid") << head + "port P guid={xyz} ns=n encoding=\"\" action=\"\" style=rpc details=none\n" << 3 << q("malformed guid");
        QTest::newRow("missing style") << head + "port P guid={11111111-2222-3333-4444-555555555555} ns=n encoding=\"\" action=\"\" details=none\n" << 3 << q("missing style=");
        QTest::newRow("unknown key") << head + "record R ns=n colour=red\n" << 3 << q("unknown key");
        QTest::newRow("operation not indented") << head + port + "none\nop X()\n" << 4 << q("must be indented");
        QTest::newRow("malformed parameter") << head + port + "none\n  op X(a Integer)\n" << 4 << q("malformed parameter");
        QTest::newRow("method without explicit details") << head + port + "none\n  op X()\n    method info='' flags=1\n" << 5 << q("details=explicit");
        QTest::newRow("explicit details without method") << head + port + "explicit\n  op X()\n" << 4 << q("needs a method line");
        QTest::newRow("param of no parameter") << head + port + "explicit\n  op X(a: string)\n    method info='' flags=1\n    param b info='' flags=8\n" << 6 << q("neither a parameter");
        QTest::newRow("malformed info string") << head + port + "explicit\n  op X()\n    method info='[ReturnName=x]' flags=1\n" << 5 << q("malformed info string");
        QTest::newRow("exception without data contract") << head + port + "none\n  op X(a: string {noreg})\n" << 4 << q("needs details=datacontract");
        // Needs its own header, because the shared one sets memberflags=plain, under which a
        // member may leave out its flags.
        QTest::newRow("explicit flags missing") << QByteArray("unit U order=1 memberflags=explicit\nns n urn:n\nrecord R ns=n\n  a: string\n") << 4 << q("needs its flags");
        // The quote opened before utf-8 closes at the first quote after action=, and the next one
        // opens a stretch that runs to the end of the line. Three quotes in all leave one open.
        QTest::newRow("unclosed quote") << head + "port P guid={11111111-2222-3333-4444-555555555555} ns=n encoding=\"utf-8 action=\"\" style=rpc details=none\n" << 3 << q("unclosed quote");
        QTest::newRow("enumeration value twice") << head + "enum E ns=n = A B A\n" << 3 << q("given twice");
        QTest::newRow("enumeration value twice further down") << head + "enum E ns=n = A B\n  C A\n" << 4 << q("A given twice");
        QTest::newRow("enumeration without values") << head + "enum E ns=n =\n" << 3 << q("has no values");
        QTest::newRow("indented line after a text type") << head + "text T ns=n\n  a: string\n" << 4 << q("indented line outside");
        QTest::newRow("element of nothing") << head + "element E of Nope\n" << 3 << q("unresolved type Nope");
        // The short forms are accepted only under the data contract rule, so their failures need
        // this header to get past that check. The row for an envelope outside data contracts uses
        // the plain one instead.
        const QByteArray dc = "unit U order=1 pairs=on memberflags=datacontract\nns n urn:n\n";
        QTest::newRow("page of no array") << dc + "page P2 ns=n of string\n" << 3 << q("must be an array type");
        QTest::newRow("envelope of nothing") << dc + "envelope R2 ns=n of Nope\n" << 3 << q("unresolved type Nope");
        QTest::newRow("envelope without payload") << dc + "envelope R2 ns=n\n" << 3 << q("expected: envelope");
        // B2 exists and is a record, so the only thing left to refuse is the key base= itself.
        QTest::newRow("envelope with a base") << dc + "envelope R2 ns=n base=B2 of string\nrecord B2 ns=n\n" << 3 << q("base=");
        QTest::newRow("member under an envelope") << dc + "envelope R2 ns=n of string\n  Extra: string\n" << 4 << q("indented line outside");
        QTest::newRow("envelope outside data contracts") << head + "envelope R2 ns=n of string\n" << 3 << q("memberflags=datacontract");
        QTest::newRow("element class equal to type class") << head + "record R ns=n element=R\n" << 3 << q("must differ");
        // Bytes that are no UTF-8 never become U+FFFD in a name.
        QTest::newRow("invalid UTF-8") << head + "record R ns=n\n  Fech\xFF\xFE" "ada: string\n" << 4 << q("not UTF-8: byte 0xff at column 7");
        // C0 AF is a two-byte spelling of a character that fits in one byte, which UTF-8 forbids.
        // Columns count bytes from 1: 16 bytes precede C0, so it is at 17.
        QTest::newRow("overlong UTF-8") << head + "enum E ns=n = A \xC0\xAF\n" << 3 << q("byte 0xc0 at column 17");
        // ED A0 80 would decode to a surrogate, which UTF-8 does not allow. The two blank lines
        // before it must be counted, which puts the text line at 5.
        QTest::newRow("UTF-8 surrogate") << head + "\n\ntext T\xED\xA0\x80 ns=n\n" << 5 << q("byte 0xed at column 7");
        // The sequence needs a third byte and the file ends without one, and without a line break.
        // It stands in a comment, so the check covers the text that the parser skips as well.
        QTest::newRow("UTF-8 cut short at the end") << head + "text T ns=n # \xE2\x80" << 3 << q("byte 0xe2 at column 15");
        QTest::newRow("invalid UTF-8 on the first byte") << QByteArray("\xFFunit U order=1 memberflags=plain\n") << 1 << q("byte 0xff at column 1");
        // The duplicate checks of long lists, by hash: the second of two
        // equal names is found however far apart they are.
        QByteArray values = head + "enum E ns=n =";
        QByteArray members = head + "record R ns=n\n";
        QByteArray params = head + port + "none\n  op X(";
        // Comparing each name with all earlier ones would take over eight billion comparisons for
        // a list of this length, so a return to such a search shows up as a test that hardly
        // finishes.
        for (int i = 0; i < 130000; ++i) {
            values += " V" + QByteArray::number(i);
            members += "  m" + QByteArray::number(i) + ": string\n";
            params += "p" + QByteArray::number(i) + ": string, ";
        }
        QTest::newRow("value twice in a 1 MB line") << values + " V7\n" << 3 << q("enumeration value V7 given twice");
        QTest::newRow("member twice in a long record") << members + "  m7: Integer\n" << 130004 << q("member m7 given twice");
        QTest::newRow("parameter twice in a long operation") << params + "p7: string)\n" << 4 << q("parameter p7 given twice");
        // The second X has a parameter and the first has none. They still clash, because
        // operations are told apart by name alone.
        QTest::newRow("operation twice") << head + port + "none\n  op X()\n  op Y()\n  op X(a: string)\n" << 6 << q("operation X declared twice");
        QTest::newRow("port twice") << head + port + "none\n" + port + "none\n" << 4 << q("port P declared twice");
    }

    void failuresNameFileAndLine()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        try {
            ContractUnit::load(QStringLiteral("bad.wsc"), text, testRoots());
            // Accepting the text is the failure here, and this ends the test. Only a ContractError
            // is caught below, so an exception of another kind does not pass for the expected one.
            QFAIL("the file was accepted");
        } catch (const ContractError &e) {
            QCOMPARE(e.file(), QStringLiteral("bad.wsc"));
            QCOMPARE(e.line(), line);
            // Rows give only a part of the message, so wording around it may change, while file
            // and line are compared exactly.
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            // The prefix must agree with the separate file and line values, in the form bad.wsc:3:
            // and then the text.
            QVERIFY(e.message().startsWith(QStringLiteral("bad.wsc:%1: ").arg(line)));
        }
    }

    // Messages quote a token cut after 200 characters and with its control
    // characters escaped: a runaway token does not bury the message, and a
    // NUL does not end it where it is read as a C string (what()).
    void messagesQuoteTokensSafely_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("quoted");

        const QByteArray head = "unit U order=1 memberflags=plain\nns n urn:n\n";
        const QByteArray mega(1000000, 'x');
        // The limit leaves 200 characters and one ellipsis character, U+2026, in place of the
        // rest.
        const QString cut = QString(200, u'x') + QChar(0x2026);
        QTest::newRow("1 MB declaration word") << head + mega + "\n" << q("unknown declaration \"") + cut + u'"';
        QTest::newRow("1 MB key") << head + "record R ns=n " + mega + "=1\n" << q("unknown key \"") + cut + u'"';
        QTest::newRow("1 MB type name") << head + "record R ns=n\n  a: " + mega + "\n" << q("unresolved type ") + cut;
        QTest::newRow("1 MB enumeration value twice") << head + "enum E ns=n = " + mega + " " + mega + "\n"
                                                    << q("enumeration value ") + cut + q(" given twice");
        // Exactly 200 characters is the boundary: the name is quoted whole, with no ellipsis.
        QTest::newRow("200 characters whole") << head + "text " + QByteArray(200, 'y') + " ns=n\ntext " + QByteArray(200, 'y') + " ns=n\n"
                                             << q("class ") + QString(200, u'y') + q(" declared twice");
        // The NUL is added as a byte array of length 1, because a literal appended as a C string
        // would end at it.
        QTest::newRow("NUL in a member") << head + "record R ns=n\n  a" + QByteArray(1, '\0') + "b: string\n"
                                         << q("malformed member \"a\\0b: string\"");
        // The word is cut at the blank before y. The backslashes are doubled in the expected text,
        // since the message must show the escapes as readable characters.
        QTest::newRow("control characters") << head + "\x01\x7f\tx y\n" << q("unknown declaration \"\\x01\\x7f\\tx\"");
    }

    void messagesQuoteTokensSafely()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, quoted);
        try {
            ContractUnit::load(QStringLiteral("bad.wsc"), text, testRoots());
            QFAIL("the file was accepted");
        } catch (const ContractError &e) {
            QVERIFY2(e.message().contains(quoted), qPrintable(e.message().left(400)));
            // The bound covers the whole message, so a token quoted a second time in full would be
            // noticed. Test output is cut as well, to keep a failure readable.
            QVERIFY2(e.message().size() < 400, qPrintable(e.message().left(400)));
            QVERIFY(!e.message().contains(QChar(0)));
            // what() is read up to its first NUL, so equality shows that nothing is lost at the
            // end and that the bytes are UTF-8.
            QCOMPARE(QString::fromUtf8(e.what()), e.message());
        }
    }

    void unitOrdersMustBeDistinct()
    {
        const auto roots = testRoots();
        // B is loaded first but has the higher order, so finding A in front proves that the list
        // was sorted by order and not left as it was.
        UnitList units{ContractUnit::load(q("b.wsc"), "unit B order=2 memberflags=plain\n", roots),
                       ContractUnit::load(q("a.wsc"), "unit A order=1 memberflags=plain\n", roots)};
        sortUnits(units);
        QCOMPARE(units.front()->name(), q("A"));
        // C takes order 2, which B already has. Sorting must refuse this, because equal orders
        // would leave the sequence of registrations undecided.
        units.push_back(ContractUnit::load(q("c.wsc"), "unit C order=2 memberflags=plain\n", roots));
        QVERIFY_THROWS_EXCEPTION(ContractError, sortUnits(units));
    }

    void everyEmbeddedFileLoads()
    {
        const QStringList files = embeddedUnitFiles();
        // Every contract file of the source tree is embedded.
        QDir sources(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../contracts/services"));
        QStringList names;
        for (const auto &f : files)
            names.append(QFileInfo(f).fileName());
        // The directory is listed by name, so the embedded list has to be in the same order as
        // well as complete.
        QCOMPARE(names, sources.entryList({QStringLiteral("*.wsc")}, QDir::Files, QDir::Name));
        // The fixed count also catches the case where both lists are empty and therefore equal. It
        // has to be raised whenever a contract file is added.
        QCOMPARE(files.size(), 13);
        UnitList units;
        for (const auto &f : files) {
            QFile file(f);
            QVERIFY(file.open(QIODevice::ReadOnly));
            units.push_back(ContractUnit::load(f, file.readAll(), testRoots()));
            // A unit without steps would load without complaint and register nothing.
            QVERIFY2(!units.back()->steps().empty(), qPrintable(f));
        }
        // Sorting throws on equal orders, so this line also checks that all embedded units have
        // distinct ones.
        sortUnits(units);
        // A file is named after its unit.
        for (const auto &u : units)
            QCOMPARE(QFileInfo(u->fileName()).completeBaseName(), u->name());
    }

    // The tables written at build time give the same units as reading the
    // files: same types, members, operations and registration calls.
    void builtTablesMatchTheFiles()
    {
        // The tables are loaded without a choice of roots, so the files are read with the standard
        // ones instead of those of the other tests.
        const UnitList read = readEmbeddedUnits(NamespaceRoots::standard());
        const UnitList built = loadEmbeddedUnits();
        // Sizes are compared before the loop, and units are then paired by index, so both lists
        // must come in the same order.
        QCOMPARE(built.size(), read.size());
        for (size_t i = 0; i < read.size(); ++i) {
            // Comparing the descriptions line by line names the first type, member or step that
            // differs, where comparing whole lists would bury it.
            const QStringList a = describe(*read[i]), b = describe(*built[i]);
            QCOMPARE(b.size(), a.size());
            for (qsizetype j = 0; j < a.size(); ++j)
                QCOMPARE(b.at(j), a.at(j));
            // Only the last part of the path is compared, since the two ways of loading may name
            // different directories.
            QCOMPARE(QFileInfo(built[i]->fileName()).fileName(), QFileInfo(read[i]->fileName()).fileName());
        }
        // Each side gets its own Runtime, so the two logs stay separate and can be compared call
        // by call.
        Runtime fromFiles, fromTables;
        registerUnits(read, fromFiles);
        registerUnits(built, fromTables);
        QCOMPARE(fromTables.log.size(), fromFiles.log.size());
        for (int i = 0; i < fromFiles.log.size(); ++i)
            QCOMPARE(fromTables.log.calls()[size_t(i)].toString(), fromFiles.log.calls()[size_t(i)].toString());
    }

    // A malformed contract file stops the build: the table writer names its
    // file and line and writes nothing.
    void tableWriterRefusesAMalformedFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString bad = dir.filePath(q("Bad.wsc"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("unit Bad order=1 memberflags=plain\nns n urn:n\nrecord R ns=n\n  a: Nope\n");
        // Closing writes out the buffered text before the tool, a separate process, reads the
        // file.
        f.close();
        const QString out = dir.filePath(q("Tables.cpp"));
        QProcess gen;
        // The output path comes first, then the contract file to read.
        gen.start(q(KORVO_WSCGEN_TOOL), {out, bad});
        // This is false when the tool can't be started as well as when it takes longer than 30
        // seconds, so the exit code below belongs to a finished run.
        QVERIFY(gen.waitForFinished(30000));
        QCOMPARE(gen.exitCode(), 1);
        const QString err = QString::fromUtf8(gen.readAllStandardError());
        QVERIFY2(err.contains(bad + q(":4: unresolved type Nope")), qPrintable(err));
        // The output must not exist even in part, or a later build step could take it for a
        // finished table.
        QVERIFY(!QFile::exists(out));

        // Invalid UTF-8 stops it too, with the line of the bad byte.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("unit Bad order=1 memberflags=plain\nns n urn:n\nenum E ns=n = Fech\xFF\xFE" "ada\n");
        f.close();
        gen.start(q(KORVO_WSCGEN_TOOL), {out, bad});
        QVERIFY(gen.waitForFinished(30000));
        QCOMPARE(gen.exitCode(), 1);
        const QString utf8 = QString::fromUtf8(gen.readAllStandardError());
        QVERIFY2(utf8.contains(bad + q(":3: not UTF-8: byte 0xff at column 19")), qPrintable(utf8));
        QVERIFY(!QFile::exists(out));
    }
};

// Supplies main() with a QCoreApplication, so the tests run without a display. The include after
// it brings in the generated meta-object code, which a Q_OBJECT class defined in a .cpp file needs
// there.
QTEST_GUILESS_MAIN(TestContractLoader)
#include "tst_contractloader.moc"
