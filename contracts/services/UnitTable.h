#pragma once

// A contract unit as constant tables, written at build time from its file
// (korvo-wscgen) so that loading only builds the descriptors and registers.
// Every text is a stretch of the unit's string pool; the descriptors refer
// to it without copying.

#include <cstdint>
#include <span>

namespace contracts {

struct TableText
{
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// A type reference: a type's index in the unit (>= 0), a built-in as the
// negated value of korvo::soap::Builtin, or kNoType.
using TableTypeRef = std::int32_t;
constexpr TableTypeRef kNoType = INT32_MIN;
// A member's flags: kNoFlags is "no flags word".
constexpr std::int32_t kNoFlags = -1;

struct TableMember
{
    TableText name;
    TableTypeRef type;
    std::int32_t flags;
};

struct TableType
{
    std::uint8_t kind;          // korvo::soap::TypeKind
    TableText className;
    TableTypeRef base;          // records: their base, or kNoType
    TableTypeRef item;          // arrays: their item
    std::uint32_t first;        // records: first member; enumerations: first value
    std::uint32_t count;
};

struct TableParam
{
    TableText name;
    TableTypeRef type;
    std::uint8_t direction;     // korvo::soap::Direction
};

struct TableOp
{
    TableText name;
    std::uint32_t firstParam;
    std::uint32_t paramCount;
    TableTypeRef result;        // kNoType: a procedure
};

struct TablePort
{
    TableText name;
    std::uint32_t guid1;
    std::uint16_t guid2, guid3;
    std::uint8_t guid4[8];
    std::uint32_t firstOp;
    std::uint32_t opCount;
};

struct TableStep
{
    std::uint8_t kind;          // korvo::soap::Call::Kind
    std::int32_t port;          // index, or -1
    TableTypeRef type;          // index, or kNoType
    TableText a, b, c;
    std::int32_t flags;
};

struct UnitTable
{
    TableText name;
    TableText file;
    int order;
    const char16_t *pool;
    std::span<const TableType> types;
    std::span<const TableMember> members;
    std::span<const TableText> values;
    std::span<const TablePort> ports;
    std::span<const TableOp> ops;
    std::span<const TableParam> params;
    std::span<const TableStep> steps;
};

// The tables of every contract file of the build, in unit order (written by
// korvo-wscgen into the build tree).
std::span<const UnitTable> builtUnitTables();

} // namespace contracts
