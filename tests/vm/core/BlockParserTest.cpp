/*
 * Tests which blocks the loader accepts and which error id it reports for the others. Blocks
 * broken at the byte level are written by hand with BlockBuilder, while BlockModel makes
 * well-formed blocks whose classes or bodies break a rule. Both are loaded through the fixture
 * into a domain that already holds the builtins, and errorOf turns the throw into an id. The
 * remaining tests look at what a successful load leaves behind: versions, method ids, domain and
 * script lookups, and pools that can be collected.
 */
#include <functional>

#include "tests/vm/core/BlockTestSupport.h"
#include "tools/lsc/block/BlockBuilder.h"
#include "vm/core/BlockParser.h"
#include "vm/core/String.h"

namespace vexcore::testing {
namespace {

using lb::BlockBuilder;

// The seven constant pools, all empty.
BlockBuilder& noPools(BlockBuilder& b) {
    // One count each for ints, uints, doubles, strings, namespaces, namespace sets and multinames,
    // in that order.
    for (int i = 0; i < 7; ++i) b.u30(0);
    return b;
}
// Methods, metadata, classes, scripts and bodies, all empty.
BlockBuilder& noDefinitions(BlockBuilder& b) { return b.u30(0).u30(0).u30(0).u30(0).u30(0); }
// Pools naming one public QName "x" as multiname 1.
BlockBuilder& poolsWithName(BlockBuilder& b) {
    // A pool count is one more than the entries that follow, as entry 0 is implied: a count of 2
    // below announces one entry, index 1. The three numeric pools come first and stay empty.
    b.u30(0).u30(0).u30(0);
    b.u30(2).string("x");             // strings: [1] "x"
    b.u30(2).u8(22).u30(1);           // namespaces: [1] package namespace "x"
    b.u30(0);                         // namespace sets
    return b.u30(2).u8(7).u30(1).u30(1);  // multinames: [1] QName(ns 1, "x")
}
// One method: no parameters, no return type, no name, flags.
BlockBuilder& oneMethod(BlockBuilder& b, uint8_t flags = 0) { return b.u30(1).u30(0).u30(0).u30(0).u8(flags); }

// The text in what identifies the case when it fails. The ids are positive because errorOf gives
// VerifyErrors as they are and ReferenceErrors negated, so an error of the wrong class fails the
// case too.
struct MalformedCase {
    const char* what;
    std::function<void(BlockBuilder&)> build;
    int32_t error;
};

class BlockParserTest : public BlockTest {};

TEST_F(BlockParserTest, MalformedBlocksFailWithTheirIds) {
    // Many of these blocks stop right after the faulty item, since parsing is expected to end
    // there. What comes before it has to be valid, or another id would be reported first.
    const MalformedCase cases[] = {
        {"a count larger than the bytes left", [](BlockBuilder& b) { b.version(46, 16).u30(100); }, 1107},
        {"a u30 with bit 30 set",
         [](BlockBuilder& b) { b.version(46, 16).bytes({0x80, 0x80, 0x80, 0x80, 0x04}); }, 1107},
        {"a string ending on the last byte",
         [](BlockBuilder& b) { b.version(46, 16).u30(0).u30(0).u30(0).u30(2).string("ab"); }, 1107},
        {"an unknown namespace kind",
         [](BlockBuilder& b) { b.version(46, 16).u30(0).u30(0).u30(0).u30(0).u30(2).u8(99).u30(0); }, 1033},
        {"a namespace set member 0",
         [](BlockBuilder& b) {
             // Namespace 1 is valid and the single set has one member, index 0. The implied entry
             // 0 does not count as a namespace here.
             b.version(46, 16).u30(0).u30(0).u30(0).u30(0).u30(2).u8(22).u30(0).u30(2).u30(1).u30(0);
         },
         1080},
        {"an unknown multiname kind",
         [](BlockBuilder& b) { noDefinitions(b.version(46, 16).u30(0).u30(0).u30(0).u30(0).u30(0).u30(0).u30(2).u8(2)); },
         1033},
        {"a namespace-set index of 0",
         [](BlockBuilder& b) { b.version(46, 16).u30(0).u30(0).u30(0).u30(0).u30(0).u30(0).u30(2).u8(27).u30(0); },
         1032},
        {"a type name with two parameters",
         [](BlockBuilder& b) {
             b.version(46, 16).u30(0).u30(0).u30(0).u30(0).u30(0).u30(0);
             // Multiname 1 is a plain QName; multiname 2 is a type name (kind 29) with base 1, a
             // parameter count of 2 and the parameters 1 and 1.
             b.u30(3).u8(7).u30(0).u30(0).u8(29).u30(1).u30(2).u30(1).u30(1);
         },
         1107},
        {"a type name whose parameter is itself",
         [](BlockBuilder& b) {
             b.version(46, 16).u30(0).u30(0).u30(0).u30(0).u30(0).u30(0);
             // Multiname 2 has base 1 and one parameter, 2, which is its own index.
             noDefinitions(b.u30(3).u8(7).u30(0).u30(0).u8(29).u30(1).u30(1).u30(2));
         },
         1107},
        {"type names whose parameters form a cycle",
         [](BlockBuilder& b) {
             b.version(46, 16).u30(0).u30(0).u30(0).u30(0).u30(0).u30(0);
             b.u30(4).u8(7).u30(0).u30(0);
             // Multiname 2 takes 3 as its parameter and 3 takes 2, so neither refers to itself and
             // the loop shows only when the references are followed.
             b.u8(29).u30(1).u30(1).u30(3).u8(29).u30(1).u30(1).u30(2);
             noDefinitions(b);
         },
         1107},
        {"a type name applied to a type name",
         [](BlockBuilder& b) {
             b.version(46, 16).u30(0).u30(0).u30(0).u30(0).u30(0).u30(0);
             b.u30(4).u8(7).u30(0).u30(0);
             // Multiname 2 has 3 as its base, and 3 is itself a type name. The base lies further
             // on in the pool, so its kind is not yet known when entry 2 is read.
             b.u8(29).u30(3).u30(1).u30(1).u8(29).u30(1).u30(1).u30(1);
             noDefinitions(b);
         },
         1107},
        {"an option count of 0",
         [](BlockBuilder& b) { noPools(b.version(46, 16)).u30(1).u30(1).u30(0).u30(0).u30(0).u8(0x08).u30(0); }, 1107},
        {"an option count above the parameter count",
         [](BlockBuilder& b) {
             // One parameter, flag 0x08 for optional values, then an option count of 2.
             noPools(b.version(46, 16)).u30(1).u30(1).u30(0).u30(0).u30(0).u8(0x08).u30(2).u30(0).u8(0);
         },
         1107},
        {"a native method in loaded code",
         [](BlockBuilder& b) { noDefinitions(oneMethod(noPools(b.version(46, 16)), 0x20)); }, 1079},
        {"a script initialiser beyond the method count",
         [](BlockBuilder& b) { noPools(b.version(46, 16)).u30(0).u30(0).u30(0).u30(1).u30(5); }, 1027},
        {"a trait of kind function",
         [](BlockBuilder& b) {
             oneMethod(poolsWithName(b.version(46, 16))).u30(0).u30(0);
             // One script with initialiser 0 and one trait: name 1, kind 5, then two zero fields.
             b.u30(1).u30(0).u30(1).u30(1).u8(5).u30(0).u30(0);
         },
         1045},
        {"a trait of kind 9",
         [](BlockBuilder& b) {
             oneMethod(poolsWithName(b.version(46, 16))).u30(0).u30(0);
             b.u30(1).u30(0).u30(1).u30(1).u8(9).u30(0).u30(0);
         },
         1045},
        {"a trait name out of range",
         [](BlockBuilder& b) {
             oneMethod(poolsWithName(b.version(46, 16))).u30(0).u30(0);
             // The name index is 9, but the multiname pool ends at 1.
             b.u30(1).u30(0).u30(1).u30(9).u8(0).u30(0).u30(0).u30(0);
         },
         1032},
        {"a class trait beyond the class count",
         [](BlockBuilder& b) {
             oneMethod(poolsWithName(b.version(46, 16))).u30(0).u30(0);
             // Kind 4 is a class trait; it names class 3 in a block whose class count is 0.
             b.u30(1).u30(0).u30(1).u30(1).u8(4).u30(0).u30(3);
         },
         1060},
        {"a code body ending on the last byte",
         [](BlockBuilder& b) {
             oneMethod(noPools(b.version(46, 16))).u30(0).u30(0).u30(0);
             // The body's single code byte is the last byte of the block, so the handler and trait
             // counts that must follow it are absent.
             b.u30(1).u30(0).u30(1).u30(1).u30(0).u30(1).u30(1).u8(0x47);
         },
         1107},
        {"a class trait naming a class not yet parsed",
         [](BlockBuilder& b) {
             poolsWithName(b.version(46, 16)).u30(2).u30(0).u30(0).u30(0).u8(0).u30(0).u30(0).u30(0).u8(0);
             b.u30(0).u30(1).u30(1).u30(0).u8(0).u30(0).u30(0);  // instance: name, no base, iinit 0
             // Index 0 is within the class count of 1, but class 0 is the one being read. That
             // gives 1059, unlike the 1060 of an index beyond the count.
             b.u30(1).u30(1).u8(4).u30(0).u30(0);                 // its trait: class 0
         },
         1059},
        {"a duplicate body",
         [](BlockBuilder& b) {
             oneMethod(noPools(b.version(46, 16))).u30(0).u30(0).u30(0).u30(2);
             // Both bodies are complete and name method 0, so the first is accepted and the second
             // is refused.
             for (int i = 0; i < 2; ++i) b.u30(0).u30(1).u30(1).u30(0).u30(1).u30(1).u8(0x47).u30(0).u30(0);
         },
         1121},
        {"a metadata index beyond the metadata count",
         [](BlockBuilder& b) {
             oneMethod(poolsWithName(b.version(46, 16))).u30(0).u30(0);
             // In 0x40 the low half is kind 0, a slot, and the high half says that metadata
             // follows: one index, 3, with a metadata count of 0.
             b.u30(1).u30(0).u30(1).u30(1).u8(0x40).u30(0).u30(0).u30(0).u30(1).u30(3);
         },
         1107},
    };
    for (const MalformedCase& c : cases) {
        BlockBuilder builder;
        c.build(builder);
        EXPECT_EQ(errorOf([&] { (void)load(builder.build()); }), c.error) << c.what;
    }
}

TEST_F(BlockParserTest, TraitKindFunctionNamesItsKind) {
    BlockBuilder b;
    oneMethod(poolsWithName(b.version(46, 16))).u30(0).u30(0);
    b.u30(1).u30(0).u30(1).u30(1).u8(5).u30(0).u30(0);
    // Has to come first, since lastMessage reads the latest recorded VerifyError.
    ASSERT_EQ(errorOf([&] { (void)load(b.build()); }), 1045);
    EXPECT_EQ(lastMessage(), "Error #1045");
}

TEST_F(BlockParserTest, ShortBuffersAndBareWordsAreCorrupt) {
    // One byte short of the four that hold the minor and major version.
    const std::vector<uint8_t> three{0x10, 0x00, 0x2E};
    EXPECT_EQ(errorOf([&] { (void)load(three); }), 1107);
    const std::vector<uint8_t> word{0, 0, 0, 0};
    EXPECT_EQ(errorOf([&] { (void)loader_->decode(word.data(), word.size(), reporter_.get(), domain_.get(), nullptr, 78); }),
              1107);
}

TEST_F(BlockParserTest, VersionsAreCheckedWithMajorThenMinor) {
    BlockBuilder old;
    noDefinitions(noPools(old.version(46, 15)));
    EXPECT_EQ(errorOf([&] { (void)load(old.build()); }), 1042);
    BlockBuilder newer;
    // Minor 12 is below the 16 that major 46 needs, yet 47.12 loads: the minor is judged within
    // its major.
    noDefinitions(noPools(newer.version(47, 12)));
    PoolObject* pool = load(newer.build());
    EXPECT_EQ(pool->versionWord(), BlockParser::kVersion47_12);
    // The written count was 0, but index 0 still exists and reads as the core's empty string.
    EXPECT_EQ(pool->stringCount(), 1u);
    EXPECT_EQ(pool->getString(0), core().emptyString());
}

TEST_F(BlockParserTest, FullBlockWithoutBindingsIsCorrupt) {
    BlockBuilder b;
    noDefinitions(noPools(b.version(46, 16)));
    const auto& bytes = b.build();
    EXPECT_EQ(errorOf([&] { (void)loader_->decode(bytes.data(), bytes.size(), reporter_.get(), domain_.get(), nullptr, 78); }),
              1107);
    // The same bytes load once bindings are passed, so the failure above came from the null
    // bindings alone.
    EXPECT_NE(load(bytes), nullptr);
}

TEST_F(BlockParserTest, OptionCountEqualToParameterCountParses) {
    BlockBuilder b;
    // One option for one parameter is the upper limit; the malformed cases cover 0 and 2 on either
    // side of it.
    noPools(b.version(46, 16)).u30(1).u30(1).u30(0).u30(0).u30(0).u8(0x08).u30(1).u30(0).u8(0);
    b.u30(0).u30(0).u30(0).u30(0);
    PoolObject* pool = load(b.build());
    ASSERT_EQ(pool->methodCount(), 1u);
    EXPECT_TRUE(pool->getMethod(0)->hasFlag(MethodInfo::kHasOptional));
}

TEST_F(BlockParserTest, ModelErrorsOfClassesAndBodies) {
    struct ModelCase {
        const char* what;
        std::function<void(BlockModel&)> build;
        int32_t error;
    };
    // The base names resolve against the builtin block loaded in SetUp. There int and Class are
    // flagged final but Function is not, so its 1103 comes from a rule other than the final flag.
    const ModelCase cases[] = {
        {"a final base", [](BlockModel& m) { m.addClass("A", "int"); }, 1103},
        {"the Class base", [](BlockModel& m) { m.addClass("A", "Class"); }, 1103},
        {"the Function base outside the engine", [](BlockModel& m) { m.addClass("A", "Function"); }, 1103},
        {"an unknown base", [](BlockModel& m) { m.addClass("A", "Missing"); }, 1014},
        {"a class extending an interface",
         [](BlockModel& m) {
             m.addClass("I", "", {}, lb::instance_flags::kInterface);
             m.addClass("A", "I");
         },
         1110},
        {"a class implementing a class",
         [](BlockModel& m) {
             m.addClass("B", "Object");
             m.addClass("A", "Object", {}, 0, {m.name("B")});
         },
         1111},
        {"a constructor used twice",
         [](BlockModel& m) {
             m.addClass("A", "Object");
             m.addClass("B", "Object");
             // B now shares A's instance initialiser, method 0.
             m.block.instances[1].initializer = m.block.instances[0].initializer;
         },
         1071},
        {"a body for an interface method",
         [](BlockModel& m) {
             const uint32_t f = m.method();
             m.addClass("I", "", {lb::Trait::methodOf(lb::TraitKind::Method, m.name("f"), f)},
                        lb::instance_flags::kInterface);
             // The method is bound to an interface by its trait, and an interface method may not
             // have a body.
             m.body(f);
         },
         1122},
    };
    for (const ModelCase& c : cases) {
        BlockModel model;
        c.build(model);
        // Added after build so that the script gets a class trait for each class the case made.
        model.addScript();
        EXPECT_EQ(errorOf([&] { (void)load(model.bytes()); }), c.error) << c.what;
    }
}

TEST_F(BlockParserTest, FinalBaseWritesTheDumpLineFirst) {
    CapturingStream out;
    core().setConsoleStream(&out);
    core().setVerboseFlags(VmCore::kVerboseParse);
    BlockModel model;
    model.addClass("A", "int");
    model.addScript();
    EXPECT_EQ(errorOf([&] { (void)load(model.bytes()); }), 1103);
    // The load threw, yet these lines are present, so the dump is written as parsing goes on and
    // not at the end.
    EXPECT_NE(out.captured.find("major=46 minor=16\n"), std::string::npos);
    EXPECT_NE(out.captured.find("A can't extend final class int\n"), std::string::npos);
    // This fixture does not reset the console itself, and out dies with the test. The checks above
    // are EXPECTs, so a failing one still reaches this point.
    core().setVerboseFlags(0);
    core().setConsoleStream(nullptr);
}

TEST_F(BlockParserTest, DefinitionsReachTheDomainAndMethodIdsFormOneRange) {
    BlockModel model;
    model.addClass("Point", "Object");
    model.addScript();
    // Taken after the builtins were loaded, so it is the first free id. The model has three
    // methods, two initialisers for Point and one for the script, which take before to before + 2.
    const int32_t before = loader_->methodIdTotal();
    PoolObject* pool = load(model.bytes());
    EXPECT_EQ(pool->firstMethodId(), before);
    EXPECT_EQ(loader_->methodIdTotal(), before + static_cast<int32_t>(pool->methodCount()));
    Traits* point = domain_->findClass(interned("Point"), publicNs());
    ASSERT_NE(point, nullptr);
    // Pointer comparison: the domain hands out the pool's own traits, not an equal copy.
    EXPECT_EQ(point, pool->getClass(0)->instanceTraits());
    EXPECT_EQ(pool->getScript(0)->name(), interned("global"));
}

// Loads a block of one script into a domain of its own, which goes when this returns.
[[gnu::noinline]] void loadIntoPassingDomain(pelgc::GC& gc, BlockLoader& loader, BlockErrorThrower& reporter) {
    // Kept out of line so that the domain, the bindings and the returned pool pointer live in a
    // frame that is popped before the caller collects.
    BlockModel model;
    model.addScript();
    const std::vector<uint8_t> bytes = model.bytes();
    BlockDomainTable domain(&gc);
    BlockBindings bindings(loader, nullptr, nullptr, 0, 0);
    (void)loader.decode(bytes.data(), bytes.size(), &reporter, &domain, &bindings, 78);
}

// The loader lists its pools without keeping them: the pools of code nothing refers to any more are
// collected (a stale stack word may still hold one).
TEST_F(BlockParserTest, PoolsOfCodeNothingHoldsAreCollected) {
    const std::size_t before = loader_->livePools().size();
    constexpr int kLoads = 6;
    for (int i = 0; i < kLoads; ++i) loadIntoPassingDomain(gc(), *loader_, *reporter_);
    gc().collect();
    // If the loader kept its pools, this would be before + 6; the 1 allows for a single stale
    // word.
    EXPECT_LE(loader_->livePools().size(), before + 1);
}

// A class is a global name too: a lookup through the block finds the script that defines it, as it
// finds that script's other definitions (the block's script table is what the domain later receives).
TEST_F(BlockParserTest, ClassesAreScriptDefinitionsOfTheirScript) {
    BlockModel model;
    model.addClass("Widget", "Object");
    model.addScript({lb::Trait::slot(model.name("count"), model.name("int"))});
    // A second script that defines nothing, so the lookups below have to pick the right script and
    // not just any initialiser.
    lb::ScriptInfo other;
    other.initializer = model.method();
    model.block.scripts.push_back(other);
    PoolObject* pool = load(model.bytes());
    // Registers the address of the local variable, which keeps the pool alive through the lookups
    // and the interning below.
    pelgc::GCRoot root(&gc(), &pool, sizeof(pool));
    MethodInfo* definer = pool->getScript(0)->init();

    EXPECT_EQ(pool->lookupScript(interned("Widget"), publicNs()), definer);
    EXPECT_EQ(pool->lookupScript(interned("count"), publicNs()), definer);
    EXPECT_EQ(pool->findOwnScript(interned("Widget"), publicNs()), definer);
    EXPECT_EQ(pool->lookupClass(interned("Widget"), publicNs()), pool->getClass(0)->instanceTraits())
        << "still a class definition as well";
}

}  // namespace
}  // namespace vexcore::testing
