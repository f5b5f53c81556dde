// The seven small contract units as the module registers them: unit order,
// call counts, port types, operations and the facts a transcription slip
// would break.

#include "contracts/Contracts.h"
#include "contracts/json/JsonTables.h"
#include "contracts/services/EmbeddedUnits.h"
#include "platform/soap/Record.h"
#include "platform/soap/RecordWriter.h"

#include <QTest>

#include <functional>
#include <QXmlStreamReader>

using namespace korvo::soap;
using namespace contracts;

namespace {

QString q(const char *s) { return QString::fromUtf8(s); }

// A namespace or action as the module registers it, from the roots table.
QString x(const char *templ)
{
    // The roots table replaces each {root} inside the text and the characters around it stay as
    // they are, so x("{svc}ObterListagemNFe") gives a full action. An expansion error ends the
    // whole run through qFatal, so no test compares against a half-expanded text.
    QString result, error;
    if (!NamespaceRoots::standard().expand(q(templ), &result, &error))
        qFatal("%s", qPrintable(error));
    return result;
}

// Renders an operation on one line so that a single text comparison covers its name, parameter
// order, directions, types and result. Two plain parameters and a Byte result give
// "XmlArmazenado(grupo: WideString, chave: WideString) -> Byte"; an operation without a result
// ends at the closing bracket, as AS_Execute does.
QString signature(const Operation &op)
{
    QStringList params;
    for (const auto &p : op.parameters) {
        // A plain input parameter gets no prefix, so only "in-out " and "out " show up in the
        // expected texts.
        const QString dir = p.direction == Direction::InOut ? q("in-out ")
                            : p.direction == Direction::Out ? q("out ")
                                                            : QString();
        params.append(dir + p.name + q(": ") + p.type.name());
    }
    return op.name + QLatin1Char('(') + params.join(q(", ")) + QLatin1Char(')')
           + (op.result ? q(" -> ") + op.result->name() : QString());
}

} // namespace

// The slots compare literal expectations with one shared Runtime that initTestCase fills. Some
// read its call log, which shows what was registered and in which order; others read the interface
// and type registries that those calls leave behind. registerAllRegistersOnce is the exception: it
// drives the process-wide runtime and uses the shared one only for its number of calls.
class TestContractUnits : public QObject
{
    Q_OBJECT

private:
    // Filled once in initTestCase. The tests after it only look things up here, so none depends on
    // another having run first, and a new test should not register anything more in it: the call
    // counts and the entry total would shift.
    Runtime m_rt;
    UnitList m_units;

    // Finds a record class by unit and class name. The result is null when the unit is not loaded,
    // when it has no such type, or when the type is of another kind; the kind check is what makes
    // the downcast valid.
    const RecordClass *record(const char *unit, const char *cls) const
    {
        for (const auto &u : m_units) {
            if (u->name() == QLatin1String(unit)) {
                const TypeDesc *t = u->type(QLatin1String(cls));
                return t && t->kind() == TypeKind::Record ? static_cast<const RecordClass *>(t) : nullptr;
            }
        }
        return nullptr;
    }

private Q_SLOTS:
    // Qt Test runs this slot before the first test function. The units have to be loaded before
    // they can be registered, and the log and registries that the other slots read are empty until
    // then.
    void initTestCase()
    {
        m_units = loadEmbeddedUnits();
        registerUnits(m_units, m_rt);
    }

    // The row tag is the unit name that the test looks up. The counts stand in the numeric order
    // of Call's kinds, because the test uses the kind as an index, so a new or moved kind means
    // changing every row. Order numbers rise but have gaps, such as 1, 3, 4, 5, 9.
    void unitsInOrderWithTheirCalls_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("ports");
        // Interface, SOAP action, invoke options, method info, param info,
        // XS class, XS info, external prop name.
        QTest::addColumn<QList<int>>("counts");
        QTest::newRow("WS_CEP") << 1 << "ISDMCep" << QList<int>{1, 1, 0, 0, 0, 1, 1, 0};
        QTest::newRow("WSIntegracaoSafeTrace") << 3 << "LeitorCarnesWS" << QList<int>{1, 1, 1, 0, 0, 0, 0, 0};
        QTest::newRow("InvoiceCareServices1") << 4 << "InvoiceCareServicesSoap" << QList<int>{1, 1, 1, 0, 0, 0, 2, 0};
        // ICargas has no row of its own in the port type or operation tables, so these totals are
        // the main guard on its registrations, together with the member comparison in
        // sharedKeysHaveEqualMembers.
        QTest::newRow("WSCargas") << 5 << "ICargas" << QList<int>{1, 1, 1, 101, 187, 468, 180, 117};
        QTest::newRow("WS_MDE") << 9 << "ISDM" << QList<int>{1, 1, 0, 0, 0, 1, 1, 0};
        QTest::newRow("U_RoterizacaoVisilogWS") << 10 << "VisiLog_Rotas_PRO_WSSoap" << QList<int>{1, 1, 1, 0, 0, 0, 0, 0};
        // Reading the row by the header above: one method info, two param infos, two XS classes,
        // one XS info and one external prop name. pamCardRegistrations looks at the contents
        // behind these numbers.
        QTest::newRow("WS_PamCard") << 12 << "WSTransacional" << QList<int>{1, 1, 1, 1, 2, 2, 1, 1};
        QTest::newRow("U_AverbacaoSeguroATM") << 13 << "ATMWebSvrPortType" << QList<int>{1, 1, 0, 0, 0, 0, 0, 0};
    }

    void unitsInOrderWithTheirCalls()
    {
        QFETCH(int, order);
        QFETCH(QString, ports);
        QFETCH(QList<int>, counts);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        int position = -1;
        for (size_t i = 0; i < m_units.size(); ++i) {
            if (m_units[i]->name() == name)
                position = int(i);
        }
        // The position stays -1 when no unit has the row's name, so this check must come before it
        // is used as an index.
        QVERIFY(position >= 0);
        QCOMPARE(m_units[size_t(position)]->order(), order);
        QStringList names;
        for (const auto &p : m_units[size_t(position)]->portTypes())
            names.append(p->name());
        QCOMPARE(names.join(q(", ")), ports);
        // One zeroed slot per kind, so a kind the unit never calls compares as 0 and the list has
        // the same length as the expected one.
        QList<int> got(Call::KindCount, 0);
        for (const auto &c : m_rt.log.calls()) {
            if (c.unit == name)
                ++got[c.kind];
        }
        QCOMPARE(got, counts);
    }

    // Collapses each run of calls from the same unit into one name. Calls logged as A A B A would
    // give A, B, A, so the comparison fails when units interleave as well as when their order
    // changes.
    void callsRunUnitByUnit()
    {
        QStringList unitsSeen;
        for (const auto &c : m_rt.log.calls()) {
            if (unitsSeen.isEmpty() || unitsSeen.last() != c.unit)
                unitsSeen.append(c.unit);
        }
        QCOMPARE(unitsSeen, (QStringList{q("WS_CEP"), q("WSIntegracaoSafeTrace"), q("InvoiceCareServices1"),
                                         q("WSCargas"), q("WS_MDE"), q("U_RoterizacaoVisilogWS"), q("WS_PamCard"),
                                         q("U_AverbacaoSeguroATM")}));
        // The interface registry keeps registration order too: its first and last entries belong
        // to the first and last unit in the list above.
        QCOMPARE(m_rt.inv.interfaces().front()->portType->name(), q("ISDMCep"));
        QCOMPARE(m_rt.inv.interfaces().back()->portType->name(), q("ATMWebSvrPortType"));
    }

    // The row tag is the port type name used for the lookup. The operation column names one
    // operation that must exist, and the action column holds the SOAP action expected for it.
    void portTypes_data()
    {
        QTest::addColumn<QString>("guid");
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("document");
        QTest::addColumn<int>("operations");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("action");
        // In the urn rows the action is the namespace, a "#" and the operation name; in the rows
        // built on {svc} the operation name follows the namespace directly.
        QTest::newRow("ISDMCep") << "{FBC15975-7967-BAC4-3087-4AD43087F34B}" << "urn:U_SDM-ISDMCep" << "utf-8"
                                 << false << 9 << "ConsultaCep" << "urn:U_SDM-ISDMCep#ConsultaCep";
        // Encodings are compared as exact text, so this "UTF-8" and the "utf-8" of other rows are
        // not interchangeable. An empty action is an expected value here, not a skipped check.
        QTest::newRow("LeitorCarnesWS") << "{A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD}" << x("{partner.safetrace}/")
                                        << "UTF-8" << true << 1 << "xml" << "";
        QTest::newRow("InvoiceCareServicesSoap") << "{FD8528D2-28B5-6B58-DB7B-2B480F856475}" << x("{svc}")
                                                 << "utf-8" << true << 2 << "ObterListagemNFe"
                                                 << x("{svc}ObterListagemNFe");
        QTest::newRow("ISDM") << "{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}" << "urn:U_SDM-ISDM" << "utf-8" << false
                              << 9 << "XmlArmazenado" << "urn:U_SDM-ISDM#XmlArmazenado";
        QTest::newRow("VisiLog_Rotas_PRO_WSSoap") << "{9077118E-58D1-808B-0617-66BCB229FBDB}" << x("{svc}")
                                                  << "utf-8" << true << 3 << "getRotasPer"
                                                  << x("{svc}getRotasPer");
        QTest::newRow("WSTransacional") << "{A6A849BF-5D18-B19D-674A-39B261FB9539}" << x("{partner.pamcard}")
                                        << "" << true << 1 << "execute" << "";
        QTest::newRow("ATMWebSvrPortType") << "{7B838219-78E4-EEC2-9CDB-E58C0CBE8435}" << "urn:ATMWebSvr"
                                           << "ISO-8859-1" << false << 7 << "averbaATM" << "urn:ATMWebSvr#averbaATM";
    }

    void portTypes()
    {
        QFETCH(QString, guid);
        QFETCH(QString, ns);
        QFETCH(QString, encoding);
        QFETCH(bool, document);
        QFETCH(int, operations);
        QFETCH(QString, operation);
        QFETCH(QString, action);
        const InterfaceEntry *e = m_rt.inv.find(QString::fromLatin1(QTest::currentDataTag()));
        // An unregistered port type stops the row here, before the entry is dereferenced.
        QVERIFY(e);
        // Both sides are QUuid values, so the comparison does not depend on letter case in the
        // written form.
        QCOMPARE(e->portType->guid(), QUuid::fromString(guid));
        QCOMPARE(e->ns, ns);
        QCOMPARE(e->encoding, encoding);
        QCOMPARE(e->document, document);
        QVERIFY(e->actionRegistered);   // even when the pattern is empty
        QCOMPARE(e->documentation, QString());
        QCOMPARE(e->externalName, QString());
        QCOMPARE(int(e->portType->operations().size()), operations);
        QVERIFY(e->portType->operation(operation));
        QCOMPARE(e->soapAction(operation), action);
    }

    // The number is the operation's position in its port type, counted from 1. Together with the
    // signature it pins the place of an operation and not just its presence.
    void operations_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("signature");
        // Both port types carry these four operations at the same positions, so each expectation
        // is written once and gives two rows. The port name goes into the tag, as in "ISDM
        // AS_Execute", to keep the tags apart.
        for (const char *port : {"ISDMCep", "ISDM"}) {
            QTest::addRow("%s AS_ApplyUpdates", port) << q(port) << 1
                << q("AS_ApplyUpdates(ProviderName: WideString, Delta: Variant, MaxErrors: Integer, in-out OwnerData: Variant, out ErrorCount: Integer) -> Variant");
            QTest::addRow("%s AS_GetRecords", port) << q(port) << 2
                << q("AS_GetRecords(ProviderName: WideString, Count: Integer, Options: Integer, CommandText: WideString, in-out Params: Variant, in-out OwnerData: Variant, out RecsOut: Integer) -> Variant");
            QTest::addRow("%s AS_GetProviderNames", port) << q(port) << 4 << q("AS_GetProviderNames() -> Variant");
            QTest::addRow("%s AS_Execute", port) << q(port) << 7
                << q("AS_Execute(ProviderName: WideString, CommandText: WideString, in-out Params: Variant, in-out OwnerData: Variant)");
        }
        QTest::newRow("ConsultaEndereco") << q("ISDMCep") << 9
            << q("ConsultaEndereco(pHashAut: WideString, endereco: WideString, bairro: WideString, nome_munic: WideString, uf: WideString, limit: Integer, pInfo: WideString) -> CepStructArray");
        QTest::newRow("XmlArmazenado") << q("ISDM") << 8 << q("XmlArmazenado(grupo: WideString, chave: WideString) -> Byte");
        QTest::newRow("ConsultaNotasDestinadas") << q("ISDM") << 9
            << q("ConsultaNotasDestinadas(grupo: WideString, cnpj: WideString, datainicial: WideString, datafinal: WideString, limit: Integer, customwhere: WideString) -> NFeStructArray");
        QTest::newRow("ObterListagemNFe") << q("InvoiceCareServicesSoap") << 2
            << q("ObterListagemNFe(userName: WideString, Password: WideString, tipoNfe: Integer, PeriodoMesAno: WideString) -> ObterListagemNFeResult");
        QTest::newRow("xml") << q("LeitorCarnesWS") << 1
            << q("xml(xml: WideString, codigoEmpresa: WideString, senha: WideString) -> WideString");
        // Parameter types here are string, not WideString. The type name is part of the signature
        // text, so mixing up the two fails the row.
        QTest::newRow("getRotas") << q("VisiLog_Rotas_PRO_WSSoap") << 1
            << q("getRotas(SeacAut: string, Lote: string, status: string, codRota: string, date: string) -> string");
        QTest::newRow("deletePedidosLote") << q("VisiLog_Rotas_PRO_WSSoap") << 2
            << q("deletePedidosLote(SeacAut: string, Lote: string, Justificativa: string) -> string");
        QTest::newRow("execute") << q("WSTransacional") << 1 << q("execute(arg0: requestTO) -> responseTO");
        QTest::newRow("averbaNFe20") << q("ATMWebSvrPortType") << 4
            << q("averbaNFe20(usuario: WideString, senha: WideString, codatm: WideString, xmlNFe: WideString) -> WideString");
        QTest::newRow("listaErros") << q("ATMWebSvrPortType") << 6
            << q("listaErros(usuario: WideString, senha: WideString, codatm: WideString) -> WideString");
        QTest::newRow("AddBackMail") << q("ATMWebSvrPortType") << 7
            << q("AddBackMail(usuario: WideString, senha: WideString, codatm: WideString, aplicacao: WideString, assunto: WideString, remetentes: WideString, destinatarios: WideString, corpo: WideString, chave: WideString, chaveresp: WideString) -> WideString");
    }

    void operations()
    {
        QFETCH(QString, port);
        QFETCH(int, number);
        QFETCH(QString, signature);
        const auto &ops = m_rt.inv.find(port)->portType->operations();
        // Keeps the index below in range: with 9 operations, number 9 reads index 8 and number 10
        // would stop here.
        QVERIFY(number <= ops.size());
        // The leading :: is needed because QFETCH has declared a local variable called signature,
        // which hides the helper function.
        QCOMPARE(::signature(ops.at(number - 1)), signature);
    }

    // Checks type and direction inside the loop, where the first mismatch ends the test, and
    // collects the names so that their order can be compared as one text afterwards.
    void averbaATMKeepsItsFortyNineParameters()
    {
        const Operation *op = m_rt.inv.find(q("ATMWebSvrPortType"))->portType->operation(q("averbaATM"));
        QVERIFY(op);
        QStringList names;
        for (const auto &p : op->parameters) {
            QCOMPARE(p.type.builtin, Builtin::WideString);
            QCOMPARE(p.direction, Direction::In);
            names.append(p.name);
        }
        // Comparing the count first makes a lost or doubled parameter show up as a plain number
        // before the long text comparison.
        QCOMPARE(names.size(), 49);
        QCOMPARE(names.join(QLatin1Char(' ')),
                 q("usuario senha codatm Serie Numero UFOrigem UFDestino Urbano TipoMercadoria ValorMercadoria "
                   "Placa CodigoLiberacao CPFMotorista CNPJEmissor OCD IC RI TranspProprio DataEmissao TipoDocto "
                   "TipoTransporte TipoMovimento TaxaRCFDC PercursoComplementar PercursoComplementarTransporte "
                   "PercursoComplementarUFOrigem PercursoComplementarUFDestino RGMotorista Ramo Filial Rastreado "
                   "Escolta Observacoes ValorContainner ValorAcessorios MeiosProprios DataEmbarque ValorFrete "
                   "ValorDespesas ValorImpostos ValorLucrosEsperados ValorAvarias CodigoDaMercadoria HoraEmbarque "
                   "CEPOrigem CEPDestino CNPJDDR MercadoriaNova TipoDeViagem"));
        QCOMPARE(op->result->builtin, Builtin::WideString);
    }

    // Follows one unit through three places: the method and parameter entries of the interface,
    // the type registrations in the log, and the flags and external property text of the record
    // members.
    void pamCardRegistrations()
    {
        const InterfaceEntry *e = m_rt.inv.find(q("WSTransacional"));
        const MethodEntry *m = e->method(q("execute"));
        QVERIFY(m);
        QCOMPARE(m->info, q("[ReturnName=\"return\"]"));
        QCOMPARE(m->flags, 9);
        // The result is registered like a parameter, under the name "return", so an operation with
        // the single argument arg0 has two entries.
        const auto params = e->paramsOf(q("execute"));
        QCOMPARE(params.size(), 2);
        QCOMPARE(params.at(0)->parameter, q("arg0"));
        QCOMPARE(params.at(0)->info, QString());
        QCOMPARE(params.at(0)->flags, 8);
        QCOMPARE(params.at(1)->parameter, q("return"));
        QCOMPARE(params.at(1)->info, q("[ArrayItemName=\"fields\"]"));
        QCOMPARE(params.at(1)->flags, 8);

        // Takes both kinds of type registration from the log in one pass, so their order relative
        // to each other is checked as well. Two XS classes and one XS info give the three names
        // expected.
        QStringList types;
        for (const auto &c : m_rt.log.calls()) {
            if (c.unit == QLatin1String("WS_PamCard") && (c.kind == Call::RegisterXSClass || c.kind == Call::RegisterXSInfo))
                types.append(c.args.at(0));
        }
        QCOMPARE(types, (QStringList{q("responseTO"), q("requestTO"), q("fieldTO")}));

        const RecordClass *request = record("WS_PamCard", "requestTO");
        // Flags are optional, so comparing with an engaged optional fails both for a different
        // number and for a member that has no flags at all.
        QCOMPARE(request->ownMembers().at(0).flags, std::optional<int>(9));
        QCOMPARE(request->ownMembers().at(1).name, q("fields"));
        QCOMPARE(request->ownMembers().at(1).flags, std::optional<int>(15));
        QCOMPARE(m_rt.rem.externalPropInfo(request, q("fields")), q("[ArrayItemName=\"fields\"]"));
        const RecordClass *field = record("WS_PamCard", "fieldTO");
        for (const auto &member : field->ownMembers())
            QCOMPARE(member.flags, std::optional<int>(9));
    }

    // Only the root element may carry the namespace; its children must have an empty one. The text
    // is parsed again instead of compared as a string, so prefixes and layout do not matter.
    void pamCardRequestIsWrittenUnqualified()
    {
        const RecordClass *request = record("WS_PamCard", "requestTO");
        const RecordClass *field = record("WS_PamCard", "fieldTO");
        Record r(*request);
        r.setValue(q("context"), q("ctx"));
        const RecordWriter writer(m_rt.rem);
        // No fields: only the context.
        QString xml = writer.toXml(r);
        // An array member without items must leave no element behind, not even an empty one.
        QVERIFY2(!xml.contains(q("fields")), qPrintable(xml));
        for (const char *key : {"a", "b"}) {
            // appendItem takes over the record through the moved pointer, so each round has to
            // create a new one.
            auto f = std::make_unique<Record>(*field);
            f->setValue(q("key"), q(key));
            f->setValue(q("value"), q(key).toUpper());
            r.appendItem(q("fields"), std::move(f));
        }
        xml = writer.toXml(r);
        QXmlStreamReader in(xml);
        QStringList seen;
        // The loop also ends on malformed XML, because atEnd turns true on an error; the list of
        // elements would then come out short and fail the comparison.
        while (!in.atEnd()) {
            in.readNext();
            if (in.isStartElement())
                seen.append(in.namespaceUri().toString() + QLatin1Char('|') + in.name().toString());
        }
        // Each item is its own "fields" element directly in sequence, with no wrapper around the
        // two: root, context and twice three elements make eight. A wrapper would add a ninth.
        QCOMPARE(seen, (QStringList{x("{partner.pamcard}|requestTO"), q("|context"),
                                    q("|fields"), q("|key"), q("|value"),
                                    q("|fields"), q("|key"), q("|value")}));
    }

    // Members are written as name:type in declaration order, separated by single spaces, which is
    // the form the test builds. Each row must name a record type that also has an array type
    // called after it with "Array" appended.
    void olderRecordsHaveNoFlagsWord_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("members");
        QTest::newRow("CepStruct") << "WS_CEP" << "CepStruct" << "urn:ActionWebService"
            << "cod_munic:WideString cep:WideString endereco:WideString uf:WideString nome_munic:WideString bairro:WideString";
        QTest::newRow("NFeStruct") << "WS_MDE" << "NFeStruct" << "urn:U_SDM"
            << "chave:WideString situacao:WideString serie:WideString dtautorizacao:WideString dtemissao:WideString "
               "dtcancelamento:WideString docdestinatario:WideString nomedestinatario:WideString cnpj:WideString "
               "nnf:Integer codnf:Integer xmldestinatario:WideString eventos:Integer email:WideString";
    }

    void olderRecordsHaveNoFlagsWord()
    {
        QFETCH(QString, unit);
        QFETCH(QString, cls);
        QFETCH(QString, ns);
        QFETCH(QString, members);
        const TypeEntry *e = m_rt.rem.find(ns, cls);
        QVERIFY(e);
        // The qualified name is the unit and the class, as in "WS_CEP::CepStruct", so this
        // confirms which unit's class stands behind the namespace and name.
        QCOMPARE(e->type->qualifiedName(), unit + q("::") + cls);
        QCOMPARE(e->externalName, QString());
        const auto *rc = static_cast<const RecordClass *>(e->type);
        QStringList got;
        for (const auto &m : rc->ownMembers()) {
            got.append(m.name + QLatin1Char(':') + m.type.name());
            // Tests that the flags are absent, which is different from flags with the value 0.
            QVERIFY2(!m.flags.has_value(), qPrintable(m.name));
        }
        QCOMPARE(got.join(QLatin1Char(' ')), members);
        // Empty texts and zeros are still written, every one of them.
        Record r(*rc);
        QXmlStreamReader in(RecordWriter(m_rt.rem).toXml(r));
        int elements = 0;
        while (!in.atEnd()) {
            in.readNext();
            elements += in.isStartElement() ? 1 : 0;
        }
        // The root element plus one per member: a CepStruct left untouched gives 1 + 6 = 7
        // elements and an NFeStruct 1 + 14 = 15.
        QCOMPARE(elements, 1 + int(rc->ownMembers().size()));
        // The array type holds the record.
        const TypeEntry *array = m_rt.rem.find(ns, cls + q("Array"));
        QVERIFY(array);
        // Compares pointers: the array's item must be the very class found above, not another one
        // with equal members.
        QCOMPARE(static_cast<const ArrayType *>(array->type)->item().record(), rc);
    }

    // Compares whole logged calls, so the order, the namespace and the empty last argument are
    // covered together. The lookup after it confirms that such a type is registered with kind
    // Text, not as a record.
    void namedTextTypesInOrder()
    {
        QStringList infos;
        for (const auto &c : m_rt.log.calls()) {
            if (c.unit == QLatin1String("InvoiceCareServices1") && c.kind == Call::RegisterXSInfo)
                infos.append(c.toString());
        }
        QCOMPARE(infos, (QStringList{
            x("RegisterXSInfo(\"ObterDadosNFeResult\", \"{svc}\", \"ObterDadosNFeResult\", \"\")"),
            x("RegisterXSInfo(\"ObterListagemNFeResult\", \"{svc}\", \"ObterListagemNFeResult\", \"\")")}));
        QCOMPARE(m_rt.rem.find(x("{svc}"), q("ObterDadosNFeResult"))->type->kind(), TypeKind::Text);
    }

    // Units declare shared types each under their own class names; one
    // namespace and XML name must mean the same type in all of them.
    void sharedKeysHaveEqualMembers()
    {
        // Names a type by what identifies it on the wire: the builtin name, or namespace and XML
        // name. Class names stay out of it, so two units' own classes for one shared type get the
        // same key. A type missing from the registry gets a marker text that the loop below
        // searches for.
        std::function<QString(const TypeRef &)> key = [&](const TypeRef &t) -> QString {
            if (t.isBuiltin())
                return builtinName(t.builtin);
            const TypeEntry *e = m_rt.rem.entryOf(t.type);
            if (!e)
                return q("unregistered ") + t.type->qualifiedName();
            return e->ns + QLatin1Char('|') + e->xmlName();
        };
        // Describes a type one level deep: members and array items appear by key and are not
        // expanded. A type that refers to itself therefore cannot cause endless recursion, and
        // nested types are still compared because the loop below reaches their own entries.
        auto shape = [&](const TypeDesc *t) -> QString {
            switch (t->kind()) {
            case TypeKind::Record: {
                QStringList members;
                for (const auto &m : static_cast<const RecordClass *>(t)->allMembers())
                    members.append(m.name + QLatin1Char(':') + key(m.type) + QLatin1Char(':')
                                   + (m.flags ? QString::number(*m.flags) : q("none")));
                return q("record ") + members.join(QLatin1Char(','));
            }
            case TypeKind::Array: return q("array of ") + key(static_cast<const ArrayType *>(t)->item());
            case TypeKind::Enum: return q("enum ") + static_cast<const EnumType *>(t)->values().join(QLatin1Char(','));
            case TypeKind::Text: return q("text");
            }
            return {};
        };
        int checked = 0;
        for (const auto &entry : m_rt.rem.entries()) {
            // All entries sharing a namespace and XML name form one group. Only the group's first
            // entry goes on, so each group is handled once however many units declare the type.
            const auto all = m_rt.rem.findAll(entry->ns, entry->xmlName());
            if (all.first() != entry.get())
                continue;
            // Every type a member or an array names is registered itself.
            QVERIFY2(!shape(entry->type).contains(q("unregistered")), qPrintable(shape(entry->type)));
            for (const TypeEntry *other : all) {
                // The group includes the first entry itself; that comparison holds trivially but
                // keeps the count below complete.
                QVERIFY2(shape(other->type) == shape(entry->type),
                         qPrintable(other->type->qualifiedName() + q(" differs from ") + entry->type->qualifiedName()));
                ++checked;
            }
        }
        // Group sizes must add up to the number of entries: groups of 3 and 1 give 4. An entry
        // that no group lookup returns would make the sum too small, so none can escape the
        // comparison unnoticed.
        QCOMPARE(checked, int(m_rt.rem.entries().size()));
    }

    // The module's own entry points, on the process-wide registries.
    void registerAllRegistersOnce()
    {
        // Works on the registries behind runtime(), not on m_rt. The number of logged calls is
        // kept here to show later that a second round adds none.
        registerAll();
        const int calls = runtime().log.size();
        QCOMPARE(registeredUnits().size(), size_t(8));
        // The module's entry point must log as many calls as loading and registering the units by
        // hand did in initTestCase.
        QCOMPARE(calls, m_rt.log.size());
        for (const auto &t : json::allTables())
            QVERIFY(t.table);
        // Releasing clears the JSON tables but leaves the interface registrations in place, so the
        // two halves of registerAll behave differently when it runs again.
        releaseAll();
        for (const auto &t : json::allTables())
            QVERIFY(!t.table);
        QVERIFY(runtime().inv.find(q("ISDMCep")));   // never withdrawn
        // The second round has to fill the tables again without repeating the registrations: the
        // log keeps its length while every table is set once more.
        registerAll();
        QCOMPARE(runtime().log.size(), calls);
        for (const auto &t : json::allTables())
            QVERIFY(t.table);
        // Pairs with the second registerAll, so the process-wide tables are not left filled when
        // the test ends.
        releaseAll();
    }
};

// Runs the tests with a QCoreApplication, as nothing here needs a GUI. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestContractUnits)
#include "tst_contractunits.moc"
