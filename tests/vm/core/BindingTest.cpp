/*
 * Checks how the methods of a parsed block are tied to native handlers, compiled code or their own
 * bytecode, and how a short stub leads to the full block it stands for. In the first half a record
 * and native tables go into a BlockBindings object, which the loader consults while decoding. In
 * the second half the records are registered with the loader first, and a stub is then matched by
 * digest; the resulting pool is kept per record, core and domain. Records only point at the
 * vectors of the running test, so these must stay alive and unchanged while the loader uses them.
 */
#include <cstring>

#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/BlockBuffer.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/CompiledBlockRecordPools.h"

namespace vexcore::testing {
namespace {

// Stand-ins for compiled functions and native handlers: only their addresses matter.
uintptr_t codeAt(int n) { return 0x1000 + 0x10 * static_cast<uintptr_t>(n); }

// The address a method enters through: its native argument thunk or compiled invoker.
uintptr_t thunkAddress(const MethodInfo* method) { return reinterpret_cast<uintptr_t>(method->entryThunk()); }

// A domain under another: the base's definitions first, then its own (a sibling of every other domain
// under that base).
class DomainUnder final : public BlockDomain {
public:
    DomainUnder(pelgc::GC* gc, BlockDomain& base) : own_(gc), base_(base) {}
    // The base is asked first, so a class there hides one of the same name in this domain; own_ is
    // searched only when the base has none.
    Traits* findClass(const String* name, const Namespace* ns) override {
        Traits* found = base_.findClass(name, ns);
        return found != nullptr ? found : own_.findClass(name, ns);
    }
    // Additions go to this domain alone. Neither the base nor a sibling sees them, which is what
    // lets two siblings load the same block separately.
    void addClass(String* name, Namespace* ns, Traits* traits) override { own_.addClass(name, ns, traits); }
    MethodInfo* findScript(const String* name, const Namespace* ns) override {
        MethodInfo* found = base_.findScript(name, ns);
        return found != nullptr ? found : own_.findScript(name, ns);
    }
    void addScript(String* name, Namespace* ns, MethodInfo* scriptInit) override { own_.addScript(name, ns, scriptInit); }

private:
    BlockDomainTable own_;
    // Borrowed, so the base must outlive this domain.
    BlockDomain& base_;
};

class BindingTest : public BlockTest {
protected:
    // A record over bytes with one code address per method (0 = none).
    CompiledBlockRecord recordOf(const std::vector<uint8_t>& bytes, const std::vector<uintptr_t>& table, uint8_t digestByte) {
        // Empty braces zero every field, so those not set below, such as methodMarks, start as
        // null.
        CompiledBlockRecord record{};
        std::memset(record.digest, digestByte, sizeof(record.digest));
        // The record keeps bare pointers into both vectors; resizing or destroying either one
        // leaves it dangling.
        record.blockBytes = bytes.data();
        record.blockLength = bytes.size();
        record.methodTable = table.data();
        record.methodCount = table.size();
        return record;
    }
    // Builds 24 bytes: four zeros, then twenty copies of the digest byte. Passing the byte given
    // to recordOf makes the stub match that record.
    static std::vector<uint8_t> stubFor(uint8_t digestByte) {
        std::vector<uint8_t> stub(24, digestByte);
        std::fill_n(stub.begin(), 4, 0);
        return stub;
    }
    // Passes no bindings, so the loader has to find the block through the registered records.
    // Without a domain argument the fixture's own is used.
    PoolObject* decodeStub(const std::vector<uint8_t>& stub, BlockDomain* domain = nullptr) {
        return loader_->decode(stub.data(), stub.size(), reporter_.get(), domain != nullptr ? domain : domain_.get(),
                               nullptr, 78);
    }
};

TEST_F(BindingTest, MethodsFindCompiledCodeNativeHandlersOrKeepTheirBodies) {
    BlockModel model;
    const uint32_t compiled = model.method({}, model.name("Number"));
    const uint32_t native = model.method({}, 0, "n", lb::method_flags::kNative);
    const uint32_t bytecode = model.method();
    const uint32_t beyond = model.method();
    model.body(compiled);
    model.body(bytecode);
    model.addScript();
    const std::vector<uint8_t> bytes = model.bytes();
    // The table covers the first three methods; the fourth index equals its count.
    const std::vector<uintptr_t> table{codeAt(1), codeAt(2), 0};
    CompiledBlockRecord record = recordOf(bytes, table, 0x11);
    // The native method also has a compiled address, codeAt(2), in the record's table, so this
    // entry competes with it. The row with index -1 closes the table.
    const NativeMethodEntry natives[] = {{codeAt(9), 0, codeAt(10), static_cast<int32_t>(native), 0}, {0, 0, 0, -1, 0}};

    // These are static and shared by all bindings, so a test sets the ones it relies on before
    // decoding. Two distinct values show which invoker was picked.
    BlockBindings::doubleInvoker = 0xD0;
    BlockBindings::generalInvoker = 0x60;
    BlockBindings bindings(*loader_, nullptr, &record, static_cast<uint32_t>(model.block.methods.size()), 0);
    // Must come before decode, which looks up each method's handler in these bindings while it
    // builds the pool.
    bindings.fillInMethods(natives);
    PoolObject* pool = loader_->decode(BlockBuffer::over(&gc(), bytes.data(), bytes.size()), reporter_.get(),
                                       domain_.get(), &bindings, 78);

    MethodInfo* compiledMethod = pool->getMethod(compiled);
    EXPECT_TRUE(compiledMethod->isNative());
    EXPECT_TRUE(compiledMethod->isCompiled());
    EXPECT_FALSE(compiledMethod->expectsBody());
    EXPECT_EQ(compiledMethod->nativeEntry().handler, codeAt(1));
    EXPECT_EQ(thunkAddress(compiledMethod), 0xD0u) << "a Number result takes the floating-point invoker";

    MethodInfo* nativeMethod = pool->getMethod(native);
    EXPECT_TRUE(nativeMethod->hasFlag(MethodInfo::kMadeWithNativeInfo));
    EXPECT_FALSE(nativeMethod->isCompiled());
    // The native table wins over the record: the handler is codeAt(9), not codeAt(2).
    EXPECT_EQ(nativeMethod->nativeEntry().handler, codeAt(9));
    EXPECT_EQ(thunkAddress(nativeMethod), codeAt(10));

    // One has a 0 in the table and the other has index 3 in a table of three. Both mean no
    // compiled code, and the second must not be read past the end.
    for (const uint32_t index : {bytecode, beyond}) {
        MethodInfo* method = pool->getMethod(index);
        EXPECT_FALSE(method->isNative());
        EXPECT_TRUE(method->expectsBody());
    }
    EXPECT_TRUE(pool->getMethod(bytecode)->hasBody());
}

TEST_F(BindingTest, NumberInAnotherNamespaceTakesTheGeneralInvoker) {
    BlockModel model;
    const uint32_t other = model.pools.qualifiedName(model.pools.namespaceIndex(lb::ConstantKind::PackageNamespace, "geo"), "Number");
    const uint32_t f = model.method({}, other);
    model.body(f);
    model.addClass("Number", "Object");
    // The class was added under the plain name, so it is renamed here to make the method's return
    // type refer to a class of this block.
    model.block.instances.back().name = other;
    model.addScript();
    const std::vector<uint8_t> bytes = model.bytes();
    const std::vector<uintptr_t> table{codeAt(3)};
    CompiledBlockRecord record = recordOf(bytes, table, 0x12);
    BlockBindings::generalInvoker = 0x60;
    BlockBindings bindings(*loader_, nullptr, &record, 0, 0);
    PoolObject* pool = loader_->decode(bytes.data(), bytes.size(), reporter_.get(), domain_.get(), &bindings, 78);
    // The choice depends on the namespace as well as the name: geo's Number is an ordinary object
    // type and gets no floating-point invoker.
    EXPECT_EQ(thunkAddress(pool->getMethod(f)), 0x60u);
}

TEST_F(BindingTest, FillingFromAnEmptyTableLeavesNoNativeEntries) {
    BlockBindings bindings(*loader_, nullptr, nullptr, 4, 2);
    // A table holding nothing but its closing row. The -1 must not be used as an index into the
    // bindings.
    const NativeMethodEntry methods[] = {{0, 0, 0, -1, 0}};
    const NativeClassEntry classes[] = {{0, -1, 0, 0, 0, 0, 0, 0, 0, 0}};
    bindings.fillInMethods(methods);
    bindings.fillInClasses(classes);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(bindings.nativeMethod(i), nullptr);
    EXPECT_EQ(bindings.nativeClass(0), nullptr);
}

TEST_F(BindingTest, StubsFindTheirRecordAndParseOncePerCoreAndDomain) {
    BlockModel model;
    model.addClass("Stubbed", "Object");
    model.addScript();
    const std::vector<uint8_t> bytes = model.bytes();
    const std::vector<uintptr_t> table(model.block.methods.size(), 0);
    CompiledBlockRecord other = recordOf(bytes, table, 0x21);
    // Both records share the same bytes and table and differ only in digest, so finding the second
    // one proves that the digest decides.
    CompiledBlockRecord record = recordOf(bytes, table, 0x22);
    const CompiledBlockRecord* records[] = {&other, &record};
    loader_->setProgramRecords(records, 2);

    // No registered record has digest 0x23, so the load fails with error 1107.
    EXPECT_EQ(errorOf([&] { (void)decodeStub(stubFor(0x23)); }), 1107);
    PoolObject* first = decodeStub(stubFor(0x22));
    EXPECT_EQ(first->compiledRecord(), &record);
    // The same pointer comes back, so the second load reused the pool and parsed nothing.
    EXPECT_EQ(decodeStub(stubFor(0x22)), first);
    EXPECT_EQ(CompiledBlockRecordPools::instance().find(&record, &core()), first);
    // Two domains under the first load classes of their own: pools and traits apart from the first
    // domain's and from each other's, each parsed once.
    DomainUnder one(&gc(), *domain_);
    DomainUnder two(&gc(), *domain_);
    PoolObject* inOne = decodeStub(stubFor(0x22), &one);
    PoolObject* inTwo = decodeStub(stubFor(0x22), &two);
    for (PoolObject* pool : {inOne, inTwo}) {
        EXPECT_EQ(pool->compiledRecord(), &record);
        EXPECT_NE(pool, first);
        EXPECT_NE(pool->getClass(0), first->getClass(0));
    }
    EXPECT_NE(inOne->getClass(0), inTwo->getClass(0));
    // A repeated load through a sibling domain returns that domain's pool, not the first one made
    // for the record.
    EXPECT_EQ(decodeStub(stubFor(0x22), &one), inOne);
}

TEST_F(BindingTest, AFailedParseIsNeverReturnedByALaterLoad) {
    // A block that breaks in its classes section, after the pools and methods were built.
    BlockModel model;
    // The base class int is what makes the class section fail, with error 1103.
    model.addClass("Broken", "int");
    model.addScript();
    const std::vector<uint8_t> bytes = model.bytes();
    const std::vector<uintptr_t> table(model.block.methods.size(), 0);
    CompiledBlockRecord record = recordOf(bytes, table, 0x31);
    const CompiledBlockRecord* records[] = {&record};
    loader_->setProgramRecords(records, 1);
    EXPECT_EQ(errorOf([&] { (void)decodeStub(stubFor(0x31)); }), 1103);
    // The half-built pool must not stay registered, or the next load would return it as if it were
    // complete.
    EXPECT_EQ(CompiledBlockRecordPools::instance().find(&record, &core()), nullptr);
    // Getting the same error again shows that the block was parsed anew.
    EXPECT_EQ(errorOf([&] { (void)decodeStub(stubFor(0x31)); }), 1103);
}

TEST_F(BindingTest, ACoreThatGoesAwayLeavesNoEntries) {
    BlockModel model;
    model.addScript();
    const std::vector<uint8_t> bytes = model.bytes();
    const std::vector<uintptr_t> table(model.block.methods.size(), 0);
    CompiledBlockRecord record = recordOf(bytes, table, 0x41);
    const CompiledBlockRecord* records[] = {&record};
    loader_->setProgramRecords(records, 1);
    (void)decodeStub(stubFor(0x41));
    // Without an entry to begin with, the null result below would prove nothing.
    ASSERT_NE(CompiledBlockRecordPools::instance().find(&record, &core()), nullptr);
    // Only the loader is dropped; the core's address still serves as the lookup key afterwards.
    loader_.reset();
    EXPECT_EQ(CompiledBlockRecordPools::instance().find(&record, &core()), nullptr);
}

TEST_F(BindingTest, RecordMarksReachTheMethods) {
    BlockModel model;
    const uint32_t marked = model.method();
    const uint32_t plain = model.method();
    model.addScript();
    const std::vector<uint8_t> bytes = model.bytes();
    const std::vector<uintptr_t> table(model.block.methods.size(), 0);
    // One mark per method index: the 1 belongs to method 0, and the 0 for method 1 leaves it
    // plain.
    const std::vector<int32_t> marks{1, 0, 0};
    CompiledBlockRecord record = recordOf(bytes, table, 0x51);
    record.methodMarks = marks.data();
    BlockBindings bindings(*loader_, nullptr, &record, 0, 0);
    PoolObject* pool = loader_->decode(bytes.data(), bytes.size(), reporter_.get(), domain_.get(), &bindings, 78);
    EXPECT_TRUE(pool->getMethod(marked)->hasExtraFlag(MethodInfo::kRecordMark));
    EXPECT_FALSE(pool->getMethod(plain)->hasExtraFlag(MethodInfo::kRecordMark));
}

}  // namespace
}  // namespace vexcore::testing
