// Every constant kind of the block format's table goes through the compiler's block writer and the
// VM's parser, and the VM reads it as the writer meant it: namespaces of the right kind, default
// values of the right value, multinames with exactly the run-time parts and attribute form the
// compiler counts on when it accounts for the operand stack.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/Multiname.h"
#include "vm/core/Namespace.h"
#include "vm/core/ResolvedSignature.h"
#include "vm/core/String.h"
#include "vm/format/BlockFormat.h"

namespace vexcore::testing {
namespace {

// One row of the constant kind table. The role decides which of the three tests takes the row, and
// the identifier only labels failures.
struct KindRow {
    ConstantKind kind;
    const char* identifier;
    ConstantRole role;
};

// Every row of the table, so that a kind added there needs an expectation here.
constexpr KindRow kRows[] = {
#define LUMIO_CONSTANT_KIND(code, identifier, name, role, attribute, runtimeNamespace, runtimeName) \
    {ConstantKind::identifier, #identifier, ConstantRole::role},
#include "vm/format/BlockFormat.def"
};

// The VM's namespace kind for each namespace entry kind.
const std::map<ConstantKind, Namespace::Kind> kNamespaceKinds = {
    {ConstantKind::PrivateNamespace, Namespace::kPrivate},
    {ConstantKind::Namespace, Namespace::kPublic},
    {ConstantKind::PackageNamespace, Namespace::kPublic},
    {ConstantKind::PackageInternalNamespace, Namespace::kPackageInternal},
    {ConstantKind::ProtectedNamespace, Namespace::kProtected},
    {ConstantKind::ExplicitNamespace, Namespace::kExplicit},
    {ConstantKind::StaticProtectedNamespace, Namespace::kStaticProtected},
};

// Adds one path shared by the namespace and value tests: write a default value into a block, load
// the block and read the value back from the resolved signature.
class BlockFormatRoundTripTest : public BlockTest {
protected:
    // The default value the VM reads for a method's only parameter whose default is value.
    Atom defaultThroughBlock(BlockModel& model, lb::ConstantValue value) {
        // The single parameter gets the value as its default. The method, its body and a script
        // are appended to the model, so each call needs a fresh one.
        const uint32_t f = model.method({0}, 0, "", 0, {value});
        model.body(f);
        model.addScript();
        PoolObject* pool = load(model.bytes());
        EXPECT_NE(pool, nullptr) << lastMessage();
        // The failure is already recorded; returning undefined lets the caller's own check fail
        // too instead of following a null pool.
        if (pool == nullptr) return kUndefinedAtom;
        MethodInfo* method = pool->getMethod(f);
        (void)method->resolveSignature(reporter_.get());
        // Defaults are read from the resolved signature, hence the call before this one. The first
        // declared parameter has index 1, not 0.
        return method->getSignature()->defaultValue(1);
    }
};

TEST_F(BlockFormatRoundTripTest, NamespaceKindsReadAsTheirNamespaceKind) {
    for (const KindRow& row : kRows) {
        if (row.role != ConstantRole::Namespace) continue;
        SCOPED_TRACE(row.identifier);
        // Stops the test here when a namespace kind has no row in the map; otherwise at() below
        // would throw.
        ASSERT_TRUE(kNamespaceKinds.contains(row.kind)) << "no expectation for this namespace kind";
        BlockModel model;
        const uint32_t index = model.pools.uniqueNamespaceIndex(row.kind, "round.trip");
        const Atom value = defaultThroughBlock(model, {index, row.kind});
        // Has to be an assertion, because the next line follows the atom as a namespace pointer.
        ASSERT_TRUE(isNamespaceAtom(value)) << "a namespace kind is a legal default value";
        // Plain and package namespaces both read as public, so the kinds do not map one to one.
        EXPECT_EQ(atomNamespace(value)->kind(), kNamespaceKinds.at(row.kind));
    }
}

TEST_F(BlockFormatRoundTripTest, ValueKindsReadAsTheWrittenValue) {
    for (const KindRow& row : kRows) {
        if (row.role != ConstantRole::Value) continue;
        SCOPED_TRACE(row.identifier);
        BlockModel model;
        lb::ConstantValue written{0, row.kind};
        // Stays undefined for Double, which is compared by number further down and never against
        // this atom.
        Atom expected = kUndefinedAtom;
        switch (row.kind) {
            case ConstantKind::Utf8:
                written.index = model.pools.stringIndex("text");
                expected = stringAtom(interned("text"));
                break;
            case ConstantKind::Int:
                written.index = model.pools.intIndex(-5);
                expected = VmCore::intToAtom(-5);
                break;
            case ConstantKind::Uint:
                written.index = model.pools.uintIndex(7);
                // A small uint reads as the same integer atom as an int of that value, so 7 leaves
                // no trace of having been unsigned.
                expected = VmCore::intToAtom(7);
                break;
            case ConstantKind::Double:
                written.index = model.pools.doubleIndex(2.5);
                break;
            case ConstantKind::False:
            case ConstantKind::True:
            case ConstantKind::Null:
                // The index only has to be non-zero for the kind to be written.
                written.index = 1;
                expected = row.kind == ConstantKind::False ? kFalseAtom
                           : row.kind == ConstantKind::True ? kTrueAtom
                                                            : kNullObjectAtom;
                break;
            // A value kind added to the table ends up here and fails until it is given a case.
            default: FAIL() << "no expectation for this value kind";
        }
        const Atom value = defaultThroughBlock(model, written);
        // Three kinds of comparison are needed. A boxed double is a pointer, so its number is
        // compared; a string may be another object with the same text, so its contents are;
        // everything else must match word for word, which also tells the null object from the
        // other null words.
        if (row.kind == ConstantKind::Double) {
            EXPECT_EQ(core().atomToNumber(value), 2.5);
        } else if (row.kind == ConstantKind::Utf8) {
            ASSERT_TRUE(isStringAtom(value));
            EXPECT_TRUE(atomString(value)->equals(atomString(expected)));
        } else {
            EXPECT_EQ(value, expected);
        }
    }
}

TEST_F(BlockFormatRoundTripTest, MultinameKindsReadWithTheTablesRuntimePartsAndAttributeForm) {
    for (const KindRow& row : kRows) {
        // Each multiname row gets its own model, so the indices of one kind cannot hide a mistake
        // in another.
        if (row.role != ConstantRole::Multiname) continue;
        SCOPED_TRACE(row.identifier);
        BlockModel model;
        const uint32_t ns = model.pools.publicNamespace();
        const uint32_t name = model.pools.stringIndex("x");
        // The set holds just one namespace on purpose of the checks below: a kind that uses a set
        // must report one even when it has a single member.
        const uint32_t set = model.pools.namespaceSetIndex({ns});
        // A type application is built from two other names, Vector and int, while the remaining
        // kinds are made from the namespace, string and set prepared above.
        const uint32_t index =
            row.kind == ConstantKind::TypeName
                ? model.pools.multinameIndex(lb::Multiname::typeApplication(model.name("Vector"), model.name("int")))
                : model.pools.multinameIndex(lb::Multiname::of(row.kind, ns, name, set));
        model.addScript();
        PoolObject* pool = load(model.bytes());
        // Parsing needs a pool, so a refused block ends the test with the loader's message.
        ASSERT_NE(pool, nullptr) << lastMessage();
        Multiname parsed;
        pool->parseMultiname(parsed, index);
        // The expectations come from the format's own table, so the parser is held to the same
        // flags that describe each kind there.
        const ConstantKindInfo info = constantKindInfo(row.kind);
        EXPECT_EQ(parsed.isAttribute(), info.attribute);
        EXPECT_EQ(parsed.isRuntimeNamespace(), info.runtimeNamespace);
        EXPECT_EQ(parsed.isRuntimeName(), info.runtimeName);
        EXPECT_EQ(parsed.isTypeParameter(), row.kind == ConstantKind::TypeName);
        // Skips kinds whose namespace arrives at run time and the type application, since the
        // question of set or single namespace is asked only of the rest.
        if (row.kind != ConstantKind::TypeName && !info.runtimeNamespace) {
            // These four kinds name a set; those left over carry one fixed namespace and must
            // report no set.
            const bool inSet = row.kind == ConstantKind::Multiname || row.kind == ConstantKind::MultinameAttribute ||
                               row.kind == ConstantKind::MultinameLate ||
                               row.kind == ConstantKind::MultinameLateAttribute;
            EXPECT_EQ(parsed.hasNamespaceSet(), inSet) << "a name in a set, or one qualified name";
        }
    }
}

}  // namespace
}  // namespace vexcore::testing
