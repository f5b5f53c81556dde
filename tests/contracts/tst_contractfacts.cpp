// The registry dump of every embedded contract unit, asked as its users ask
// it: a query and the answer the contracts must give. Also the invoice,
// transport-document, manifest, Ravex and Apisul units' own class names for
// shared types, and the records that those units build.

#include "contracts/services/EmbeddedUnits.h"
#include "platform/soap/Objects.h"
#include "platform/soap/Record.h"
#include "platform/soap/RecordWriter.h"

#include <QTest>
#include <QXmlStreamReader>

using namespace korvo::soap;
using namespace contracts;

namespace {

QString q(const char *s) { return QString::fromUtf8(s); }

// A text with namespace roots ({svc}, {dc}, ...) as the module fills them.
QString x(const QString &templ)
{
    // Expected texts pass through here even when they hold no root at all. A root the table does
    // not know ends the run with the expansion's own message.
    QString result, error;
    if (!NamespaceRoots::standard().expand(templ, &result, &error))
        qFatal("%s", qPrintable(error));
    return result;
}

} // namespace

// Every unit is registered once, and the tests then question the shared result: the interface
// registry, the type registry and the log of registration calls. answer() turns a line of words
// into a line of text, so most facts are plain rows. The other tests follow types and members
// directly, and two build records.
class TestContractFacts : public QObject
{
    Q_OBJECT

private:
    Runtime m_rt;
    // Keeps the units and their types alive. The pointers returned by unit(), record() and
    // member() lead into these objects and are not owned by the caller.
    UnitList m_units;

    const ContractUnit *unit(const QString &name) const
    {
        for (const auto &u : m_units) {
            if (u->name() == name)
                return u.get();
        }
        // Null is a normal result here, as it is in record() and member(). It lets answer() reply
        // "none" for an unknown name instead of stopping the run.
        return nullptr;
    }

    // "Unit::Class" to its record class; null when there is none.
    const RecordClass *record(const QString &qualified) const
    {
        // Exactly two parts are needed, so a name without "::" gives null. Class names repeat
        // between units, for example Veiculo2, and only the unit's name makes them distinct.
        const auto parts = qualified.split(q("::"));
        const ContractUnit *u = parts.size() == 2 ? unit(parts.at(0)) : nullptr;
        const TypeDesc *t = u ? u->type(parts.at(1)) : nullptr;
        // The kind is tested before the cast, so the name of an array or enumeration gives null
        // just as an unknown name does.
        return t && t->kind() == TypeKind::Record ? static_cast<const RecordClass *>(t) : nullptr;
    }

    // "Unit::Class.member": the member as declared by its class.
    const Member *member(const QString &path, const RecordClass **owner = nullptr) const
    {
        // The last dot divides the path: "WSNFe::Pedido2.NotasFiscais" becomes the record
        // "WSNFe::Pedido2" and the member "NotasFiscais".
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const RecordClass *rc = record(path.left(dot));
        if (!rc)
            return nullptr;
        // The owner is set once the record is found, even if the member then is not. Callers
        // should test the returned member before they rely on the owner.
        if (owner)
            *owner = rc;
        // Inherited members are not searched, so a path has to name the class that declares the
        // member.
        for (const auto &m : rc->ownMembers()) {
            if (m.name == path.mid(dot + 1))
                return &m;
        }
        return nullptr;
    }

    // "none" means that the member has no flags word. A word of 0 is printed as "0", so the two
    // stay distinct in the answers.
    static QString flagsText(const std::optional<int> &flags)
    {
        return flags ? QString::number(*flags) : q("none");
    }

    // A type as (kind, namespace, XML name): the key look-ups use.
    QString keyOf(const TypeRef &t) const
    {
        // Built-in types have no registry entry and no type object. Their name alone is the key,
        // and the return must come before t.type is used.
        if (t.isBuiltin())
            return builtinName(t.builtin);
        // Indexed by the numeric value of the kind, so the order of these words must follow the
        // order in which TypeKind declares its values.
        static const char *const kinds[] = {"record", "array", "enum", "text"};
        const TypeEntry *e = m_rt.rem.entryOf(t.type);
        // The parts are joined as "record|namespace|XML name". "unregistered" is a value that
        // everyMemberTypeResolvesInItsUnit tests for, so the two texts must stay equal.
        return e ? q(kinds[int(t.type->kind())]) + QLatin1Char('|') + e->ns + QLatin1Char('|') + e->xmlName()
                 : q("unregistered");
    }

    // An element class derives from its type class under the same key and adds nothing.
    bool isElementClass(const RecordClass *rc) const
    {
        // Having a base and no own members is not enough, because a derived record may add nothing
        // and still be a type of its own. The comparison of namespace and XML name below settles
        // it.
        if (!rc->base() || !rc->ownMembers().isEmpty())
            return false;
        const TypeEntry *e = m_rt.rem.entryOf(rc);
        const TypeEntry *b = m_rt.rem.entryOf(rc->base());
        return e && b && e->ns == b->ns && e->xmlName() == b->xmlName();
    }

    int callCount(const QString &kind) const
    {
        // Kinds are compared by name, so a name that matches no kind counts as 0 calls and is not
        // reported as an error.
        int n = 0;
        for (const auto &c : m_rt.log.calls())
            n += Call::kindName(c.kind) == kind ? 1 : 0;
        return n;
    }

    // Answers one query on the registries; words are separated by blanks.
    QString answer(const QString &query) const
    {
        // Names that cannot be found mostly lead to "none" or a similar word, which makes absence
        // something a row can expect. Only an unknown first word stops the run.
        const QStringList w = query.split(QLatin1Char(' '));
        const QString &verb = w.at(0);
        // The interfaces are kept in the order of registration, so the first and the last one
        // together show that the units were registered in their intended order.
        if (verb == QLatin1String("first-interface"))
            return m_rt.inv.interfaces().front()->portType->name();
        if (verb == QLatin1String("last-interface"))
            return m_rt.inv.interfaces().back()->portType->name();
        if (verb == QLatin1String("operations")) {
            qsizetype n = 0;
            for (const auto &e : m_rt.inv.interfaces())
                n += e->portType->operations().size();
            return QString::number(n);
        }
        if (verb == QLatin1String("calls"))
            return QString::number(callCount(w.at(1)));
        if (verb == QLatin1String("interface")) {
            const InterfaceEntry *e = m_rt.inv.find(w.at(1));
            return e ? e->encoding + QLatin1Char('|') + (e->document ? q("document") : q("rpc")) : q("none");
        }
        if (verb == QLatin1String("action")) {
            const InterfaceEntry *e = m_rt.inv.find(w.at(1));
            // The operation is checked first, so "none" means an unknown interface or operation,
            // while an empty answer means that the operation exists and its action is empty, as
            // for "LeitorCarnesWS xml".
            return e && e->portType->operation(w.at(2)) ? e->soapAction(w.at(2)) : q("none");
        }
        if (verb == QLatin1String("params") || verb == QLatin1String("param")) {
            // "params" takes Interface.Operation and "param" takes Interface.Operation.Parameter.
            // The third part is read only for "param", because the verb is tested first in the
            // loop.
            const QStringList path = w.at(1).split(QLatin1Char('.'));
            const InterfaceEntry *e = m_rt.inv.find(path.at(0));
            if (!e)
                return q("none");
            QStringList names;
            // One loop serves both verbs: "param" returns at the first match, and "params"
            // collects the names in registration order. With no registered parameters, "params"
            // answers with an empty text.
            for (const ParamEntry *p : e->paramsOf(path.at(1))) {
                if (verb == QLatin1String("param") && p->parameter == path.at(2))
                    return p->info + QLatin1Char('|') + QString::number(p->flags);
                names.append(p->parameter);
            }
            return verb == QLatin1String("param") ? q("not registered") : names.join(QLatin1Char(' '));
        }
        if (verb == QLatin1String("lookup")) {
            // find returns the first class registered under the key, so the answer also shows
            // which unit wins when several declare the same type.
            const TypeEntry *e = m_rt.rem.find(x(w.at(1)), w.at(2));
            return e ? e->type->qualifiedName() : q("none");
        }
        if (verb == QLatin1String("entry")) {
            const TypeEntry *e = m_rt.rem.find(x(w.at(1)), w.at(2));
            return e ? e->type->qualifiedName() + q(" ext=") + e->externalName : q("none");
        }
        if (verb == QLatin1String("member")) {
            const Member *m = member(w.at(1));
            return m ? m->type.name() + QLatin1Char(' ') + flagsText(m->flags) : q("none");
        }
        if (verb == QLatin1String("extprop")) {
            const RecordClass *owner = nullptr;
            if (!member(w.at(1), &owner))
                return q("no member");
            // Three outcomes are kept apart: "no member" for a wrong path, "none" for a member
            // without registered info, and the info itself. The section call takes the text after
            // the last dot, the same part that member() matched.
            const QString info = m_rt.rem.externalPropInfo(owner, w.at(1).section(QLatin1Char('.'), -1));
            return info.isEmpty() ? q("none") : info;
        }
        if (verb == QLatin1String("flagwords")) {
            const TypeEntry *e = m_rt.rem.find(x(w.at(1)), w.at(2));
            // The kind must be checked before the cast below, as the key may belong to an array or
            // an enumeration.
            if (!e || e->type->kind() != TypeKind::Record)
                return q("none");
            const auto *rc = static_cast<const RecordClass *>(e->type);
            int words = 0;
            for (const auto &m : rc->ownMembers())
                words += m.flags ? 1 : 0;
            return QString::number(words) + QLatin1Char('/') + QString::number(rc->ownMembers().size());
        }
        if (verb == QLatin1String("xsinfo")) {
            QStringList names;
            // Read from the call log and not from the registry, so the answer keeps the order of
            // the calls and holds only those made for the named unit.
            for (const auto &c : m_rt.log.calls()) {
                if (c.unit == w.at(1) && c.kind == Call::RegisterXSInfo)
                    names.append(c.args.at(0) + QLatin1Char('@') + c.args.at(1));
            }
            return names.join(QLatin1Char(' '));
        }
        qFatal("unknown query %s", qPrintable(query));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Loading comes before registration, and both come before any query. The call log starts
        // empty with m_rt, so the "calls" rows count this one registration.
        m_units = loadEmbeddedUnits();
        registerUnits(m_units, m_rt);
    }

    void facts_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *query, const char *expected) {
            // The query is also the row's tag, so a failure shows the question itself. It stays
            // unexpanded, and answer() expands the namespace word where a verb takes one.
            QTest::newRow(query) << q(query) << x(q(expected));
        };
        // Port types in unit order, and their number.
        row("first-interface", "ISDMCep");
        row("last-interface", "ATMWebSvrPortType");
        // The same number is expected below for RegisterDefaultSOAPAction, one default action for
        // each of the 15 interfaces.
        row("calls RegisterInterface", "15");
        row("operations", "281");
        // Byte streams and the date-time of the invoice port type.
        row("param INFe.EnviarStreamImagemCanhoto.imagem", "[Namespace=\"{ms-message}\"]|0");
        row("params INFe.EnviarImagemCanhoto",
            "latitude longitude tokenImagem dataEntregaNotaCliente chaveNFe cnpjCpfEmissor EnviarImagemCanhotoResult");
        // Nothing stands before the bar because the info is empty: the date-time is registered for
        // its flags alone.
        row("param INFe.EnviarImagemCanhoto.dataEntregaNotaCliente", "|4");
        // The operation itself is registered, as the "params" row above shows. "not registered" is
        // the answer for a parameter absent from that list, while an unknown interface would give
        // "none".
        row("param INFe.EnviarImagemCanhoto.usuario", "not registered");
        // The one exception of the manifest port type.
        row("params IMDFe.AtualizarSituacaoMDFeAquaviario",
            "chaveMDFe statusMDFe protocolo mensagemRetornoSefaz motivo AtualizarSituacaoMDFeAquaviarioResult");
        row("param IMDFe.AtualizarSituacaoMDFeAquaviario.statusMDFe", "[Namespace=\"{dc}Dominio.Enumeradores\"]|0");
        // Together with the list of names above, this row shows that the operation registers some
        // parameters and leaves dataEvento out.
        row("param IMDFe.AtualizarSituacaoMDFeAquaviario.dataEvento", "not registered");
        row("param IMDFe.EnviarArquivoXMLMDFe.arquivo", "[Namespace=\"{ms-message}\"]|0");
        // Records and enumerations of the transport-document port type.
        row("param ICTe.BuscarCTes.protocolo", "[Namespace=\"{dc}Dominio.ObjetosDeValor.WebService.Carga\"]|4");
        row("param ICTe.BuscarCTes.tipoDocumentoRetorno",
            "[Namespace=\"{dc}Dominio.ObjetosDeValor.Embarcador.Enumeradores\"]|0");
        row("params ICTe.BuscarCTesTk", "protocolo tipoDocumentoRetorno token BuscarCTesTkResult");
        // An array parameter carries the name of its items next to the namespace. The items here
        // are strings, while the next row has the record name CTe.
        row("param ICTe.VerificarSituacaoCTe.chavesCTe",
            "[Namespace=\"{ms-arrays}\", ArrayItemName=\"string\"]|4");
        row("param ICTe.IntegrarDadosCTesAnteriores.Ctes",
            "[Namespace=\"{dc}Dominio.ObjetosDeValor.Embarcador.CTe\", ArrayItemName=\"CTe\"]|4");
        row("action ICTe BuscarCTes", "{svc}ICTe/BuscarCTes");
        // Apisul: arrays of records, results in their own namespaces, integers not registered.
        row("param ISMP.InserePontoSMP.listPontoSMP",
            "[Namespace=\"{dc}ApisulLog.Integracao.Modelo\", ArrayItemName=\"SMPPontoModeloIntegracao\"]|4");
        row("param ISMP.InserePontoSMP.InserePontoSMPResult",
            "[Namespace=\"{dc}ApisulLog.Integracao.Modelo.Retorno\"]|4");
        row("params ISMP.InserePontoSMP", "listPontoSMP InserePontoSMPResult");
        // Only the result is registered for this operation, so the list holds a single name.
        row("params ISMP.BuscaListaSMP", "BuscaListaSMPResult");
        row("param ISMP.InserePreSMP.InserePreSMPResult",
            "[Namespace=\"{dc}ApisulLog.Negocio.Integracao.Modelo.Retorno\"]|4");
        // Encodings, styles and actions of the older contracts.
        row("interface ATMWebSvrPortType", "ISO-8859-1|rpc");
        row("action ATMWebSvrPortType averbaATM", "urn:ATMWebSvr#averbaATM");
        row("interface LeitorCarnesWS", "UTF-8|document");
        row("action LeitorCarnesWS xml", "");
        // Ravex: its own flags rule, names and item names.
        row("interface SiviraFullWebServiceSoap", "utf-8|document");
        // The port types of one unit can differ in style: the Soap one above is "document", this
        // one is "rpc".
        row("interface SiviraFullWebServiceHttpPost", "utf-8|rpc");
        row("action SiviraFullWebServiceSoap Autenticar", "{partner.ravex}/sivirafull/Service.asmx/Autenticar");
        // Empty, not "none": the operation is there but its action is an empty text.
        row("action SiviraFullWebServiceHttpGet Autenticar", "");
        row("params SiviraFullWebServiceSoap.Autenticar", "");
        row("entry {partner.ravex}/sivirafull/Service.asmx Retorno", "WSIntegracaoRavex::Retorno2 ext=Retorno");
        // Id has no flags word while the two texts below have 1.
        // ravexRequiredValuesAreAlwaysWritten shows the effect on the written XML: Id appears even
        // when unset, and the texts do not.
        row("member WSIntegracaoRavex::Retorno2.Id", "Integer none");
        row("member WSIntegracaoRavex::Retorno2.Mensagem", "string 1");
        row("member WSIntegracaoRavex::Retorno2.Identificador", "string 1");
        // These three members hold arrays but register no item name. The two rows that follow show
        // the members that do, so neither case can be assumed for the whole unit.
        row("extprop WSIntegracaoRavex::Viagem.Entregas", "none");
        row("extprop WSIntegracaoRavex::Entrega.NotasFiscais", "none");
        row("extprop WSIntegracaoRavex::NotaFiscal.Itens", "none");
        row("extprop WSIntegracaoRavex::sgrRetornaReservasCliente.Table", "[ArrayItemName=\"Table1\"]");
        row("extprop WSIntegracaoRavex::Anomalia.ItensDevolvidos", "[ArrayItemName=\"ItemAnomalia\"]");
        row("member WSIntegracaoRavex::ReturnDataset.schema", "IXMLDocument 128");
        row("member WSIntegracaoRavex::ReturnDataset2.schema", "IXMLDocument 128");
        row("member WSIntegracaoRavex::programacao.vlPeso", "TXSDecimal 4");
        row("member WSIntegracaoRavex::programacao.dtConfirmacao", "TXSDateTime none");
        row("member WSIntegracaoRavex::Viagem.Entregas", "ArrayOfEntrega 1");
        // The plain class name wins here, whereas for ArrayOfAnomalia and StatusVeiculo the class
        // carries a 2. The suffix says nothing about which class a look-up finds.
        row("lookup {partner.ravex}/sivirafull/Service.asmx ReturnDataset", "WSIntegracaoRavex::ReturnDataset");
        row("lookup {partner.ravex}/sivirafull/Service.asmx ArrayOfAnomalia", "WSIntegracaoRavex::ArrayOfAnomalia2");
        row("lookup {partner.ravex}/sivirafull/Service.asmx StatusVeiculo", "WSIntegracaoRavex::StatusVeiculo2");
        // Older records without a flags word.
        row("flagwords urn:U_SDM NFeStruct", "0/14");
        row("flagwords urn:ActionWebService CepStruct", "0/6");
        // Named text types; types first registered by the invoice and the
        // transport-document units.
        row("xsinfo InvoiceCareServices1", "ObterDadosNFeResult@{svc} ObterListagemNFeResult@{svc}");
        row("lookup {ms-message} StreamBody", "WSNFe::StreamBody");
        row("lookup {dc}Dominio.ObjetosDeValor.MDFe ValePedagio", "WSNFe::ValePedagio2");
        row("lookup {dc}Dominio.Enumeradores TipoCompraValePedagio", "WSNFe::TipoCompraValePedagio");
        row("lookup {dc}Dominio.ObjetosDeValor.Embarcador.Enumeradores TipoDocumentoRetorno",
            "WSCTe::TipoDocumentoRetorno");
        row("lookup {dc}Dominio.ObjetosDeValor.WebService.CTe CTeFatura", "WSCTe::CTeFatura2");
        row("lookup {dc}Dominio.ObjetosDeValor.MDFe CIOT", "WSMDFe::CIOT2");
        row("lookup {dc}ApisulLog.Modelo.Retorno RetornoModelo", "ApisulLog::RetornoModelo2");
        // Where the cargo unit registers first, its classes win.
        row("lookup {dc}Dominio.ObjetosDeValor.WebService.Carga Protocolos", "WSCargas::Protocolos4");
        // This enumeration is declared by four units, and the cargo unit's class answers because
        // it was registered first. sharedKeysUnderEachUnitsNames lists them all in order.
        row("lookup {dc}Dominio.Enumeradores UnidadeMedida", "WSCargas::UnidadeMedida2");
        row("lookup {dc}Dominio.ObjetosDeValor.Embarcador.Frota Veiculo", "WSCargas::Veiculo4");
        row("lookup {dc}DUD.WebService RetornoOfboolean", "WSCargas::RetornoOfboolean2");
        row("lookup {ms-arrays} ArrayOfstring", "WSCargas::ArrayOfstring");
        // The whole set's registration calls.
        row("calls RegisterXSClass", "1101");
        // Arrays, enumerations and the named text types from the "xsinfo" row above are registered
        // through this call, so adding any of them to a unit changes this total.
        row("calls RegisterXSInfo", "460");
        row("calls RegisterDefaultSOAPAction", "15");
        // Fewer than the 15 interfaces, so at least five of them register no invoke options.
        row("calls RegisterInvokeOptions", "10");
        row("calls RegisterMethodInfo", "201");
        row("calls RegisterParamInfo", "432");
        row("calls RegisterExternalPropName", "259");
    }

    void facts()
    {
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(answer(query), expected);
    }

    // What each unit declares: type classes, element classes, arrays, enumerations.
    void typeCounts_data()
    {
        // The four numbers are type classes, element classes, arrays and enumerations, in that
        // order. The tag is the unit's name and is used to find the unit.
        QTest::addColumn<QList<int>>("counts");
        // Only 4 of the 31 type classes have an element class. In the other four units listed here
        // the two numbers are equal.
        QTest::newRow("WSIntegracaoRavex") << QList<int>{31, 4, 16, 0};
        QTest::newRow("WSNFe") << QList<int>{87, 87, 30, 50};
        QTest::newRow("WSCTe") << QList<int>{119, 119, 49, 62};
        QTest::newRow("WSMDFe") << QList<int>{47, 47, 17, 32};
        QTest::newRow("ApisulLog") << QList<int>{44, 44, 19, 0};
    }

    void typeCounts()
    {
        QFETCH(QList<int>, counts);
        const ContractUnit *u = unit(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(u);
        QList<int> got{0, 0, 0, 0};
        for (const auto &t : u->types()) {
            switch (t->kind()) {
            case TypeKind::Record:
                // An element class goes to index 1 and any other record to index 0. A record that
                // derives from another but has its own key or own members still counts as a type
                // class.
                ++got[isElementClass(static_cast<const RecordClass *>(t.get())) ? 1 : 0];
                break;
            case TypeKind::Array: ++got[2]; break;
            case TypeKind::Enum: ++got[3]; break;
            // Text types are passed over, so a unit may hold them without a change to its four
            // numbers.
            case TypeKind::Text: break;
            }
        }
        QCOMPARE(got, counts);
    }

    // One namespace and XML name, every class registered under it, in
    // order: each unit names the type and its element class itself, and the
    // first unit to register wins the look-up.
    void sharedKeysUnderEachUnitsNames_data()
    {
        QTest::addColumn<QString>("ns");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("classes");
        auto row = [](const char *tag, const char *ns, const char *xml, const char *classes) {
            // The namespace is expanded here, so the test can hand it to findAll as it is. The
            // class names hold no roots.
            QTest::newRow(tag) << x(q(ns)) << q(xml) << q(classes);
        };
        // Each unit contributes two classes, the type class followed by its element class, and the
        // units follow in registration order. The numbers in the names differ from unit to unit,
        // so they cannot be carried over.
        row("Veiculo", "{dc}Dominio.ObjetosDeValor.Embarcador.Frota", "Veiculo",
            "WSCargas::Veiculo4 WSCargas::Veiculo2 WSNFe::Veiculo2 WSNFe::Veiculo "
            "WSCTe::Veiculo2 WSCTe::Veiculo WSMDFe::Veiculo2 WSMDFe::Veiculo");
        row("Empresa of people", "{dc}Dominio.ObjetosDeValor.Embarcador.Pessoas", "Empresa",
            "WSCargas::Empresa3 WSCargas::Empresa WSNFe::Empresa3 WSNFe::Empresa "
            "WSCTe::Empresa2 WSCTe::Empresa WSMDFe::Empresa4 WSMDFe::Empresa2");
        // The same XML name as in the row before, under another namespace. The sets of classes do
        // not overlap: WSCargas::Empresa3 belongs to the one and WSCargas::Empresa4 to the other.
        row("Empresa", "{dc}Dominio.ObjetosDeValor", "Empresa",
            "WSCargas::Empresa4 WSCargas::Empresa2 WSNFe::Empresa4 WSNFe::Empresa2 "
            "WSMDFe::Empresa3 WSMDFe::Empresa");
        row("CentroResultado financial", "{dc}Dominio.ObjetosDeValor.Embarcador.Financeiro", "CentroResultado",
            "WSCargas::CentroResultado3 WSCargas::CentroResultado WSNFe::CentroResultado2 WSNFe::CentroResultado "
            "WSCTe::CentroResultado4 WSCTe::CentroResultado2 WSMDFe::CentroResultado2 WSMDFe::CentroResultado");
        row("CentroResultado accounting", "{dc}Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil",
            "CentroResultado",
            "WSCargas::CentroResultado4 WSCargas::CentroResultado2 WSCTe::CentroResultado3 WSCTe::CentroResultado");
        row("Motorista", "{dc}Dominio.ObjetosDeValor.Embarcador.Carga", "Motorista",
            "WSCargas::Motorista6 WSCargas::Motorista3 WSNFe::Motorista2 WSNFe::Motorista "
            "WSCTe::Motorista4 WSCTe::Motorista2 WSMDFe::Motorista2 WSMDFe::Motorista");
        row("Protocolos", "{dc}Dominio.ObjetosDeValor.WebService.Carga", "Protocolos",
            "WSCargas::Protocolos4 WSCargas::Protocolos2 WSNFe::Protocolos4 WSNFe::Protocolos "
            "WSCTe::Protocolos2 WSCTe::Protocolos");
        row("Pedido", "{dc}Dominio.ObjetosDeValor.WebService.Carga", "Pedido",
            "WSCargas::Pedido7 WSCargas::Pedido3 WSNFe::Pedido2 WSNFe::Pedido");
        row("NotaFiscal of cargos", "{dc}Dominio.ObjetosDeValor.WebService.Carga", "NotaFiscal",
            "WSCargas::NotaFiscal4 WSCargas::NotaFiscal WSNFe::NotaFiscal3 WSNFe::NotaFiscal");
        row("NotaFiscal of invoices", "{dc}Dominio.ObjetosDeValor.Embarcador.NFe", "NotaFiscal",
            "WSCargas::NotaFiscal5 WSCargas::NotaFiscal2 WSNFe::NotaFiscal4 WSNFe::NotaFiscal2");
        row("NotaFiscal of documents", "{dc}Dominio.ObjetosDeValor.Embarcador.CTe", "NotaFiscal",
            "WSCargas::NotaFiscal6 WSCargas::NotaFiscal3 WSCTe::NotaFiscal2 WSCTe::NotaFiscal");
        row("Observacao", "{dc}Dominio.ObjetosDeValor.Embarcador.CTe", "Observacao",
            "WSCargas::Observacao3 WSCargas::Observacao2 WSCTe::Observacao3 WSCTe::Observacao");
        row("CTe", "{dc}Dominio.ObjetosDeValor.WebService.CTe", "CTe",
            "WSCargas::CTe4 WSCargas::CTe WSCTe::CTe4 WSCTe::CTe2");
        // An enumeration has no element class, so there is one class for each unit and not a pair.
        row("UnidadeMedida", "{dc}Dominio.Enumeradores", "UnidadeMedida",
            "WSCargas::UnidadeMedida2 WSNFe::UnidadeMedida WSCTe::UnidadeMedida2 WSMDFe::UnidadeMedida");
        row("array of drivers", "{dc}Dominio.ObjetosDeValor.Embarcador.Carga", "ArrayOfMotorista",
            "WSCargas::ArrayOfMotorista2 WSNFe::ArrayOfMotorista WSCTe::ArrayOfMotorista WSMDFe::ArrayOfMotorista");
        row("Ravex result", "{partner.ravex}/sivirafull/Service.asmx", "sgrCancelaProgramacaoResult",
            "WSIntegracaoRavex::sgrCancelaProgramacaoResult2 WSIntegracaoRavex::sgrCancelaProgramacaoResult");
        row("Apisul result", "{dc}ApisulLog.Integracao.Modelo.Retorno", "RetornoInsereSMP",
            "ApisulLog::RetornoInsereSMP2 ApisulLog::RetornoInsereSMP");
    }

    void sharedKeysUnderEachUnitsNames()
    {
        QFETCH(QString, ns);
        QFETCH(QString, xml);
        QFETCH(QString, classes);
        QStringList got;
        for (const TypeEntry *e : m_rt.rem.findAll(ns, xml))
            got.append(e->type->qualifiedName());
        // Joining the names makes the comparison cover order and number as well as the names
        // themselves. An additional class under the key would fail the row.
        QCOMPARE(got.join(QLatin1Char(' ')), classes);
        // Both classes of a pair carry the XML name as external name where their own names differ.
        for (const TypeEntry *e : m_rt.rem.findAll(ns, xml))
            QCOMPARE(e->externalName, e->name == xml ? QString() : xml);
    }

    // Members whose type, copied by class name from another unit's list,
    // would name a different type in this unit. Each must resolve by its
    // namespace and XML name.
    void copiedNamesResolveByKey_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("key");
        auto row = [](const char *member, const char *type, const char *key) {
            // The tag is the member's path, which the test passes to member(). The class name and
            // the key are both expected, because a class name alone can be right while the type
            // behind it is wrong.
            QTest::newRow(member) << q(type) << x(q(key));
        };
        row("WSCargas::NotaFiscal5.Veiculo", "Veiculo4", "record|{dc}Dominio.ObjetosDeValor.Embarcador.Frota|Veiculo");
        row("WSCargas::CTe3.Emitente", "Empresa3", "record|{dc}Dominio.ObjetosDeValor.Embarcador.Pessoas|Empresa");
        row("WSCargas::CTe4.TransportadoraEmitente", "Empresa3",
            "record|{dc}Dominio.ObjetosDeValor.Embarcador.Pessoas|Empresa");
        row("WSCargas::CTe3.NotasFiscais", "ArrayOfNotaFiscal3",
            "array|{dc}Dominio.ObjetosDeValor.Embarcador.CTe|ArrayOfNotaFiscal");
        for (const char *m : {"WSCargas::CTe4.CentroResultado", "WSCargas::CTe4.CentroResultadoDestinatario",
                              "WSCargas::CTe4.CentroResultadoEscrituracao"})
            row(m, "CentroResultado4", "record|{dc}Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil|CentroResultado");
        row("WSCargas::CTe4.Motoristas", "ArrayOfMotorista2",
            "array|{dc}Dominio.ObjetosDeValor.Embarcador.Carga|ArrayOfMotorista");
        row("WSCargas::CTe4.Veiculo", "Veiculo4", "record|{dc}Dominio.ObjetosDeValor.Embarcador.Frota|Veiculo");
        row("WSNFe::Pedido2.NotasFiscais", "ArrayOfNotaFiscal2",
            "array|{dc}Dominio.ObjetosDeValor.WebService.Carga|ArrayOfNotaFiscal");
        row("WSNFe::NotaFiscal4.Veiculo", "Veiculo2", "record|{dc}Dominio.ObjetosDeValor.Embarcador.Frota|Veiculo");
        row("WSNFe::NotaFiscal4.Transportador", "Empresa3",
            "record|{dc}Dominio.ObjetosDeValor.Embarcador.Pessoas|Empresa");
        // CentroResultado4 is the financial type in WSCTe but the accounting type in WSCargas. A
        // type copied by name between these two units would change its meaning, and the key in
        // this row would reveal it.
        row("WSCTe::Equipamento2.CentroResultado", "CentroResultado4",
            "record|{dc}Dominio.ObjetosDeValor.Embarcador.Financeiro|CentroResultado");
        row("WSCTe::Veiculo2.CentroResultado", "CentroResultado4",
            "record|{dc}Dominio.ObjetosDeValor.Embarcador.Financeiro|CentroResultado");
        row("WSCTe::Veiculo2.Motoristas", "ArrayOfMotorista",
            "array|{dc}Dominio.ObjetosDeValor.Embarcador.Carga|ArrayOfMotorista");
        row("WSCTe::CTe4.CentroResultado", "CentroResultado3",
            "record|{dc}Dominio.ObjetosDeValor.Embarcador.ConfiguracaoContabil|CentroResultado");
        row("WSCTe::CTe4.Motoristas", "ArrayOfMotorista",
            "array|{dc}Dominio.ObjetosDeValor.Embarcador.Carga|ArrayOfMotorista");
        row("WSCTe::CTe3.NotasFiscais", "ArrayOfNotaFiscal",
            "array|{dc}Dominio.ObjetosDeValor.Embarcador.CTe|ArrayOfNotaFiscal");
        row("WSCTe::CTe3.Emitente", "Empresa2", "record|{dc}Dominio.ObjetosDeValor.Embarcador.Pessoas|Empresa");
        // In WSMDFe the Empresa of the Pessoas namespace is Empresa4, while WSCargas uses that
        // class name for the Empresa of Dominio.ObjetosDeValor.
        row("WSMDFe::Proprietario2.TransportadorTerceiro", "Empresa4",
            "record|{dc}Dominio.ObjetosDeValor.Embarcador.Pessoas|Empresa");
        row("WSMDFe::Veiculo2.Transportador", "Empresa4",
            "record|{dc}Dominio.ObjetosDeValor.Embarcador.Pessoas|Empresa");
        row("WSMDFe::Porto2.Empresa", "Empresa4", "record|{dc}Dominio.ObjetosDeValor.Embarcador.Pessoas|Empresa");
        row("WSMDFe::Motorista2.Transportador", "Empresa4",
            "record|{dc}Dominio.ObjetosDeValor.Embarcador.Pessoas|Empresa");
        // The opposite case to the rows above: this member takes the Empresa of the shorter
        // namespace, which is Empresa3 in this unit.
        row("WSMDFe::MDFeAquaviario2.TransportadoraEmitente", "Empresa3",
            "record|{dc}Dominio.ObjetosDeValor|Empresa");
    }

    void copiedNamesResolveByKey()
    {
        QFETCH(QString, type);
        QFETCH(QString, key);
        const Member *m = member(QString::fromLatin1(QTest::currentDataTag()));
        // Must come before the two comparisons, since an unknown path gives null and both read
        // through the pointer.
        QVERIFY(m);
        QCOMPARE(m->type.name(), type);
        QCOMPARE(keyOf(m->type), key);
    }

    // Every member of these units names a type of its own unit, registered
    // under a key; an element class is never a member's type.
    void everyMemberTypeResolvesInItsUnit()
    {
        for (const char *name : {"WSIntegracaoRavex", "WSNFe", "WSCTe", "WSMDFe", "ApisulLog"}) {
            const ContractUnit *u = unit(q(name));
            QVERIFY(u);
            for (const auto &t : u->types()) {
                if (t->kind() != TypeKind::Record)
                    continue;
                for (const auto &m : static_cast<const RecordClass *>(t.get())->ownMembers()) {
                    const QString where = t->qualifiedName() + QLatin1Char('.') + m.name;
                    // Built-in members pass this check because keyOf answers with their name. A
                    // declared type passes only if the registry has an entry for it.
                    QVERIFY2(keyOf(m.type) != QLatin1String("unregistered"), qPrintable(where));
                    // A built-in type belongs to no unit and has no type object, so the checks
                    // below do not apply to it.
                    if (m.type.isBuiltin())
                        continue;
                    QCOMPARE(m.type.type->unit(), u->name());
                    // record() gives null for arrays and enumerations, which cannot be element
                    // classes, so only record types are checked here.
                    if (const RecordClass *rc = m.type.record())
                        QVERIFY2(!isElementClass(rc), qPrintable(where));
                }
            }
        }
    }

    // A derived record has its bases' members first; its element class has
    // the same members.
    void derivedRecordsCarryTheirBases_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("members");
        // The inherited names come first and the record's own last. Their order is part of the
        // expected text, because the test joins them into one line.
        QTest::newRow("RetornoInsereSMP2") << q("ApisulLog::RetornoInsereSMP2")
            << q("MensagensErro TransacaoOk MensagensAviso MensagensSucesso AnoSMP IdSMP NumeroSMP");
        // An element class declares nothing itself, so all four names reach it through its base.
        QTest::newRow("RetornoInserePontoSMP element") << q("ApisulLog::RetornoInserePontoSMP")
            << q("MensagensErro TransacaoOk MensagensAviso MensagensSucesso");
        QTest::newRow("RetornoCancelaSMP2") << q("ApisulLog::RetornoCancelaSMP2")
            << q("MensagensErro TransacaoOk SMPCancelada");
        QTest::newRow("SMPPontoReprogramacaoModeloIntegracao2")
            << q("ApisulLog::SMPPontoReprogramacaoModeloIntegracao2")
            << q("Apelido ApelidoRota CEP CNPJ Cargas Cidade CodigoIBGECidade Coordenadas Documentos Endereco "
                 "Estado IdPontoGeografico IdSMPPonto IdTipoPontoSMP Identificador JanelaFinal JanelaInicial "
                 "NomeRota Pais PrevisaoChegada Raio Telefone TempoPermanencia StatusPonto");
        QTest::newRow("BaseModeloIntegracao2") << q("ApisulLog::BaseModeloIntegracao2") << QString();
        QTest::newRow("CancelaSMPModeloIntegracao2") << q("ApisulLog::CancelaSMPModeloIntegracao2")
            << q("AnoSMP NumeroSMP");
    }

    void derivedRecordsCarryTheirBases()
    {
        QFETCH(QString, cls);
        QFETCH(QString, members);
        const RecordClass *rc = record(cls);
        QVERIFY(rc);
        QStringList names;
        // allMembers includes the inherited members. ownMembers would give an empty list for the
        // element class rows and only the tail of the others.
        for (const auto &m : rc->allMembers())
            names.append(m.name);
        QCOMPARE(names.join(QLatin1Char(' ')), members);
    }

    // The answers are compared directly and without rows, so the first mismatch ends the test and
    // the later ones are not reached.
    void apisulFlagsFollowTheDataContractRule()
    {
        // SmallInt, Int64 and Byte members are value members (1); marked ones are nillable too.
        QCOMPARE(answer(q("member ApisulLog::SMPModeloIntegracao2.AnoSMP")), q("SmallInt 1"));
        QCOMPARE(answer(q("member ApisulLog::SMPModeloIntegracao2.IdSMP")), q("Int64 1"));
        // 5 is 1 and 4 together: a value member that is also nillable. AnoSMP and IdSMP above have
        // only the 1.
        QCOMPARE(answer(q("member ApisulLog::SMPModeloIntegracao2.IdRota")), q("Integer 5"));
        QCOMPARE(answer(q("member ApisulLog::SMPModeloIntegracao2.Motoristas")), q("ArrayOfMotoristaModeloIntegracao 5"));
        QCOMPARE(answer(q("member ApisulLog::Coordenada2.Latitude")), q("Double 1"));
        QCOMPARE(answer(q("member ApisulLog::VeiculoModeloIntegracao2.IdTipoFaturamento")), q("Byte 5"));
        // A record that holds an array of itself.
        QCOMPARE(answer(q("member ApisulLog::SMPPontoDocumentoSMPModeloIntegracao2.ListDocumentoSMP")),
                 q("ArrayOfSMPPontoDocumentoSMPModeloIntegracao 5"));
        const auto *array = static_cast<const ArrayType *>(
            unit(q("ApisulLog"))->type(q("ArrayOfSMPPontoDocumentoSMPModeloIntegracao")));
        // The pointers are compared, so the array's item has to be the very record that holds the
        // array and not another class with the same XML name.
        QCOMPARE(array->item().record(), record(q("ApisulLog::SMPPontoDocumentoSMPModeloIntegracao2")));
    }

    // Ravex: an unset optional text is left out, a required value is
    // always written, even 0.
    void ravexRequiredValuesAreAlwaysWritten()
    {
        // A new record with nothing set. The first comparison below depends on that state, and the
        // second on the one text set after it.
        Record r(*record(q("WSIntegracaoRavex::Retorno2")));
        const RecordWriter writer(m_rt.rem);
        // Returns the root's direct children as "name=text", in document order. Depth 1 is the
        // root and depth 2 its children. The children must hold plain text, since readElementText
        // raises an error on a nested element.
        auto children = [&](const QString &xml) {
            QXmlStreamReader in(xml);
            QStringList seen;
            int depth = 0;
            while (!in.atEnd()) {
                in.readNext();
                if (in.isStartElement() && ++depth == 2)
                    seen.append(in.name().toString() + QLatin1Char('=') + in.readElementText());
                // After readElementText the reader stands on the child's end tag, so this test
                // sees it in the same pass and brings the depth back to 1 for the next child.
                if (in.isEndElement())
                    --depth;
            }
            return seen;
        };
        QCOMPARE(children(writer.toXml(r)), (QStringList{q("Id=0")}));
        // Setting the text is what counts, not its content: an empty text is written as an empty
        // element, while Mensagem, left unset, still does not appear.
        r.setValue(q("Identificador"), QString());
        QCOMPARE(children(writer.toXml(r)), (QStringList{q("Id=0"), q("Identificador=")}));
    }

    // A data-set result holding an XML document only drops its reference.
    void ravexDatasetReleasesItsDocument()
    {
        auto doc = std::make_shared<XmlDocument>(QByteArrayLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>"));
        {
            // The inner block ends the record's life before the last check, while doc is still
            // held outside.
            Record r(*record(q("WSIntegracaoRavex::ReturnDataset2")));
            r.setXml(q("schema"), doc);
            // One reference is held by the test and one by the record, so the record shares the
            // document and nothing else keeps hold of it.
            QCOMPARE(doc.use_count(), 2);
        }
        // The record's reference is gone and the test's own one remains, so the document outlives
        // the record that held it.
        QCOMPARE(doc.use_count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestContractFacts)
#include "tst_contractfacts.moc"
