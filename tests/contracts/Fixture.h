#pragma once

#include "contracts/services/ContractUnit.h"

#include <QByteArray>

// Namespace roots with fixed values, so that these tests do not follow a
// change of the module's own table.
inline contracts::NamespaceRoots testRoots()
{
    contracts::NamespaceRoots roots;
    roots.set(QStringLiteral("svc"), QStringLiteral("http://tempuri.org/"));
    roots.set(QStringLiteral("dc"), QStringLiteral("http://schemas.datacontract.org/2004/07/"));
    roots.set(QStringLiteral("ms-arrays"), QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays"));
    roots.set(QStringLiteral("ms-message"), QStringLiteral("http://schemas.microsoft.com/Message"));
    roots.set(QStringLiteral("partner.ravex"), QStringLiteral("http://www.ravex.com.br"));
    roots.set(QStringLiteral("partner.safetrace"), QStringLiteral("http://www.safetrace.com.br"));
    roots.set(QStringLiteral("partner.pamcard"), QStringLiteral("http://webservice.pamcard.com.br"));
    return roots;
}

// A small data-contract unit with every kind of member: type and element
// pairs, a derived record, optional, nillable and required members, arrays
// of records and of integers, an enumeration, a byte stream.
inline QByteArray fixtureUnit()
{
    return QByteArrayLiteral(R"(
unit Fixture order=50 pairs=on memberflags=datacontract
ns svc {svc}
ns dud {dc}DUD.WebService
ns car {dc}Cargo
ns arr {ms-arrays}
ns msg {ms-message}
ns en  {dc}Enums

port IFixture guid={11111111-2222-3333-4444-555555555555} ns=svc encoding="utf-8" action="{svc}IFixture/%operationName%" style=document details=datacontract
  op Fechar(protocolo: Integer) -> RetornoOfboolean2
  op Buscar(flag: Boolean {info="" flags=4}, nome: string, quando: TXSDateTime, situacao: Situacao, ids: ArrayOfint, carga: Carga2, fluxo: StreamBody, peso: TXSDecimal, pedidos: ArrayOfPedido) -> RetornoOfboolean2
  op Datar(quando: TXSDateTime {noreg}, nome: string) -> RetornoOfboolean2

record RetornoOfboolean2 ns=dud xml=RetornoOfboolean
  CodigoMensagem: Integer
  DataRetorno: string
  Mensagem: string
  Objeto: Boolean
  Status: Boolean
record Carga2 ns=car
  Codigo: string (4)
  Numero: Integer (req)
  Peso: TXSDecimal
  Data: TXSDateTime
  Situacao: Situacao
  Pedidos: ArrayOfPedido
  Itens: ArrayOfint
  Nota: Nota2
  Observacao: string
record CargaEspecial2 ns=car base=Carga2
  Extra: TXSDecimal
  Lista: ArrayOfPedido item=-
record Pedido2 ns=car
  Numero: Integer
record Nota2 ns=car xml=NotaFiscal element=NotaFiscalElemento
  Numero: Integer
  Esquema: IXMLDocument (128)
  Sequencia: Integer (0)
  Qualquer: Variant
  Pequeno: SmallInt
  Bytes: StreamBody
array ArrayOfPedido ns=car of Pedido2
array ArrayOfint ns=arr of Integer
array StreamBody ns=msg of Byte
enum Situacao ns=en = Aberta Fechada Cancelada
)");
}
