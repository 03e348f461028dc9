/*
 * Builds small code blocks in memory and checks what the PoolObject made from them answers about
 * strings, default values, type names and metadata. Each test enters its names and constants in
 * the model first and keeps the returned indices, because those same indices address the loaded
 * pool after load(model.bytes()). Failing calls run inside errorOf, whose result is compared with
 * the expected error id, or with 0 where the call must succeed. Classes are looked up in the
 * domain shared with the fixture, so a test can compare a pool's answer with the domain's by
 * pointer.
 */
#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/Multiname.h"
#include "vm/core/String.h"
#include "vm/core/TraitsMetadata.h"

namespace vexcore::testing {
namespace {

class PoolObjectTest : public BlockTest {
protected:
    // Gives null when the public namespace has no such class. Null is also a meaningful type
    // argument to getDefaultValue, so a failed lookup has to be caught before the result is passed
    // on.
    Traits* builtin(const char* name) { return domain_->findClass(interned(name), publicNs()); }
};

TEST_F(PoolObjectTest, StringsAreDecodedOnFirstUseAndKept) {
    BlockModel model;
    const uint32_t index = model.pools.stringIndex("lazy text");
    model.addScript();
    PoolObject* pool = load(model.bytes());
    // Has to be asked before the first getString, which does the decoding.
    EXPECT_FALSE(pool->isStringDecoded(index));
    String* first = pool->getString(index);
    EXPECT_TRUE(pool->isStringDecoded(index));
    EXPECT_TRUE(first->isInterned());
    // Pointer comparisons: a second read, and interning equal text separately, must both lead to
    // the one string object.
    EXPECT_EQ(pool->getString(index), first);
    EXPECT_EQ(first, interned("lazy text"));
}

TEST_F(PoolObjectTest, DefaultValuesAreCheckedAgainstTheirTypes) {
    BlockModel model;
    // An index alone does not tell which pool it belongs to; the kind passed with it does, 3 for
    // the int pool and 6 for the double pool below.
    const uint32_t intIndex = model.pools.intIndex(7);
    const uint32_t half = model.pools.doubleIndex(3.5);
    const uint32_t whole = model.pools.doubleIndex(3.0);
    model.addScript();
    PoolObject* pool = load(model.bytes());
    Traits* intType = builtin("int");
    Traits* booleanType = builtin("Boolean");
    ASSERT_NE(intType, nullptr);
    ASSERT_NE(booleanType, nullptr);

    EXPECT_EQ(pool->getDefaultValue(reporter_.get(), intIndex, 3, intType), VmCore::intToAtom(7));
    // intCount() is one past the last valid index, so this is a range failure (1032), distinct
    // from a value that does not suit the type (1102).
    EXPECT_EQ(errorOf([&] { (void)pool->getDefaultValue(reporter_.get(), pool->intCount(), 3, intType); }), 1032);
    EXPECT_EQ(errorOf([&] { (void)pool->getDefaultValue(reporter_.get(), 1, 11, intType); }), 1102);
    EXPECT_EQ(lastMessage(), "Error #1102");
    // Index 0 asks for the type's own default: 0 for int here, and undefined for the null type at
    // the end.
    EXPECT_EQ(pool->getDefaultValue(reporter_.get(), 0, 0, intType), VmCore::intToAtom(0));
    EXPECT_EQ(errorOf([&] { (void)pool->getDefaultValue(reporter_.get(), 1, 12, booleanType); }), 1102);
    // The value decides, not the pool it is stored in: 3.5 has a fraction and is refused for int,
    // while 3.0 from the same double pool is accepted.
    EXPECT_EQ(errorOf([&] { (void)pool->getDefaultValue(reporter_.get(), half, 6, intType); }), 1102);
    EXPECT_EQ(errorOf([&] { (void)pool->getDefaultValue(reporter_.get(), whole, 6, intType); }), 0);
    EXPECT_EQ(pool->getDefaultValue(reporter_.get(), 0, 0, nullptr), kUndefinedAtom);
}

TEST_F(PoolObjectTest, ValueOfTypeTable) {
    struct Case {
        BuiltinType type;
        Atom value;
        bool accepted;
    };
    // Pairs that are easy to confuse: Object takes null but not undefined, Boolean does not take
    // null, and the int atom -5 suits int but not uint, while Number accepts an int atom.
    const Case cases[] = {
        {BuiltinType::kNone, kUndefinedAtom, true},   {BuiltinType::kBoolean, kTrueAtom, true},
        {BuiltinType::kBoolean, kNullObjectAtom, false}, {BuiltinType::kInt, VmCore::intToAtom(-5), true},
        {BuiltinType::kUint, VmCore::intToAtom(-5), false}, {BuiltinType::kNumber, VmCore::intToAtom(2), true},
        {BuiltinType::kObject, kUndefinedAtom, false}, {BuiltinType::kObject, kNullObjectAtom, true},
        {BuiltinType::kString, kNullStringAtom, true}, {BuiltinType::kString, kTrueAtom, false},
        {BuiltinType::kArray, kNullObjectAtom, true},  {BuiltinType::kArray, kFalseAtom, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PoolObject::isValueOfType(c.type, c.value), c.accepted) << static_cast<int>(c.type);
    }
}

TEST_F(PoolObjectTest, TypeNamesResolveOrFailWithTheirIds) {
    BlockModel model;
    const uint32_t known = model.name("int");
    const uint32_t missing = model.name("Missing");
    const uint32_t voidName = model.name("void");
    // "Twin" exists in two namespaces of one set.
    const uint32_t ambiguous = model.classInTwoPackages("Twin", "a", "b");
    model.addScript();
    PoolObject* pool = load(model.bytes());

    // Index 0 resolves to null without an error, unlike an unknown name or an index past the end.
    EXPECT_EQ(pool->resolveTypeName(0, reporter_.get()), nullptr);
    EXPECT_EQ(pool->resolveTypeName(known, reporter_.get()), builtin("int"));
    EXPECT_EQ(errorOf([&] { (void)pool->resolveTypeName(missing, reporter_.get()); }), 1014);
    EXPECT_EQ(errorOf([&] { (void)pool->resolveTypeName(pool->multinameCount(), reporter_.get()); }), 1032);
    EXPECT_EQ(errorOf([&] { (void)pool->resolveTypeName(voidName, reporter_.get()); }), 1022);
    // The third argument permits void; without it the same name fails with 1022.
    EXPECT_EQ(pool->resolveTypeName(voidName, reporter_.get(), true), loader_->voidTraits());
    EXPECT_EQ(errorOf([&] { (void)pool->resolveTypeName(ambiguous, reporter_.get()); }), -1008);
}

TEST_F(PoolObjectTest, ANamespaceSetNameTurnsAmbiguousWhenAnotherOfItsNamespacesGainsTheClass) {
    // "Late" is defined in package a only; the name looks in a and b.
    BlockModel model;
    const uint32_t a = model.pools.namespaceIndex(lb::ConstantKind::PackageNamespace, "a");
    const uint32_t b = model.pools.namespaceIndex(lb::ConstantKind::PackageNamespace, "b");
    model.addClass("Late", "Object");
    // Moves the class just added into package a; back() is that class only while no other has been
    // added after it.
    model.block.instances.back().name = model.pools.qualifiedName(a, "Late");
    const uint32_t late =
        model.pools.multinameIndex(lb::Multiname::inSet(model.pools.stringIndex("Late"), model.pools.namespaceSetIndex({a, b})));
    model.addScript();
    PoolObject* pool = load(model.bytes());
    Traits* first = pool->resolveTypeName(late, reporter_.get());
    ASSERT_NE(first, nullptr);
    // Resolving twice before the change shows the answer is stable; the last resolve must not
    // repeat it once b has the class too.
    EXPECT_EQ(pool->resolveTypeName(late, reporter_.get()), first);
    // A class of that name defined afterwards in b makes the name ambiguous.
    Multiname name;
    pool->parseMultiname(name, late);
    ASSERT_EQ(name.namespaceCount(), 2);
    // Picks the namespace that lacks the class without relying on the order of the parsed set.
    // Defining it again in a would leave only one match.
    Namespace* other = pool->lookupClass(name.name(), name.getNamespace(0)) == nullptr ? name.getNamespace(0) : name.getNamespace(1);
    // Any class serves as the second definition, so int's traits are reused under the name Late.
    pool->addClassDefinition(name.name(), other, builtin("int"));
    EXPECT_EQ(errorOf([&] { (void)pool->resolveTypeName(late, reporter_.get()); }), -1008);
}

TEST_F(PoolObjectTest, MetadataNamesAreFoundThroughTraitLists) {
    BlockModel model;
    lb::MetadataEntry transient;
    transient.name = model.pools.stringIndex("Transient");
    model.block.metadata.push_back(transient);
    lb::Trait slot = lb::Trait::slot(model.name("cached"), 0);
    // Refers to the metadata entry by its position in block.metadata, where it was pushed first.
    slot.metadata = {0};
    model.addClass("Holder", "Object", {slot});
    model.addScript();
    PoolObject* pool = load(model.bytes());
    Traits* holder = domain_->findClass(interned("Holder"), publicNs());
    ASSERT_NE(holder, nullptr);
    PoolObject* found = nullptr;
    // Position 0 means the slot has no metadata. Any other position is only meaningful in the pool
    // returned through found, so that pool is checked before its entries are searched.
    const uint32_t position = holder->getTraitsMetadata()->slotMetadataPos(0, found);
    ASSERT_NE(position, 0u);
    EXPECT_EQ(found, pool);
    EXPECT_TRUE(pool->hasMetadataNamed(position, interned("Transient")));
    EXPECT_FALSE(pool->hasMetadataNamed(position, interned("Other")));
}

// A collection with loaded blocks keeps their pools, classes and decoded strings, and the heap
// tears down cleanly afterwards.
TEST_F(PoolObjectTest, LoadedPoolsSurviveCollections) {
    BlockModel model;
    const uint32_t index = model.pools.stringIndex("kept text");
    model.addClass("Kept", "Object");
    model.addScript();
    PoolObject* pool = load(model.bytes());
    String* text = pool->getString(index);
    gc().collect(false);
    // Compares pointers, so a string decoded afresh into another object would not pass.
    EXPECT_EQ(pool->getString(index), text);
    EXPECT_EQ(text, interned("kept text"));
    EXPECT_EQ(domain_->findClass(interned("Kept"), publicNs()), pool->getClass(0)->instanceTraits());
    EXPECT_EQ(pool->getClass(0)->pool(), pool);
}

}  // namespace
}  // namespace vexcore::testing
