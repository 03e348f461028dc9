#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"

namespace vexcore {

class Namespace;
class TextWriter;

// The candidate namespaces of a multiname: a collected array {count word, members}. The count word
// is count << 1 with bit 0 set when a member is the public namespace. The block is scanned
// conservatively, which keeps its members alive: the members hold no counted reference.
class NamespaceSet {
public:
    // A set of count members, all null until set with setAt.
    [[nodiscard]] static NamespaceSet* create(pelgc::GC* gc, int32_t count);
    // A one-member set.
    [[nodiscard]] static NamespaceSet* single(pelgc::GC* gc, Namespace* ns);

    [[nodiscard]] int32_t count() const { return static_cast<int32_t>(countWord_ >> 1); }
    [[nodiscard]] bool containsPublic() const { return (countWord_ & 1) != 0; }
    // Member i; the caller stays below count().
    [[nodiscard]] Namespace* at(int32_t i) const { return members()[i]; }
    // Fills member i and keeps the contains-public bit up to date.
    void setAt(int32_t i, Namespace* ns);
    [[nodiscard]] bool contains(const Namespace* ns) const;

    // "{" then the members separated by ",", each "public" or its URI, then "}"; null writes "null".
    static TextWriter& writeTo(TextWriter& writer, const NamespaceSet* set);

    NamespaceSet(const NamespaceSet&) = delete;
    NamespaceSet& operator=(const NamespaceSet&) = delete;

private:
    using Member = pelgc::GCMember<Namespace, pelgc::MemberCounting::kNever>;

    explicit NamespaceSet(int32_t count);

    [[nodiscard]] const Member* members() const { return reinterpret_cast<const Member*>(this + 1); }
    [[nodiscard]] Member* members() { return reinterpret_cast<Member*>(this + 1); }

    uint64_t countWord_;
    // Followed by count() members.
};

}  // namespace vexcore
