// The builtin traits table filled from a builtin-like block, and the builtin class id table.

#include <set>

#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/BuiltinTraitsTable.h"

namespace vexcore::testing {
namespace {

namespace lb = lsc::block;

// Loads one block with builtin-named classes into pool_ and builds a table over the same core. The
// table starts empty here: a test must call initInstanceTraits() or initClassTraits() before it
// looks anything up.
class BuiltinTraitsTableTest : public BlockTest {
protected:
    // The base SetUp has to run first, because load(), core() and gc() all depend on it.
    void SetUp() override {
        BlockTest::SetUp();
        BlockModel model;
        for (const char* name : {"Array", "Date", "Error", "Math", "RegExp", "XML", "XMLList", "QName"}) {
            model.addClass(name, "Object");
        }
        // The vector classes sit in a package namespace, so the plain name that addClass() gives
        // them is replaced by a qualified one below.
        const uint32_t vectorNs = model.pools.namespaceIndex(lb::ConstantKind::PackageNamespace, "__LS3__.vec");
        for (const char* name : {"Vector", "Vector$double", "Vector$int", "Vector$uint", "Vector$object"}) {
            model.addClass(name, "Object");
            // The rename reaches the class through instances.back(), so it has to happen before
            // the next addClass() call appends another instance.
            model.block.instances.back().name = model.pools.qualifiedName(vectorNs, name);
        }
        model.addScript();
        pool_ = load(model.bytes());
        table_ = std::make_unique<BuiltinTraitsTable>(core());
        // The root covers the bytes of the pool_ field itself, not a copy of the pointer. The
        // fixture lives outside the collected heap, so without the root the collector would not
        // see this reference.
        poolRoot_ = std::make_unique<pelgc::GCRoot>(&gc(), &pool_, sizeof(pool_));
    }
    void TearDown() override {
        // Table and root were built on the core and its collector, so both go before the base
        // class tears those down.
        table_.reset();
        poolRoot_.reset();
        BlockTest::TearDown();
    }

    PoolObject* pool_ = nullptr;
    std::unique_ptr<BuiltinTraitsTable> table_;
    std::unique_ptr<pelgc::GCRoot> poolRoot_;
};

// Looks up each code after the fill and checks both directions: the slot holds the class with the
// expected name, and that class's traits carry the same code back.
TEST_F(BuiltinTraitsTableTest, EachBuiltinClassGetsItsCode) {
    table_->initInstanceTraits(pool_);
    const std::pair<BuiltinType, const char*> expected[] = {
        {BuiltinType::kArray, "Array"}, {BuiltinType::kDate, "Date"},     {BuiltinType::kError, "Error"},
        {BuiltinType::kMath, "Math"},   {BuiltinType::kRegExp, "RegExp"}, {BuiltinType::kQName, "QName"},
        {BuiltinType::kXML, "XML"},     {BuiltinType::kXMLList, "XMLList"}, {BuiltinType::kVector, "Vector"},
    };
    for (const auto& [type, name] : expected) {
        Traits* traits = table_->instanceTraits(type);
        // Stops the test on an empty slot, since the next lines dereference the traits.
        ASSERT_NE(traits, nullptr) << name;
        EXPECT_EQ(traits->name(), interned(name));
        EXPECT_EQ(traits->builtinType(), type);
    }
    // Classes the block lacks stay empty.
    EXPECT_EQ(table_->instanceTraits(BuiltinType::kMethodClosure), nullptr);
}

// The fixture adds XML, XMLList and Array with the same call and the same base, so the difference
// checked here does not come from the block's class declarations.
TEST_F(BuiltinTraitsTableTest, XmlTypesAreNotDynamic) {
    table_->initInstanceTraits(pool_);
    EXPECT_FALSE(table_->instanceTraits(BuiltinType::kXML)->isDynamic());
    EXPECT_FALSE(table_->instanceTraits(BuiltinType::kXMLList)->isDynamic());
    EXPECT_TRUE(table_->instanceTraits(BuiltinType::kArray)->isDynamic());
}

// Filling the table changes the printed name of a typed vector but not its namespace: the block's
// Vector$double becomes Vector.<Number>, and Vector$object becomes Vector.<*>.
TEST_F(BuiltinTraitsTableTest, TypedVectorsPrintWithTheirElementTypeInTheirNamespace) {
    table_->initInstanceTraits(pool_);
    const std::pair<BuiltinType, const char*> expected[] = {
        {BuiltinType::kVectorDouble, "Vector.<Number>"},
        {BuiltinType::kVectorInt, "Vector.<int>"},
        {BuiltinType::kVectorUint, "Vector.<uint>"},
        {BuiltinType::kVectorObject, "Vector.<*>"},
    };
    for (const auto& [type, name] : expected) {
        Traits* traits = table_->instanceTraits(type);
        ASSERT_NE(traits, nullptr) << name;
        EXPECT_EQ(traits->name(), interned(name));
        EXPECT_EQ(utf8(traits->ns()->uri()), "__LS3__.vec");
    }
}

// Null and void have no class in the block. The table has to hand out the very traits objects the
// loader holds, which is why the pointers are compared and not just the codes.
TEST_F(BuiltinTraitsTableTest, NullAndVoidAreTheFinalTypesTheLoaderMade) {
    table_->initInstanceTraits(pool_);
    Traits* nullType = table_->instanceTraits(BuiltinType::kNull);
    Traits* voidType = table_->instanceTraits(BuiltinType::kVoid);
    ASSERT_NE(nullType, nullptr);
    ASSERT_NE(voidType, nullptr);
    EXPECT_EQ(nullType, loader_->builtinTraits(BuiltinType::kNull));
    EXPECT_EQ(voidType, loader_->builtinTraits(BuiltinType::kVoid));
    EXPECT_TRUE(nullType->isFinal());
    EXPECT_EQ(nullType->builtinType(), BuiltinType::kNull);
    EXPECT_EQ(voidType->builtinType(), BuiltinType::kVoid);
    EXPECT_EQ(voidType->name(), interned("void"));
}

// Class traits come from builtinPool_ rather than the fixture's pool_, and are filled by a
// separate call from the instance traits.
TEST_F(BuiltinTraitsTableTest, ClassTraitsAreFoundByTheirName) {
    table_->initClassTraits(builtinPool_);
    Traits* objectClass = table_->classTraits(BuiltinClassTraits::Object);
    ASSERT_NE(objectClass, nullptr);
    // In the builtin pool Object is class 0 and Class is class 1, so the slots can be compared
    // directly with the pool's entries.
    EXPECT_EQ(objectClass, builtinPool_->getClass(0));
    EXPECT_EQ(table_->classTraits(BuiltinClassTraits::Class), builtinPool_->getClass(1));
    // A class that the pool does not have leaves its slot null.
    EXPECT_EQ(table_->classTraits(BuiltinClassTraits::Math), nullptr);
    // The search uses the name of the class traits, which ends in a dollar sign, and must reach
    // the same object as the slot for Int. A name without a match gives null, as the next line
    // shows.
    EXPECT_EQ(table_->findClassTraits("int$", builtinPool_), table_->classTraits(BuiltinClassTraits::Int));
    EXPECT_EQ(table_->findClassTraits("Nothing$", builtinPool_), nullptr);
}

// Fills both halves of the table, runs a collection, then checks that the slot is unchanged and
// that the traits behind it can still be read.
TEST_F(BuiltinTraitsTableTest, TheTableSurvivesCollections) {
    table_->initInstanceTraits(pool_);
    table_->initClassTraits(builtinPool_);
    Traits* vector = table_->instanceTraits(BuiltinType::kVector);
    gc().collect();
    EXPECT_EQ(table_->instanceTraits(BuiltinType::kVector), vector);
    EXPECT_EQ(vector->name(), interned("Vector"));
}

// The loader gives the builtin block's classes the table's codes, wherever their namespace: the
// typed vectors live in their package and MethodClosure in a private namespace.
TEST_F(BuiltinTraitsTableTest, TheLoaderCodesBuiltinClassesOutsideThePublicNamespace) {
    // This test needs a block that defines the root classes itself, so it builds its own model and
    // loader instead of using pool_. The order of the addClass() calls fixes the class indexes
    // expected below.
    BlockModel model;
    // Object is the root of the hierarchy, hence the empty base name.
    model.addClass("Object", "");
    model.addClass("Class", "Object", {}, lb::instance_flags::kFinal);
    model.addClass("Function", "Object");
    model.addClass("XML", "Object");
    model.addClass("MethodClosure", "Function");
    model.block.instances.back().name =
        model.pools.qualifiedName(model.pools.namespaceIndex(lb::ConstantKind::PrivateNamespace, "closures"), "MethodClosure");
    const uint32_t vectorNs = model.pools.namespaceIndex(lb::ConstantKind::PackageNamespace, "__LS3__.vec");
    for (const char* name : {"Vector", "Vector$int"}) {
        model.addClass(name, "Object");
        model.block.instances.back().name = model.pools.qualifiedName(vectorNs, name);
    }
    model.addScript();
    // Kept in a named local so that the buffer outlives the pool's use in this test.
    const std::vector<uint8_t> bytes = model.bytes();
    BlockLoader loader(core());
    BlockDomainTable domain(&gc());
    BlockBindings bindings(loader, nullptr, nullptr, 32, 16);
    PoolObject* pool = loader.decode(bytes.data(), bytes.size(), reporter_.get(), &domain, &bindings, 78);
    // The number is the position in the model: Object was added first and is 0, MethodClosure is
    // 4, and the two vectors follow as 5 and 6.
    const std::pair<BuiltinType, uint32_t> expected[] = {
        {BuiltinType::kObject, 0}, {BuiltinType::kClass, 1}, {BuiltinType::kFunction, 2}, {BuiltinType::kXML, 3},
        {BuiltinType::kMethodClosure, 4}, {BuiltinType::kVector, 5}, {BuiltinType::kVectorInt, 6},
    };
    for (const auto& [type, classIndex] : expected) {
        Traits* traits = loader.builtinTraits(type);
        // The loader's slot must be the instance traits of that class in the decoded pool, not an
        // equal object made elsewhere.
        ASSERT_EQ(traits, pool->getClass(classIndex)->instanceTraits()) << classIndex;
        EXPECT_EQ(traits->builtinType(), type) << classIndex;
    }
    EXPECT_FALSE(loader.builtinTraits(BuiltinType::kXML)->isDynamic());
    // This block has no Array class, so the loader has no traits to give for the code.
    EXPECT_EQ(loader.builtinTraits(BuiltinType::kArray), nullptr);
}

// Samples ids from the start, middle and end of the list. Adding or moving a class in the middle
// shifts the later numbers and shows up here.
TEST(BuiltinClassIdTest, IdsFollowTheBuiltinBlocksClassOrder) {
    EXPECT_EQ(builtinClassIndex(BuiltinClassId::Object), 0);
    EXPECT_EQ(builtinClassIndex(BuiltinClassId::Class), 1);
    EXPECT_EQ(builtinClassIndex(BuiltinClassId::MethodClosure), 15);
    EXPECT_EQ(builtinClassIndex(BuiltinClassId::TypeError), 24);
    EXPECT_EQ(builtinClassIndex(BuiltinClassId::QName), 39);
    EXPECT_EQ(builtinClassIndex(BuiltinClassId::ByteArray), 54);
    EXPECT_EQ(builtinClassName(BuiltinClassId::MemoryError).uri, "lumio.errors");
    EXPECT_EQ(builtinClassName(BuiltinClassId::VectorDouble).name, "Vector$double");
    // Valid indexes run from 0 to kBuiltinClassCount - 1, so the count itself and -1 are the
    // nearest values outside the range.
    EXPECT_FALSE(isBuiltinClassIndex(kBuiltinClassCount));
    EXPECT_FALSE(isBuiltinClassIndex(-1));
    // Every (namespace, name) pair is distinct.
    std::set<std::pair<std::string_view, std::string_view>> seen;
    // insert() reports false in second when the pair is already there, so a repeated entry fails
    // at its second occurrence.
    for (const BuiltinClassName& entry : kBuiltinClassNames) EXPECT_TRUE(seen.insert({entry.uri, entry.name}).second);
}

}  // namespace
}  // namespace vexcore::testing
