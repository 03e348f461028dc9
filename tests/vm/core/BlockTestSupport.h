#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/core/ThrowTestCore.h"
#include "tools/lsc/block/Block.h"
#include "tools/lsc/block/BlockWriter.h"
#include "tools/lsc/block/PoolBuilder.h"
#include "vm/core/BlockBindings.h"
#include "vm/core/BlockDomainTable.h"
#include "vm/core/BlockErrorThrower.h"
#include "vm/core/BlockLoader.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/Traits.h"

namespace vexcore::testing {

namespace lb = lsc::block;

// A block under construction with the lsc block model: classes and scripts get their initialisers
// made for them.
struct BlockModel {
    lb::Block block;
    lb::PoolBuilder pools{block.pools};

    uint32_t method(std::vector<uint32_t> params = {}, uint32_t returnType = 0, std::string_view name = "",
                    uint8_t flags = 0, std::vector<lb::ConstantValue> optional = {}) {
        lb::MethodSignature signature;
        signature.parameterTypes = std::move(params);
        signature.returnType = returnType;
        signature.name = name.empty() ? 0 : pools.stringIndex(name);
        signature.flags = flags;
        signature.optionalValues = std::move(optional);
        block.methods.push_back(signature);
        return static_cast<uint32_t>(block.methods.size() - 1);
    }
    // A body for method: returnvoid.
    void body(uint32_t methodIndex, std::vector<lb::Trait> traits = {}) {
        lb::MethodBody body;
        body.method = methodIndex;
        body.maxStack = 1;
        body.localCount = 1;
        body.initScopeDepth = 0;
        body.maxScopeDepth = 1;
        body.code = {0x47};
        body.traits = std::move(traits);
        block.bodies.push_back(body);
    }
    uint32_t name(std::string_view local) { return pools.publicName(local); }
    // A class; answers its class index.
    uint32_t addClass(std::string_view className, std::string_view baseName, std::vector<lb::Trait> traits = {},
                      uint8_t flags = 0, std::vector<uint32_t> interfaces = {}, std::vector<lb::Trait> staticTraits = {}) {
        lb::InstanceInfo instance;
        instance.name = name(className);
        instance.superName = baseName.empty() ? 0 : name(baseName);
        instance.flags = flags;
        instance.interfaces = std::move(interfaces);
        instance.initializer = method();
        instance.traits = std::move(traits);
        block.instances.push_back(instance);
        lb::ClassInfo info;
        info.initializer = method();
        info.traits = std::move(staticTraits);
        block.classes.push_back(info);
        return static_cast<uint32_t>(block.classes.size() - 1);
    }
    // Two classes called className, one in package first and one in package second; answers a name
    // that finds both (className in the set of the two packages).
    uint32_t classInTwoPackages(std::string_view className, std::string_view first, std::string_view second) {
        const uint32_t firstNs = pools.namespaceIndex(lb::ConstantKind::PackageNamespace, first);
        const uint32_t secondNs = pools.namespaceIndex(lb::ConstantKind::PackageNamespace, second);
        for (const uint32_t ns : {firstNs, secondNs}) {
            addClass(className, "Object");
            block.instances.back().name = pools.qualifiedName(ns, className);
        }
        return pools.multinameIndex(
            lb::Multiname::inSet(pools.stringIndex(className), pools.namespaceSetIndex({firstNs, secondNs})));
    }
    // A script defining every class of the block (and extra traits).
    void addScript(std::vector<lb::Trait> traits = {}) {
        lb::ScriptInfo script;
        script.initializer = method();
        for (uint32_t i = 0; i < block.instances.size(); ++i) {
            lb::Trait trait;
            trait.kind = lb::TraitKind::Class;
            trait.name = block.instances[i].name;
            trait.classIndex = i;
            script.traits.push_back(trait);
        }
        for (auto& trait : traits) script.traits.push_back(trait);
        block.scripts.push_back(script);
    }
    [[nodiscard]] std::vector<uint8_t> bytes() const {
        auto written = lb::BlockWriter::write(block, lb::InstructionCheck::None);
        EXPECT_TRUE(written.ok());
        return written.ok() ? written.value() : std::vector<uint8_t>{};
    }
};

// The engine's builtin classes as far as blocks need them.
inline std::vector<uint8_t> builtinBlock() {
    BlockModel model;
    model.addClass("Object", "");
    model.addClass("Class", "Object", {}, lb::instance_flags::kFinal);
    model.addClass("Function", "Object");
    for (const char* name : {"Number", "int", "uint", "Boolean", "String", "Namespace"}) {
        model.addClass(name, "Object", {}, lb::instance_flags::kFinal | lb::instance_flags::kSealed);
    }
    model.addScript();
    return model.bytes();
}

// A core, its block loader and domain, a reporter over two recording error classes, and the builtin
// block already loaded.
class BlockTest : public ThrowTest {
protected:
    void SetUp() override {
        ThrowTest::SetUp();
        loadBuiltins(builtinBlock());
    }
    // Makes the error classes, the reporter, the loader and the domain, and loads builtins as the
    // builtin block (after ThrowTest::SetUp).
    void loadBuiltins(const std::vector<uint8_t>& builtins) {
        verifyErrors_ = std::make_unique<RecordingErrorClass>(core().thrower);
        referenceErrors_ = std::make_unique<RecordingErrorClass>(core().thrower);
        reporter_ = std::make_unique<BlockErrorThrower>(*verifyErrors_, *referenceErrors_);
        loader_.reset(new BlockLoader(core()));
        domain_.reset(new BlockDomainTable(&gc()));
        BlockBindings bindings(*loader_, nullptr, nullptr, 32, 16);
        builtinPool_ = loader_->decode(builtins.data(), builtins.size(), reporter_.get(), domain_.get(), &bindings, 78);
    }
    void TearDown() override {
        domain_.reset();
        loader_.reset();
        reporter_.reset();
        verifyErrors_.reset();
        referenceErrors_.reset();
        ThrowTest::TearDown();
    }

    // Loads a block as user code (bindings without native entries).
    PoolObject* load(const std::vector<uint8_t>& bytes) {
        BlockBindings bindings(*loader_, nullptr, nullptr, 0, 0);
        return loader_->decode(bytes.data(), bytes.size(), reporter_.get(), domain_.get(), &bindings, 78);
    }
    // The error id body throws (0 when it returns): VerifyErrors positive, ReferenceErrors negative.
    template <typename Body>
    int32_t errorOf(Body&& body) {
        const std::size_t verifyBefore = verifyErrors_->made.size();
        const std::size_t referenceBefore = referenceErrors_->made.size();
        if (catchThrow(body) == nullptr) return 0;
        if (verifyErrors_->made.size() > verifyBefore) return verifyErrors_->made.back().id;
        if (referenceErrors_->made.size() > referenceBefore) return -referenceErrors_->made.back().id;
        return 0;
    }
    [[nodiscard]] std::string lastMessage() const { return verifyErrors_->made.empty() ? "" : verifyErrors_->made.back().message; }
    [[nodiscard]] String* interned(const char* text) { return core().internStringLatin1(text); }
    [[nodiscard]] Namespace* publicNs() { return core().publicNamespaceForVersion(78); }

    std::unique_ptr<RecordingErrorClass> verifyErrors_;
    std::unique_ptr<RecordingErrorClass> referenceErrors_;
    std::unique_ptr<BlockErrorThrower> reporter_;
    std::unique_ptr<BlockLoader> loader_;
    std::unique_ptr<BlockDomainTable> domain_;
    PoolObject* builtinPool_ = nullptr;
};

}  // namespace vexcore::testing
