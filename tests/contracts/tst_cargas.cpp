// The cargo unit WSCargas as the module registers it: what the registries
// answer about it, its counts, which class a shared key finds, and that
// every member type is the unit's own type for its namespace and XML name.

#include "contracts/services/EmbeddedUnits.h"

#include <QTest>

using namespace korvo::soap;
using namespace contracts;

namespace {

// Literals are decoded as UTF-8, so accented expected values such as "Poupança" compare correctly
// with the enumeration names of the unit.
QString q(const char *s) { return QString::fromUtf8(s); }

// A namespace, action or info as the module registers it, from the roots table.
QString x(const QString &templ)
{
    // The expansion reports failure through its return value and the error text. An unknown root
    // ends the whole run here, so it cannot show up later as a puzzling mismatch between an answer
    // and its expected text.
    QString result, error;
    if (!NamespaceRoots::standard().expand(templ, &result, &error))
        qFatal("%s", qPrintable(error));
    return result;
}

// "-" stands for a member with no flags word, which differs from a flags word of 0. The optional
// keeps the two apart, and so must the text.
QString flagsText(const std::optional<int> &flags)
{
    return flags ? QString::number(*flags) : q("-");
}

// The words returned here begin the expected keys in membersCopiedFromOtherUnitsKeepTheirKey_data,
// so a changed word must be changed in those rows too.
QString kindName(TypeKind kind)
{
    switch (kind) {
    case TypeKind::Record: return q("record");
    case TypeKind::Array: return q("array");
    case TypeKind::Enum: return q("enum");
    case TypeKind::Text: return q("text");
    }
    // Reached only with a value outside the listed kinds. The switch has no default, so a compiler
    // can warn when a kind is added and not handled.
    return {};
}

} // namespace

// All tests share one registration, made once by initTestCase. Most facts are rows of query and
// expected text, put through answer(); the structural tests walk the types of m_cargas and compare
// them by pointer with the entries in m_rt.
class TestCargas : public QObject
{
    Q_OBJECT

private:
    Runtime m_rt;
    // The registry entries in m_rt point at the type objects these units own, so the units have to
    // stay alive for as long as m_rt is queried.
    UnitList m_units;
    std::shared_ptr<const ContractUnit> m_cargas;

    // A class name that the unit lacks is a mistake in the test's own data, so the process ends
    // with that name. Callers can therefore use the result without a null check.
    const TypeDesc *type(const QString &cls) const
    {
        const TypeDesc *t = m_cargas->type(cls);
        if (!t)
            qFatal("WSCargas has no class %s", qPrintable(cls));
        return t;
    }
    // The kind is checked before the downcast, because a static_cast of an array or enumeration to
    // RecordClass would be undefined behaviour.
    const RecordClass *record(const QString &cls) const
    {
        const TypeDesc *t = type(cls);
        if (t->kind() != TypeKind::Record)
            qFatal("%s is not a record", qPrintable(cls));
        return static_cast<const RecordClass *>(t);
    }

    // What the registries answer to one query (see facts_data).
    QString answer(const QString &query) const
    {
        // The first word selects the question and the rest are its arguments, taken by position. A
        // blank separates words, so no argument can contain one, and a row with too few words
        // trips the bounds check of at() in a debug build.
        const QStringList w = query.split(QLatin1Char(' '));
        const QString &what = w.at(0);
        if (what == QLatin1String("port")) {
            const InterfaceEntry *e = m_rt.inv.find(w.at(1));
            // Five fields joined by "|": GUID, namespace, encoding, style and number of
            // operations. The GUID is put in upper case without braces, which is the form the
            // expected text uses.
            return QStringList{e->portType->guid().toString(QUuid::WithoutBraces).toUpper(), e->ns, e->encoding,
                               e->document ? q("document") : q("rpc"),
                               QString::number(e->portType->operations().size())}
                .join(QLatin1Char('|'));
        }
        if (what == QLatin1String("action")) {
            const InterfaceEntry *e = m_rt.inv.find(w.at(1));
            // Operations are numbered from 1 in the query, so "action ICargas 101" reads index
            // 100, the last of the 101. The number must lie between 1 and the operation count.
            return e->soapAction(e->portType->operations().at(w.at(2).toInt() - 1).name);
        }
        if (what == QLatin1String("details")) {
            const InterfaceEntry *e = m_rt.inv.find(w.at(1));
            const MethodEntry *m = e->method(w.at(2));
            // The method's own info and flags come first, then one part for each registered
            // parameter. An empty info still keeps both its blanks, which is why the expected text
            // has "codigoIntegracao  4" with two of them.
            QStringList parts{m->info + QLatin1Char(' ') + QString::number(m->flags)};
            for (const ParamEntry *p : e->paramsOf(w.at(2)))
                parts.append(p->parameter + QLatin1Char(' ') + p->info + QLatin1Char(' ') + QString::number(p->flags));
            return parts.join(q(" | "));
        }
        if (what == QLatin1String("find")) {   // find <ns> <xml>: every class under the key, first first
            QStringList found;
            // The namespace word is expanded here because the rows leave the query as written. The
            // order of findAll is kept, since it shows which class a plain look-up would return.
            // The external name follows a slash when there is one.
            for (const TypeEntry *e : m_rt.rem.findAll(x(w.at(1)), w.at(2)))
                found.append(e->type->qualifiedName() + (e->externalName.isEmpty() ? QString() : QLatin1Char('/') + e->externalName));
            return found.join(q(", "));
        }
        if (what == QLatin1String("members")) {
            QStringList parts;
            // Declaration order is part of the answer, so moving a member changes the text.
            // Members inherited from a base are not listed.
            for (const Member &m : record(w.at(1))->ownMembers())
                parts.append(m.name + QLatin1Char(':') + m.type.name() + QLatin1Char('=') + flagsText(m.flags));
            return parts.join(QLatin1Char(' '));
        }
        if (what == QLatin1String("member")) {
            for (const Member &m : record(w.at(1))->ownMembers()) {
                if (m.name == w.at(2))
                    return m.type.name() + QLatin1Char('=') + flagsText(m.flags);
            }
            // An unknown member gives "none", whereas an unknown class ends the run inside
            // record().
            return q("none");
        }
        if (what == QLatin1String("count"))
            return QString::number(record(w.at(1))->ownMembers().size());
        if (what == QLatin1String("prop"))
            return m_rt.rem.externalPropInfo(record(w.at(1)), w.at(2));
        if (what == QLatin1String("enum")) {   // enum <class>: namespace, names, count, first and last
            // The cast is not preceded by a check of the kind, so the query must name an
            // enumeration. The third field is empty when the type has no external name, as in
            // "TipoIntegracao||117".
            const auto *e = static_cast<const EnumType *>(type(w.at(1)));
            const TypeEntry *entry = m_rt.rem.entryOf(e);
            return QStringList{entry->ns, entry->name, entry->externalName, QString::number(e->values().size()),
                               e->values().constFirst(), e->values().constLast()}
                .join(QLatin1Char('|'));
        }
        // Values are counted from 0 here, unlike the operations of "action": "value TipoEmbarcacao
        // 50" is the 51st of that enumeration's 56 values.
        if (what == QLatin1String("value"))
            return static_cast<const EnumType *>(type(w.at(1)))->values().at(w.at(2).toInt());
        // qFatal does not return, so no value is needed after it. A mistyped first word stops the
        // run and is not taken for a wrong answer.
        qFatal("unknown query %s", qPrintable(query));
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_units = loadEmbeddedUnits();
        registerUnits(m_units, m_rt);
        // The unit is looked up by name, so its place in the list does not matter. The shared
        // pointer gives m_cargas a share in the ownership.
        for (const auto &u : m_units) {
            if (u->name() == QLatin1String("WSCargas"))
                m_cargas = u;
        }
        // When initTestCase fails, Qt Test runs none of the other test functions, so they may use
        // m_cargas without checking it.
        QVERIFY(m_cargas);
    }

    // The registries' answers about the cargo unit; {svc}, {dc} and
    // {ms-arrays} stand for the roots.
    void facts_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // Only the expected text is expanded here. The query keeps its {dc} or {ms-arrays}, and
        // answer() expands the namespace word itself.
        auto row = [](const char *tag, const char *query, const char *expected) {
            QTest::newRow(tag) << q(query) << x(q(expected));
        };
        row("port type", "port ICargas", "84AE44A1-D31A-3469-0250-07F89224BC94|{svc}|utf-8|document|101");
        row("action of the last operation", "action ICargas 101", "{svc}ICargas/AtualizarPrevisaoEntrega");
        row("action of the first operation", "action ICargas 1", "{svc}ICargas/GerarEncaixeRetira");
        row("record parameter", "details ICargas GerarEncaixeRetira",
            "[ReturnName=\"GerarEncaixeRetiraResult\"] 5"
            " | carregamentoIntegracao [Namespace=\"{dc}Dominio.ObjetosDeValor.WebService.Carregamento.EncaixeRetira\"] 4"
            " | GerarEncaixeRetiraResult [Namespace=\"{dc}DUD.WebService\"] 4");
        row("integer array parameter", "details ICargas AgruparCargas",
            "[ReturnName=\"AgruparCargasResult\"] 5"
            " | ProtocoloCargas [Namespace=\"{ms-arrays}\", ArrayItemName=\"int\"] 4"
            " | AgruparCargasResult [Namespace=\"{dc}DUD.WebService\"] 4");
        row("Boolean parameter registered", "details ICargas BuscarCargasPorTransportadorV2",
            "[ReturnName=\"BuscarCargasPorTransportadorV2Result\"] 5"
            " | naoRetornarCargasComplementares  4"
            " | BuscarCargasPorTransportadorV2Result [Namespace=\"{dc}DUD.WebService\"] 4");
        // Parameters left out of the registration do not appear at all, so what remains is the
        // method's part and the result's part.
        row("integers only: the result alone", "details ICargas FecharCarga",
            "[ReturnName=\"FecharCargaResult\"] 5 | FecharCargaResult [Namespace=\"{dc}DUD.WebService\"] 4");
        // This row and the next hold opposite outcomes for decimals: here only two parameters are
        // listed, there faixaInicial and faixaFinal as well. Registration therefore can't be
        // decided from the parameter's type alone.
        row("decimals not registered", "details ICargas CriarFaixaTemperatura",
            "[ReturnName=\"CriarFaixaTemperaturaResult\"] 5 | codigoIntegracao  4 | descricao  4"
            " | CriarFaixaTemperaturaResult [Namespace=\"{dc}DUD.WebService\"] 4");
        row("decimals registered", "details ICargas AtualizarFaixaTemperatura",
            "[ReturnName=\"AtualizarFaixaTemperaturaResult\"] 5 | codigoIntegracao  4 | descricao  4"
            " | faixaInicial  4 | faixaFinal  4"
            " | AtualizarFaixaTemperaturaResult [Namespace=\"{dc}DUD.WebService\"] 4");
        row("enumeration parameter", "details ICargas AverbarCarga",
            "[ReturnName=\"AverbarCargaResult\"] 5 | numeroBooking  4 | numeroOrgemServico  4"
            " | forma [Namespace=\"{dc}Dominio.Enumeradores\"] 0"
            " | AverbarCargaResult [Namespace=\"{dc}DUD.WebService\"] 4");
        row("no parameters", "details ICargas BuscarCargasPorTransportador",
            "[ReturnName=\"BuscarCargasPorTransportadorResult\"] 5"
            " | BuscarCargasPorTransportadorResult [Namespace=\"{dc}DUD.WebService\"] 4");
        // The order matters as much as the names: Protocolos4 is the type class and must come
        // before its element class Protocolos2, or a look-up would find the element class.
        row("type class before its element", "find {dc}Dominio.ObjetosDeValor.WebService.Carga Protocolos",
            "WSCargas::Protocolos4/Protocolos, WSCargas::Protocolos2/Protocolos");
        row("same XML name, other namespace", "find {dc}Dominio.ObjetosDeValor.Embarcador.Documentos Protocolos",
            "WSCargas::Protocolos3/Protocolos, WSCargas::Protocolos");
        // Protocolos3 belongs to the Documentos namespace of the row above. Its Int64 member tells
        // it apart from the classes that share its XML name under another namespace.
        row("Int64 protocol", "members Protocolos3", "Protocolo:Int64=1");
        row("Integer protocol", "member Carga4 Protocolo", "Integer=1");
        // The class name and the XML name differ here, so the third field is filled. The rows for
        // TipoIntegracao and TipoEmbarcacao show the empty case.
        row("enumeration under another XML name", "enum UnidadeMedida2",
            "{dc}Dominio.Enumeradores|UnidadeMedida2|UnidadeMedida|7|M3|M3_ST");
        row("enumeration look-up", "find {dc}Dominio.Enumeradores UnidadeMedida", "WSCargas::UnidadeMedida2/UnidadeMedida");
        row("longest enumeration", "enum TipoIntegracao",
            "{dc}Dominio.ObjetosDeValor.Embarcador.Enumeradores|TipoIntegracao||117|NaoInformada|Deca");
        row("enumeration with 56 members", "enum TipoEmbarcacao",
            "{dc}Dominio.ObjetosDeValor.Embarcador.Enumeradores|TipoEmbarcacao||56|Nenhum|Psv");
        row("accented value", "value TipoEmbarcacao 50", "LançamentoDeLinhas");
        row("accented value of a short enumeration", "value TipoContaBanco 2", "Poupança");
        row("widest record", "count CargaIntegracao2", "269");
        // Flags of 4 and members without a flags word are mixed here, so the row catches both a
        // reordered member and a "-" that turned into a number.
        row("booking flags as listed, in their order", "members Booking2",
            "ProtocolReferenceIntegration:string=4 ClientReference:string=4 Reference:string=4"
            " ModeOfTransport:Integer=- TypeOfTransport:Integer=- Status:BookingStatus2=4"
            " Portage:BookingPortage2=4 Container:BookingContainer2=4");
        row("Boolean envelope", "members RetornoOfboolean2",
            "CodigoMensagem:Integer=1 DataRetorno:string=5 Mensagem:string=5 Objeto:Boolean=1 Status:Boolean=1");
        row("array envelope", "member RetornoOfArrayOfCargaVQbIXuKl2 Objeto", "ArrayOfCarga=5");
        row("array envelope item name", "prop RetornoOfArrayOfCargaVQbIXuKl2 Objeto", "[ArrayItemName=\"Carga\"]");
        row("enumeration envelope", "member RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2 Objeto",
            "RetornoSolicitacaoCancelamento=1");
        row("page", "members PaginacaoOfint2", "Itens:ArrayOfint=5 NumeroTotalDeRegistro:Integer=1");
        row("page item name", "prop PaginacaoOfint2 Itens", "[ArrayItemName=\"int\"]");
        row("variant items", "prop Cliente2 Cidades", "[ArrayItemName=\"anyType\"]");
        row("enumeration items", "prop CargaIntegracao2 DiasRestricaoEntrega", "[ArrayItemName=\"DiaSemana\"]");
        // The same type can carry different flags: Boolean is 5 here but 1 in the
        // RetornoOfboolean2 row, so the flags belong to the member and not to its type.
        row("nillable value member", "member CargaIntegracao2 ExecaoCab", "Boolean=5");
        row("required date-time", "member BookingContainerDetails2 EmptyGate", "TXSDateTime=-");
        row("record holding itself", "member Fronteira2 FronteiraOutroLado", "Fronteira2=5");
    }

    void facts()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(answer(query), expected);
    }

    void counts()
    {
        int records = 0, elements = 0, arrays = 0, enums = 0;
        for (const auto &t : m_cargas->types()) {
            switch (t->kind()) {
            case TypeKind::Record:
                // A record with a base is counted as an element class and one without as a type
                // class. That works because this unit's only derived records are element classes,
                // which sharedKeysFindTheTypeClass checks in detail.
                ++(static_cast<const RecordClass *>(t.get())->base() ? elements : records);
                break;
            case TypeKind::Array: ++arrays; break;
            case TypeKind::Enum: ++enums; break;
            case TypeKind::Text: QFAIL("no named text types here");
            }
        }
        QCOMPARE(records, 234);
        QCOMPARE(elements, 234);
        QCOMPARE(arrays, 89);
        QCOMPARE(enums, 91);
        QCOMPARE(m_cargas->portTypes().size(), size_t(1));
        QCOMPARE(m_cargas->portTypes().front()->operations().size(), 101);
        // One counter for each kind of call, indexed by the kind's value. The list comparison
        // below covers the length too, so a new kind of call also changes the expected list.
        QList<int> calls(Call::KindCount, 0);
        for (const auto &c : m_rt.log.calls()) {
            if (c.unit == QLatin1String("WSCargas"))
                ++calls[c.kind];
        }
        // Interface, SOAP action, invoke options, method info, param info,
        // XS class, XS info, external prop name.
        QCOMPARE(calls, (QList<int>{1, 1, 1, 101, 187, 468, 180, 117}));
    }

    // Every key the unit registers finds its type class first, then its
    // element class (which derives from it and adds nothing); the other
    // units register later, so a key they share still finds this unit.
    void sharedKeysFindTheTypeClass()
    {
        int keys = 0;
        for (const auto &t : m_cargas->types()) {
            const TypeEntry *entry = m_rt.rem.entryOf(t.get());
            QVERIFY(entry);
            // Null for arrays and enumerations, which have no element class. For a record the
            // pointer serves both to skip element classes and to compare the base of the second
            // entry.
            const auto *cls = t->kind() == TypeKind::Record ? static_cast<const RecordClass *>(t.get()) : nullptr;
            if (cls && cls->base())
                continue;   // an element class: checked with its type class
            ++keys;
            const QList<const TypeEntry *> all = m_rt.rem.findAll(entry->ns, entry->xmlName());
            QVERIFY2(!all.isEmpty() && all.first()->type == t.get(), qPrintable(t->className()));
            if (cls) {
                QCOMPARE(all.size(), 2);
                const auto *element = static_cast<const RecordClass *>(all.at(1)->type);
                QCOMPARE(element->base(), cls);
                QVERIFY(element->ownMembers().isEmpty());
                QCOMPARE(element->unit(), q("WSCargas"));
            } else {
                QCOMPARE(all.size(), 1);
            }
        }
        // 414 keys in all: one for each type class, array and enumeration. Element classes were
        // skipped because they share the key of their type class.
        QCOMPARE(keys, 234 + 89 + 91);

        // A later unit declaring the same keys under other class names.
        const auto later = ContractUnit::load(q("later.wsc"), R"(
unit Later order=6 pairs=on memberflags=datacontract
ns carga {dc}Dominio.ObjetosDeValor.WebService.Carga
ns enums {dc}Dominio.Enumeradores
record Protocolos2 ns=carga xml=Protocolos element=Protocolos3
  protocoloIntegracaoCarga: Integer
enum UnidadeMedida ns=enums = M3 KG TON UN LT MMBTU M3_ST
)", NamespaceRoots::standard());
        Runtime rt;
        // The copy shares the unit objects with m_units, so the types registered in rt are the
        // same objects as those in m_rt, and the pointer comparisons below hold across both. The
        // list is sorted before registration because the first class registered under a key wins.
        UnitList units = m_units;
        units.push_back(later);
        sortUnits(units);
        registerUnits(units, rt);
        // Later has a class named Protocolos2 under this very key, and still the look-up must
        // return the cargo unit's Protocolos4.
        QCOMPARE(rt.rem.find(x(q("{dc}Dominio.ObjetosDeValor.WebService.Carga")), q("Protocolos"))->type,
                 type(q("Protocolos4")));
        QCOMPARE(rt.rem.find(x(q("{dc}Dominio.Enumeradores")), q("UnidadeMedida"))->type, type(q("UnidadeMedida2")));
        QCOMPARE(rt.rem.findAll(x(q("{dc}Dominio.ObjetosDeValor.WebService.Carga")), q("Protocolos")).size(), 4);
    }

    // Every member, item and parameter type is a type of this unit, and the
    // first one registered under its namespace and XML name: never an
    // element class, never a type of another unit.
    void everyTypeResolvesInsideTheUnit()
    {
        // A reference without a type object has nothing to look up and is passed over. A failed
        // check returns from the lambda only, so the loops carry on and report further failures,
        // each named by its text in where.
        auto check = [this](const TypeRef &ref, const QString &where) {
            if (!ref.type)
                return;
            QVERIFY2(ref.type->unit() == QLatin1String("WSCargas"), qPrintable(where));
            const TypeEntry *entry = m_rt.rem.entryOf(ref.type);
            QVERIFY2(entry, qPrintable(where));
            QVERIFY2(m_rt.rem.find(entry->ns, entry->xmlName())->type == ref.type, qPrintable(where));
        };
        int members = 0;
        for (const auto &t : m_cargas->types()) {
            if (t->kind() == TypeKind::Record) {
                for (const Member &m : static_cast<const RecordClass *>(t.get())->ownMembers()) {
                    check(m.type, t->className() + QLatin1Char('.') + m.name);
                    ++members;
                }
            } else if (t->kind() == TypeKind::Array) {
                check(static_cast<const ArrayType *>(t.get())->item(), t->className());
            }
        }
        // The sum is 2203. Element classes are walked as well but add nothing, since they have no
        // members of their own.
        QCOMPARE(members, 2040 + 29 * 5 + 9 * 2);
        for (const Operation &op : m_cargas->portTypes().front()->operations()) {
            for (const Parameter &p : op.parameters)
                check(p.type, op.name + QLatin1Char('.') + p.name);
            // The result is dereferenced unchecked, so each operation of this port type must have
            // one.
            check(*op.result, op.name);
        }
    }

    // Members whose types a copy by class name from the other platform
    // units would get wrong: the (kind, namespace, XML name) they must have.
    void membersCopiedFromOtherUnitsKeepTheirKey_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("key");
        const char *frota = "record {dc}Dominio.ObjetosDeValor.Embarcador.Frota Veiculo";
        const char *pessoas = "record {dc}Dominio.ObjetosDeValor.Embarcador.Pessoas Empresa";
        const char *contabil = "record {dc}Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil CentroResultado";
        auto row = [](const char *record, const char *member, const char *key) {
            // The tag is built from record and member, as in "CTe4.Veiculo", which keeps the rows
            // apart although several share a member name. Only the key holds roots to expand.
            QTest::addRow("%s.%s", record, member) << q(record) << q(member) << x(q(key));
        };
        row("NotaFiscal5", "Veiculo", frota);
        row("CTe3", "Emitente", pessoas);
        row("CTe4", "TransportadoraEmitente", pessoas);
        row("CTe3", "NotasFiscais", "array {dc}Dominio.ObjetosDeValor.Embarcador.CTe ArrayOfNotaFiscal");
        row("CTe4", "CentroResultado", contabil);
        row("CTe4", "CentroResultadoDestinatario", contabil);
        row("CTe4", "CentroResultadoEscrituracao", contabil);
        row("CTe4", "Motoristas", "array {dc}Dominio.ObjetosDeValor.Embarcador.Carga ArrayOfMotorista");
        row("CTe4", "Veiculo", frota);
        row("NotaFiscal5", "Canhoto", "record {dc}Dominio.ObjetosDeValor.Embarcador.NFe Canhoto");
        row("NotaFiscal4", "Produtos", "array {dc}Dominio.ObjetosDeValor.Embarcador.Pedido ArrayOfProduto");
        row("Veiculo4", "CentroResultado", "record {dc}Dominio.ObjetosDeValor.Embarcador.Financeiro CentroResultado");
    }

    void membersCopiedFromOtherUnitsKeepTheirKey()
    {
        QFETCH(QString, record);
        QFETCH(QString, member);
        QFETCH(QString, key);
        // The fetched variable named record hides the method of the same name, so the method has
        // to be called through this.
        for (const Member &m : this->record(record)->ownMembers()) {
            if (m.name == member) {
                // A member of a built-in type has no type object, so this check must come before
                // the entry look-up and the call of kind().
                QVERIFY(m.type.type);
                const TypeEntry *e = m_rt.rem.entryOf(m.type.type);
                QCOMPARE(kindName(m.type.type->kind()) + QLatin1Char(' ') + e->ns + QLatin1Char(' ') + e->xmlName(), key);
                return;
            }
        }
        QFAIL("no such member");
    }
};

// The guiless main creates a QCoreApplication, so the test runs without a display or a platform
// plugin.
QTEST_GUILESS_MAIN(TestCargas)
#include "tst_cargas.moc"
