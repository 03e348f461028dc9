/*
 * Checks how a Multiname, a name paired with one namespace or a set of them, is matched against a
 * declared name and written as text. The fixture's helpers intern names and build namespaces and
 * sets on the test core, so results can be compared by pointer or by exact text. Matching comes
 * first, then the wildcard and attribute cases, the text forms, and last the accessors that hide
 * whether a name holds one namespace or a set.
 */
#include "vm/core/Multiname.h"

#include <gtest/gtest.h>

#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/TextBuilder.h"

namespace vexcore {
namespace {

// Adds short builders to the core fixture. Its names are interned, so two calls with equal text
// give equal names to the code under test.
class MultinameTest : public testing::CoreTest {
protected:
    // Interning returns the namespace already stored for the same URI and kind, so repeated calls
    // give one pointer. NamespaceAccessors relies on this when it compares with a fresh
    // package("c").
    Namespace* package(const char* uri) {
        return core().internNamespace(core().newNamespaceFromString(latin1(uri), Namespace::kPublic));
    }
    // The set is created at its final size, and each slot is then filled in argument order.
    // FormattingModes depends on that order: public before P prints as "{public,P}".
    NamespaceSet* setOf(std::initializer_list<Namespace*> members) {
        NamespaceSet* set = NamespaceSet::create(&gc(), static_cast<int32_t>(members.size()));
        int32_t i = 0;
        for (Namespace* ns : members) set->setAt(i++, ns);
        return set;
    }
    // Copies the text into a std::string because the builder is local and ends with this call.
    std::string formatted(const Multiname& name, Multiname::Format mode = Multiname::Format::kFull) {
        TextBuilder out(&core());
        name.format(out, mode);
        return std::string(out.text());
    }
    String* name(const char* text) { return core().internStringLatin1(text); }
};

TEST_F(MultinameTest, SetMembersMatchByUriAndKind) {
    Namespace* publicNs = core().publicNamespace();
    Namespace* packageP = package("P");
    Namespace* packageQ = package("Q");
    const Multiname lookup(setOf({publicNs, packageP}), name("x"));

    const Multiname declaredPublic(publicNs, name("x"));
    const Multiname declaredInQ(packageQ, name("x"));
    const Multiname otherName(publicNs, name("y"));
    EXPECT_TRUE(lookup.matches(&declaredPublic));
    // The name x agrees here, but Q is not a member of the set, so the namespace alone refuses the
    // match. The next check is the reverse: the namespace is a member and the name differs.
    EXPECT_FALSE(lookup.matches(&declaredInQ));
    EXPECT_FALSE(lookup.matches(&otherName));

    // Private namespaces of the same URI text match: URI and kind decide, not identity.
    Namespace* privateA = new (&gc()) Namespace(kNoAtom, name("secret"), Namespace::kPrivate, 0);
    Namespace* privateB = new (&gc()) Namespace(kNoAtom, name("secret"), Namespace::kPrivate, 0);
    const Multiname inA(privateA, name("x"));
    const Multiname inB(privateB, name("x"));
    EXPECT_TRUE(inA.matches(&inB));

    // Versions are not compared.
    Namespace* publicNew = core().publicNamespaceForVersion(60);
    const Multiname declaredNew(publicNew, name("x"));
    // The set holds the ordinary public namespace, not the one for version 60, yet the match
    // succeeds. NameTable lookups differ, as they do take versions into account.
    EXPECT_TRUE(lookup.matches(&declaredNew));
}

TEST_F(MultinameTest, WildcardsAndAttributes) {
    Multiname anything;
    // With neither name nor namespace given, even a null declared name matches. Once the name x is
    // fixed, as below, null is refused.
    EXPECT_TRUE(anything.matches(nullptr));
    // The cast gives the null a type and so picks the single-namespace constructor, since a
    // Multiname can also be built from a NamespaceSet. A null namespace means any namespace.
    Multiname anyNamespace(static_cast<Namespace*>(nullptr), name("x"), false);
    const Multiname declared(core().publicNamespace(), name("x"));
    EXPECT_TRUE(anyNamespace.matches(&declared));
    EXPECT_FALSE(anyNamespace.matches(nullptr));

    Multiname attribute(core().publicNamespace(), name("x"));
    attribute.setAttribute(true);
    // The attribute flag must agree on both sides. Both directions are checked because either side
    // may be the one that carries the flag.
    EXPECT_FALSE(attribute.matches(&declared));
    EXPECT_FALSE(declared.matches(&attribute));

    // An empty set matches nothing that has a namespace.
    const Multiname emptySet(core().emptyNamespaceSet(), name("x"));
    EXPECT_FALSE(emptySet.matches(&declared));
}

TEST_F(MultinameTest, FormattingModes) {
    const Multiname inSet(setOf({core().publicNamespace(), package("P")}), name("x"));
    EXPECT_EQ(formatted(inSet), "{public,P}::x");
    EXPECT_EQ(formatted(inSet, Multiname::Format::kNameOnly), "x");
    EXPECT_EQ(formatted(inSet, Multiname::Format::kNamespacesOnly), "public,P");
    Multiname attribute = inSet;
    attribute.setAttribute(true);
    // With a set the at sign goes before the braces. With a single named namespace it goes after
    // the colons, as in "ns::@id" below.
    EXPECT_EQ(formatted(attribute), "@{public,P}::x");

    const Multiname emptySet(core().emptyNamespaceSet(), name("x"));
    EXPECT_EQ(formatted(emptySet), "{}::x");

    Multiname runtimeName(core().publicNamespace(), nullptr);
    runtimeName.setFlags(Multiname::kQualified | Multiname::kRuntimeName);
    // A name known only at run time prints as empty brackets. The public namespace adds no prefix,
    // so nothing stands before them.
    EXPECT_EQ(formatted(runtimeName), "[]");
    Multiname runtimeNamespace(static_cast<Namespace*>(nullptr), name("y"), false);
    runtimeNamespace.setFlags(Multiname::kRuntimeNamespace | Multiname::kAttribute);
    EXPECT_EQ(formatted(runtimeNamespace), "@[]::y");

    EXPECT_EQ(formatted(Multiname()), "*::*");
    EXPECT_EQ(formatted(Multiname(package("lumio.text"), name("Font"))), "lumio.text::Font");
    // A lone public namespace is left out of the text, while inside a set it is spelled "public".
    EXPECT_EQ(formatted(Multiname(core().publicNamespace(), name("trace"))), "trace");
    Multiname qualifiedAttribute(package("ns"), name("id"));
    qualifiedAttribute.setAttribute(true);
    EXPECT_EQ(formatted(qualifiedAttribute), "ns::@id");
}

TEST_F(MultinameTest, QualifiedWriting) {
    TextBuilder out(&core());
    // The first flag asks for an at sign, which here goes before the namespace. The public
    // namespace below gets neither prefix nor at sign, although the same flag is set.
    Multiname::writeQualified(out, package("pkg"), name("A"), true, false);
    out.writeChar(' ');
    Multiname::writeQualified(out, core().publicNamespace(), name("B"), true, false);
    out.writeChar(' ');
    Namespace* protectedNs = core().newNamespaceFromString(latin1("prot"), Namespace::kProtected);
    // The second flag drops the namespace, leaving just C. The call for D clears it and so prints
    // "prot::D".
    Multiname::writeQualified(out, protectedNs, name("C"), false, true);
    out.writeChar(' ');
    Multiname::writeQualified(out, protectedNs, name("D"), false, false);
    EXPECT_EQ(out.text(), "@pkg::A B C prot::D");
}

TEST_F(MultinameTest, NamespaceAccessors) {
    NamespaceSet* set = setOf({package("a"), package("b")});
    Multiname inSet(set, name("x"));
    EXPECT_EQ(inSet.namespaceCount(), 2);
    EXPECT_EQ(inSet.getNamespace(1), set->at(1));
    // A name that holds this set has no single namespace to give, so the answer is null and
    // callers must go through getNamespace with an index.
    EXPECT_EQ(inSet.singleNamespace(), nullptr);
    // Replaces the set held by the name with one namespace, so the count falls from 2 to 1. The
    // set object is not changed: it still contains b at the end of the test.
    inSet.setNamespace(package("c"));
    EXPECT_FALSE(inSet.hasNamespaceSet());
    EXPECT_EQ(inSet.namespaceCount(), 1);
    EXPECT_EQ(inSet.getNamespace(0), package("c"));
    EXPECT_EQ(NamespaceSet::single(&gc(), core().publicNamespace())->containsPublic(), true);
    EXPECT_EQ(NamespaceSet::single(&gc(), package("c"))->containsPublic(), false);
    EXPECT_TRUE(set->contains(package("b")));
    EXPECT_FALSE(set->contains(package("c")));
}

}  // namespace
}  // namespace vexcore
