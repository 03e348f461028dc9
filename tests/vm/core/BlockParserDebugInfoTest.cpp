#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/BlockParser.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/MethodDebugInfo.h"
#include "vm/core/String.h"
#include "vm/core/ThrowHooks.h"

namespace vexcore::testing {
namespace {

class QuietDebugger final : public ExceptionDebugger {
public:
    bool reportException(ScriptException&, bool) override { return false; }
};

// A block with one class whose constructor has a body of 3 registers and scope depths 1..4, loaded
// with or without a debugger attached.
class BlockParserDebugInfoTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        root_ = std::make_unique<pelgc::GCRoot>(&gc(), &pool_, sizeof(pool_));
    }
    void TearDown() override {
        core().hooks.setDebugger(nullptr);
        root_.reset();
        BlockTest::TearDown();
    }
    [[nodiscard]] std::vector<uint8_t> block() {
        BlockModel m;
        m.addClass("Probe", "Object");
        lb::MethodBody body;
        body.method = m.block.instances[0].initializer;
        body.maxStack = 1;
        body.localCount = 3;
        body.initScopeDepth = 1;
        body.maxScopeDepth = 4;
        body.code = {0x47};
        m.block.bodies.push_back(body);
        m.pools.stringIndex("self");
        m.pools.stringIndex("count");
        m.addScript();
        return m.bytes();
    }
    [[nodiscard]] uint32_t constructorIndex() const { return 0; }

    // The block bound to a compiled record whose debug table describes the constructor: registers
    // named by string indexes (1 "Probe" ...: two valid ones and one out of range) and its lines.
    PoolObject* loadCompiled() {
        bytes_ = block();
        table_.assign(8, CompiledMethodDebugEntry{0, 0, 0, 0, nullptr, 0, 0, nullptr});
        table_[0] = CompiledMethodDebugEntry{3, 2, 0, 0, kNames, 3, 0, kLines};
        noCode_.assign(8, 0);
        record_ = CompiledBlockRecord{};
        record_.blockBytes = bytes_.data();
        record_.blockLength = bytes_.size();
        record_.debugTable = table_.data();
        record_.methodTable = noCode_.data();
        record_.methodCount = 8;
        BlockBindings bindings(*loader_, nullptr, &record_, 0, 0);
        return loader_->decode(bytes_.data(), bytes_.size(), reporter_.get(), domain_.get(), &bindings, 78);
    }
    // What the compiled record's table says of the constructor.
    void expectCompiledConstructorRecord() {
        MethodDebugInfo* info = pool_->methodDebugInfo(0);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->localCount(), 3);
        EXPECT_EQ(info->scopeRange(), 2);
        EXPECT_EQ(info->codeLength(), -1);
        String* undefinedName = core().constant(CoreString::kUndefined);
        EXPECT_EQ(info->localName(0), undefinedName);
        EXPECT_EQ(info->localName(1), pool_->getString(2));
        EXPECT_EQ(info->localName(2), undefinedName) << "an index out of range names nothing";
        EXPECT_EQ(info->firstLine(), 38);
        EXPECT_EQ(info->lastLine(), 44);
    }

    static constexpr int32_t kNames[] = {0, 2, 99999};
    static constexpr int32_t kLines[] = {40, 38, 44};
    std::vector<uint8_t> bytes_;
    std::vector<CompiledMethodDebugEntry> table_;
    std::vector<uintptr_t> noCode_;
    CompiledBlockRecord record_{};
    QuietDebugger debugger_;
    PoolObject* pool_ = nullptr;
    std::unique_ptr<pelgc::GCRoot> root_;
};

TEST_F(BlockParserDebugInfoTest, NoRecordsWithoutADebugger) {
    pool_ = load(block());
    for (uint32_t i = 0; i < pool_->methodCount(); ++i) EXPECT_EQ(pool_->methodDebugInfo(i), nullptr) << i;
}

TEST_F(BlockParserDebugInfoTest, EachBodyGetsItsRecordUnderADebugger) {
    core().hooks.setDebugger(&debugger_);
    pool_ = load(block());
    gc().collect(false);
    MethodDebugInfo* info = pool_->methodDebugInfo(constructorIndex());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->localCount(), 3);
    EXPECT_EQ(info->codeLength(), 1);
    EXPECT_EQ(info->scopeRange(), 3);
    String* undefinedName = core().constant(CoreString::kUndefined);
    EXPECT_EQ(info->localName(0), undefinedName);
    EXPECT_EQ(info->localName(7), undefinedName) << "out of range";
    EXPECT_EQ(pool_->methodDebugInfo(pool_->methodCount() - 1), nullptr) << "the script initialiser has no body";
    EXPECT_EQ(pool_->methodDebugInfo(999), nullptr);

    // A name is given once; lines widen the range.
    String* self = core().internStringLatin1("self");
    info->setLocalName(0, self);
    info->setLocalName(0, core().internStringLatin1("other"));
    EXPECT_EQ(info->localName(0), self);
    for (const int32_t line : {12, 9, 30}) info->addLine(line);
    EXPECT_EQ(info->firstLine(), 9);
    EXPECT_EQ(info->lastLine(), 30);
}

// A compiled block's debug table names the registers and gives the lines of each method.
TEST_F(BlockParserDebugInfoTest, ACompiledBlocksDebugTableIsAttached) {
    core().hooks.setDebugger(&debugger_);
    pool_ = loadCompiled();
    expectCompiledConstructorRecord();
}

// A debugger that comes after the block was parsed gets the same records, made then; a record that
// exists already is kept.
TEST_F(BlockParserDebugInfoTest, ABlockParsedWithoutADebuggerGetsItsRecordsLater) {
    pool_ = load(block());
    BlockParser::attachMissingDebugRecords(pool_);
    MethodDebugInfo* info = pool_->methodDebugInfo(constructorIndex());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->localCount(), 3);
    EXPECT_EQ(info->codeLength(), 1);
    EXPECT_EQ(info->scopeRange(), 3);
    EXPECT_EQ(pool_->methodDebugInfo(pool_->methodCount() - 1), nullptr) << "the script initialiser has no body";
    BlockParser::attachMissingDebugRecords(pool_);
    EXPECT_EQ(pool_->methodDebugInfo(constructorIndex()), info);

    pool_ = loadCompiled();
    EXPECT_EQ(pool_->methodDebugInfo(0), nullptr);
    BlockParser::attachMissingDebugRecords(pool_);
    expectCompiledConstructorRecord();
}

// A register count far beyond reason costs no more than the capped name table.
TEST_F(BlockParserDebugInfoTest, HugeRegisterCountsAreCapped) {
    String* undefinedName = core().constant(CoreString::kUndefined);
    MethodDebugInfo* info = MethodDebugInfo::create(&gc(), undefinedName, 1 << 29, 10, 1);
    pelgc::GCRoot infoRoot(&gc(), &info, sizeof(info));
    EXPECT_EQ(info->localCount(), 1 << 29);
    EXPECT_EQ(info->namedCount(), MethodDebugInfo::kMaxNamedRegisters);
    info->setLocalName(1 << 28, core().internStringLatin1("far"));
    EXPECT_EQ(info->localName(1 << 28), undefinedName);
}

}  // namespace
}  // namespace vexcore::testing
