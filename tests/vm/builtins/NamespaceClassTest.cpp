/*
 * Builds namespaces from script values in the two ways the class offers, from one value or from a
 * prefix and a URI, and checks what is stored. The one-value form looks at the kind of value: a
 * namespace is copied with its prefix, a QName gives its URI, and anything else tried here is
 * turned into text. The form with a prefix can refuse the pair by returning null.
 */
#include "vm/builtins/NamespaceClass.h"

#include <gtest/gtest.h>

#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/Namespace.h"

namespace vexcore::testing {
namespace {

using NamespaceClassTest = CoreTest;

TEST_F(NamespaceClassTest, OneValueGivesItsStringFormAsUri) {
    Namespace* ns = NamespaceClass::newNamespace(core(), str("http://a"));
    EXPECT_EQ(text(ns->uri()), "http://a");
    // An undefined prefix records that none was given. It is distinct from the empty prefix that
    // the empty URI gets below.
    EXPECT_TRUE(isUndefinedAtom(ns->prefix()));
    EXPECT_EQ(ns->kind(), Namespace::kPublic);
    EXPECT_TRUE(ns->uri()->isInterned());

    Namespace* empty = NamespaceClass::newNamespace(core(), str(""));
    EXPECT_TRUE(empty->uri()->isEmpty());
    EXPECT_EQ(empty->prefix(), stringAtom(core().emptyString()));

    EXPECT_EQ(text(NamespaceClass::newNamespace(core(), kUndefinedAtom)->uri()), "undefined");
    EXPECT_EQ(text(NamespaceClass::newNamespace(core(), integerAtom(12))->uri()), "12");
}

TEST_F(NamespaceClassTest, ANamespaceIsCopiedAndAQNameGivesItsUri) {
    Namespace* original = NamespaceClass::newNamespaceWithPrefix(core(), str("p"), str("http://p"));
    Namespace* copy = NamespaceClass::newNamespace(core(), original->toAtom());
    // The copy is a new object that counts as equal. The prefix is compared separately, so the
    // test does not depend on whether equals looks at it.
    EXPECT_NE(copy, original);
    EXPECT_TRUE(Namespace::equals(copy, original));
    EXPECT_EQ(copy->prefix(), original->prefix());

    FakeObject qname;
    // The fake object is recognised by its type tag, and its uri is then used in place of its text
    // form.
    qname.type = BuiltinType::kQName;
    qname.uri = str("http://q");
    Namespace* fromQName = NamespaceClass::newNamespace(core(), atomOf(qname));
    EXPECT_EQ(text(fromQName->uri()), "http://q");
    EXPECT_TRUE(isUndefinedAtom(fromQName->prefix()));
}

TEST_F(NamespaceClassTest, PrefixRules) {
    // No namespace takes only an empty or undefined prefix.
    EXPECT_EQ(NamespaceClass::newNamespaceWithPrefix(core(), str("p"), str("")), nullptr);
    Namespace* none = NamespaceClass::newNamespaceWithPrefix(core(), str(""), str(""));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->uri()->isEmpty());
    // The pointer is enough here: an undefined prefix must not be refused as "p" was.
    EXPECT_NE(NamespaceClass::newNamespaceWithPrefix(core(), kUndefinedAtom, str("")), nullptr);

    Namespace* named = NamespaceClass::newNamespaceWithPrefix(core(), str("p"), str("http://p"));
    EXPECT_EQ(text(atomString(named->prefix())), "p");
    EXPECT_TRUE(atomString(named->prefix())->isInterned());
    // A prefix that is no XML name is dropped.
    Namespace* dropped = NamespaceClass::newNamespaceWithPrefix(core(), str("1bad"), str("http://p"));
    // An XML name cannot begin with a digit. A bad prefix costs just the prefix: the namespace is
    // still made and no null is returned.
    EXPECT_TRUE(isUndefinedAtom(dropped->prefix()));
    Namespace* undefinedPrefix = NamespaceClass::newNamespaceWithPrefix(core(), kUndefinedAtom, str("http://p"));
    EXPECT_TRUE(isUndefinedAtom(undefinedPrefix->prefix()));
}

}  // namespace
}  // namespace vexcore::testing
