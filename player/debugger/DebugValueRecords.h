#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "vm/core/Atom.h"

namespace vexcore {
class MethodInfo;
class Namespace;
class String;
class VmCore;
}  // namespace vexcore

namespace lumio {

class ByteOutputBuffer;

// The debug protocol's forms of script values: the type codes and member flags of a variable record,
// the record writers, and the readers of the ids and member names the client sends. Records are
// little-endian.
namespace debugvalues {

// The type code of a variable record.
enum class TypeCode : uint16_t {
    kNumber = 0,
    kBoolean = 1,
    kString = 2,
    kObject = 3,
    kMovieClip = 4,
    kNull = 5,
    kUndefined = 6,
    kNamespace = 18,
    kClassMarker = 19,
};

// Member flags, combined in a variable record.
inline constexpr uint32_t kPrivateMember = 0x800000;
inline constexpr uint32_t kProtectedMember = 0x1000000;
inline constexpr uint32_t kInternalMember = 0x1800000;
inline constexpr uint32_t kPackagePublicMember = 0x2000000;
inline constexpr uint32_t kStaticMember = 0x200000;
inline constexpr uint32_t kConstantMember = 0x400004;
inline constexpr uint32_t kDynamicMember = 0x20000;
inline constexpr uint32_t kReadOnlyMember = 4;
inline constexpr uint32_t kHasGetter = 0x80000;
inline constexpr uint32_t kHasSetter = 0x100000;
inline constexpr uint32_t kScopeIsClass = 0x4000000;
inline constexpr uint32_t kExceptionText = 0x40000;

// Every object or namespace id written is handed here, so that the debugger keeps it alive until
// the halt ends.
using SentObjectSink = std::function<void(vexcore::Atom)>;

// The type code of a value.
[[nodiscard]] TypeCode typeCodeOf(vexcore::Atom value);
// The access flags of a member in namespace ns (0 for the public namespace without URI).
[[nodiscard]] uint32_t namespaceFlags(const vexcore::Namespace* ns);

// A variable record: parent id, name, type code, flags and the value in its type's form.
void writeVariable(vexcore::VmCore& core, ByteOutputBuffer& out, uint64_t parentId, const vexcore::String* name,
                   vexcore::Atom value, uint32_t flags, const SentObjectSink& sent);
// A class boundary in a member list.
void writeClassMarker(ByteOutputBuffer& out, uint64_t parentId, const vexcore::String* className);
// A method member: its id and display name.
void writeMethod(ByteOutputBuffer& out, uint64_t parentId, const vexcore::String* name, uint32_t flags,
                 vexcore::MethodInfo* method);
// An accessor member (its value is not read): the binding word and the name again.
void writeAccessor(ByteOutputBuffer& out, uint64_t parentId, const vexcore::String* name, uint32_t flags,
                   bool hasGetter, bool hasSetter, uint64_t binding);

// The text of an id: undefined (kUndefinedAtom) when longer than 64 characters, empty after its
// "0x" prefix, holding a character that is no hexadecimal digit, or naming a value whose three tag
// bits are zero.
[[nodiscard]] vexcore::Atom parseId(std::string_view text, int32_t base = 10);
// A member name as the client writes it: "local", "uri::local", or "uri@hexAtom::local" naming the
// namespace by its value. The namespace is null for the current public namespace.
struct MemberName {
    vexcore::String* local = nullptr;
    vexcore::Namespace* ns = nullptr;
};
[[nodiscard]] MemberName parseMemberName(vexcore::VmCore& core, std::string_view text);
// The qualified text of a member in ns: the local name alone for the public namespace without URI,
// else the URI, "@", the namespace value in hexadecimal, "::" and the local name.
[[nodiscard]] vexcore::String* qualifiedMemberName(vexcore::VmCore& core, const vexcore::Namespace* ns,
                                                   vexcore::String* local);
// Whether an id the client sent names a live collected value of the tag: above 7, the tag's, and
// the start of an allocated object of the core's collector.
[[nodiscard]] bool isLiveId(vexcore::VmCore& core, vexcore::Atom id, vexcore::Atom tag);

}  // namespace debugvalues
}  // namespace lumio
