/*
 * Covers namespaces and the tables a core keeps for them: what counts as public, how interning
 * picks one object for equal namespaces, and how API versions select a namespace. A version index
 * is turned into a version number by ApiVersions, and the core hands out one public namespace
 * object for each number. The later tests build on that mapping through versioned URIs and through
 * marker characters at the end of a URI. The quiet fixture serves the tests that hold objects
 * where the collector cannot see them or that destroy the core early.
 */
#include "vm/core/Namespace.h"

#include <gtest/gtest.h>

#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/NamespaceSet.h"
#include "vm/core/TextBuilder.h"

namespace vexcore {
namespace {

using testing::CoreTest;
using testing::QuietCoreTest;

TEST_F(CoreTest, PublicMeansPublicKindWithTheEmptyUri) {
    Namespace* publicNs = core().publicNamespace();
    EXPECT_TRUE(publicNs->isPublic());
    EXPECT_EQ(publicNs->kind(), Namespace::kPublic);
    EXPECT_EQ(publicNs->uri(), core().emptyString());
    Namespace* package = core().newNamespaceFromString(latin1("lumio.display"), Namespace::kPublic);
    EXPECT_FALSE(package->isPublic());
    Namespace* internalEmpty = core().newNamespaceFromString(latin1(""), Namespace::kPackageInternal);
    // Both conditions are needed: lumio.display has the public kind but a URI, and this one has
    // the empty URI but another kind.
    EXPECT_FALSE(internalEmpty->isPublic());
    // The default version depends on the kind: a public namespace gets the highest version, a
    // package-internal one gets 0.
    EXPECT_EQ(package->apiVersion(), ApiVersions::kHighestVersion);
    EXPECT_EQ(internalEmpty->apiVersion(), 0);
    // A URI made from text is interned, so two namespaces of one URI and kind share a URI word.
    EXPECT_EQ(package->uriWord(), core().newNamespaceFromString(latin1("lumio.display"), Namespace::kPublic)->uriWord());
    // The URI word carries the kind as well as the URI, so comparing one word tells these two
    // apart.
    EXPECT_NE(package->uriWord(), core().newNamespaceFromString(latin1("lumio.display"), Namespace::kProtected)->uriWord());
}

TEST_F(CoreTest, PrefixesAndInterning) {
    // The empty URI gets the empty prefix, other URIs an undefined one; both are interned.
    Namespace* a = core().newNamespaceFromString(latin1("http://x"), Namespace::kPublic);
    EXPECT_EQ(a->prefix(), kUndefinedAtom);
    EXPECT_FALSE(a->hasPrefix());
    Namespace* b = core().newNamespaceFromString(latin1("http://x"), Namespace::kPublic);
    EXPECT_EQ(core().internNamespace(a), a);
    // The namespace a was interned first and so represents the pair. Any equal namespace that
    // comes later is answered with a, and the caller must go on with the returned pointer instead
    // of its own.
    EXPECT_EQ(core().internNamespace(b), a);

    Namespace* prefixed = new (&gc()) Namespace(stringAtom(core().internStringLatin1("p")),
                                                core().internStringLatin1("http://y"), Namespace::kPublic, 3);
    EXPECT_TRUE(prefixed->hasPrefix());
    // No equal namespace is in the table, so this object itself goes in. Its URI differs from the
    // earlier ones.
    EXPECT_EQ(core().internNamespace(prefixed), prefixed);

    // Private namespaces (no prefix) are never interned and equal only themselves.
    Namespace* privateA = new (&gc()) Namespace(kNoAtom, core().internStringLatin1("http://x"), Namespace::kPrivate, 0);
    Namespace* privateB = new (&gc()) Namespace(kNoAtom, core().internStringLatin1("http://x"), Namespace::kPrivate, 0);
    // Taken before the private namespaces are offered. An unchanged count afterwards shows that
    // they were handed back without being stored.
    const int32_t count = core().namespaceTableCount();
    EXPECT_EQ(core().internNamespace(privateA), privateA);
    EXPECT_EQ(core().internNamespace(privateB), privateB);
    EXPECT_EQ(core().namespaceTableCount(), count);
    // Equality here is by identity for private namespaces, while Multiname matching accepts two
    // private namespaces with the same URI.
    EXPECT_FALSE(Namespace::equals(privateA, privateB));
    EXPECT_TRUE(Namespace::equals(privateA, privateA));
}

// Quiet: the namespaces it counts are kept only by a vector the collector does not see.
TEST_F(QuietCoreTest, NamespaceTableGrowsAtEightyPercent) {
    const int32_t capacity = core().namespaceTableCapacity();
    std::vector<Namespace*> made;
    auto internNext = [&] {
        // The number of namespaces made so far keeps each URI unique. It is read before the push,
        // so the element at position i has the URI ending in i, which the last loop counts on.
        const std::string uri = "urn:" + std::to_string(made.size());
        made.push_back(core().internNamespace(core().newNamespaceFromString(latin1(uri), Namespace::kPublic)));
    };
    // 820 entries: 820 * 5 >= 1024 * 4, so the next insertion grows first.
    while (core().namespaceTableCount() < 820) internNext();
    // The 820th entry still fitted: with 819 present, 819 * 5 = 4095 is just below 4096. The loop
    // goes by the table's count, not the vector's size, so entries the core made itself are
    // included.
    EXPECT_EQ(core().namespaceTableCapacity(), capacity);
    internNext();
    EXPECT_EQ(core().namespaceTableCapacity(), capacity * 2);
    for (std::size_t i = 0; i < made.size(); ++i) {
        const std::string uri = "urn:" + std::to_string(i);
        // Each lookup passes a new object and must get back the old one, which shows that growth
        // kept every entry reachable.
        EXPECT_EQ(core().internNamespace(core().newNamespaceFromString(latin1(uri), Namespace::kPublic)), made[i]);
    }
}

// Needs no core, because versionNumber works from a series and an index alone.
TEST(ApiVersionTable, BothSeries) {
    // An index with no version of its own in this series takes the next one up: index 2 gives 3
    // and index 5 gives 6.
    const int32_t playerHead[] = {0, 1, 3, 3, 4, 6, 6, 8, 8, 9, 11, 11, 13, 13};
    // In the other series an index without its own version jumps straight to 78. Index 3 gives 78,
    // while 2 and 5 give themselves.
    const int32_t series1Head[] = {0, 78, 2, 78, 78, 5, 78, 7, 78, 78, 10, 78, 12, 78};
    for (int32_t i = 0; i < 14; ++i) {
        EXPECT_EQ(ApiVersions::versionNumber(0, i), playerHead[i]) << i;
        EXPECT_EQ(ApiVersions::versionNumber(1, i), series1Head[i]) << i;
    }
    // The end of the first series follows the same rounding up: 76 becomes 77, and 77 stays. At 78
    // both series meet.
    EXPECT_EQ(ApiVersions::versionNumber(0, 76), 77);
    EXPECT_EQ(ApiVersions::versionNumber(0, 77), 77);
    EXPECT_EQ(ApiVersions::versionNumber(0, 78), 78);
    EXPECT_EQ(ApiVersions::versionNumber(1, 77), 78);
    EXPECT_EQ(ApiVersions::versionNumber(1, 78), 78);
}

TEST_F(CoreTest, PublicNamespacesByVersionShareObjectsOfOneVersionNumber) {
    NamespaceSet* set = core().publicNamespaceSet();
    // Stops the test at once if the size is wrong, since the checks below read fixed positions.
    // Positions are version indexes, not version numbers.
    ASSERT_EQ(set->count(), ApiVersions::kIndexCount);
    EXPECT_TRUE(set->containsPublic());
    EXPECT_EQ(set->at(0), core().publicNamespace());
    EXPECT_EQ(set->at(2), set->at(3));  // both version 3 in the player's series
    EXPECT_NE(set->at(3), set->at(4));
    // Index 10 has no version of its own in the player's series, so its namespace carries 11.
    EXPECT_EQ(set->at(10)->apiVersion(), 11);
    EXPECT_EQ(core().publicNamespaceForVersion(78)->apiVersion(), 78);
    EXPECT_EQ(core().emptyNamespaceSet()->count(), 0);
}

// The set holds its namespaces without counts, and a core that goes lets its namespaces be freed: the
// set, which the collector may still find and mark through a stale word, is emptied first, so that it
// never points at a freed namespace whose memory a later core reuses.
TEST_F(QuietCoreTest, AGoneCoresPublicSetPointsAtNoFreedNamespace) {
    // Fetched before the core is destroyed, because core() can no longer be asked afterwards. The
    // loop then reads the set itself.
    NamespaceSet* set = core().publicNamespaceSet();
    core_.reset();
    for (int32_t i = 0; i < set->count(); ++i) EXPECT_EQ(set->at(i), nullptr) << i;
}

TEST_F(CoreTest, NamespacesForApiVersionOnlyForVersionedPublicUris) {
    // The list carries no count, so the null at its end is what stops the reading.
    const char* const uris[] = {"lumio.display", nullptr};
    core().addVersionedURIs(uris);
    EXPECT_TRUE(core().isVersionedURI(core().internStringLatin1("lumio.display")));
    // The empty URI counts as versioned without having been in the list.
    EXPECT_TRUE(core().isVersionedURI(core().emptyString()));
    EXPECT_FALSE(core().isVersionedURI(core().internStringLatin1("game")));

    Namespace* versioned = core().newNamespaceFromString(latin1("lumio.display"), Namespace::kPublic);
    Namespace* atTen = core().namespaceForApiVersion(versioned, 10);
    // The argument is an index, and index 10 stands for version 11. Index 11 gives the same
    // number, so the second request must return the very same object.
    EXPECT_EQ(atTen->apiVersion(), 11);
    EXPECT_EQ(atTen->uri(), versioned->uri());
    EXPECT_EQ(core().namespaceForApiVersion(versioned, 11), atTen);

    Namespace* plain = core().newNamespaceFromString(latin1("game"), Namespace::kPublic);
    // A URI that is not versioned gives back the namespace passed in, and so does a kind other
    // than public, even with a versioned URI.
    EXPECT_EQ(core().namespaceForApiVersion(plain, 10), plain);
    Namespace* protectedNs = core().newNamespaceFromString(latin1("lumio.display"), Namespace::kProtected);
    EXPECT_EQ(core().namespaceForApiVersion(protectedNs, 10), protectedNs);
    // The public namespace is answered from the core's set for all versions, so no separate object
    // arises for the empty URI.
    EXPECT_EQ(core().namespaceForApiVersion(core().publicNamespace(), 5), core().publicNamespaceForVersion(5));
}

TEST_F(CoreTest, VersionMarkersEndingAUri) {
    // Starts at 0 so that the first check proves that -1 was written for a URI without a marker.
    int32_t index = 0;
    String* plain = core().internStringLatin1("lumio.events");
    EXPECT_EQ(core().stripVersionMarker(plain, index), plain);
    EXPECT_EQ(index, -1);
    // The result is the same pointer as plain, so the shortened text is interned and not merely
    // equal.
    EXPECT_EQ(core().stripVersionMarker(wide(u"lumio.events\uE294"), index), plain);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(core().stripVersionMarker(wide(u"lumio.events\uE2E2"), index), plain);
    // The index is the marker's distance from U+E294: E2E2 minus E294 is 4E in hexadecimal, which
    // is 78.
    EXPECT_EQ(index, 78);
    String* ordinary = wide(u"lumio.events\uE2E3");
    // One character further would be index 79, past the last one, so the character is taken as
    // ordinary text and the string comes back untouched.
    EXPECT_EQ(core().stripVersionMarker(ordinary, index), ordinary);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(core().stripVersionMarker(core().emptyString(), index), core().emptyString());
}

TEST_F(CoreTest, NamespaceEnumerationVisitsUriThenPrefix) {
    Namespace* ns = new (&gc()) Namespace(str("p"), core().internStringLatin1("http://e"), Namespace::kPublic, 0);
    std::vector<std::string> names;
    std::vector<Atom> values;
    // Index 0 starts and ends the walk, so the two properties sit at 1 and 2.
    for (int32_t index = Namespace::nextNameIndex(0); index != 0; index = Namespace::nextNameIndex(index)) {
        names.push_back(text(atomString(Namespace::nameAt(&core(), index))));
        values.push_back(ns->valueAt(index));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"uri", "prefix"}));
    EXPECT_EQ(text(atomString(values[0])), "http://e");
    EXPECT_EQ(values[1], ns->prefix());
    // Past the last property the name is the null string atom, while the value at index 0 is
    // undefined, so neither call needs a range check before it.
    EXPECT_EQ(Namespace::nameAt(&core(), 3), kNullStringAtom);
    EXPECT_EQ(ns->valueAt(0), kUndefinedAtom);
}

TEST_F(CoreTest, NamespaceSizeAndText) {
    Namespace* ns = core().newNamespaceFromString(latin1("http://size"), Namespace::kPublic);
    // The URI's bytes are counted with the namespace. This namespace has no prefix string that
    // could add to the sum.
    EXPECT_EQ(ns->bytesUsed(), Namespace::kOwnSize + ns->uri()->bytesUsed());
    EXPECT_EQ(ns->toAtom(), namespaceAtom(ns));
    TextBuilder out(&core());
    // The write calls can be chained, and a null namespace is written as the word "null".
    out.writeNamespace(ns).writeChar(' ').writeNamespace(nullptr);
    EXPECT_EQ(out.text(), "http://size null");
}

}  // namespace
}  // namespace vexcore
