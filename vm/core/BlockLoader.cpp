#include "vm/core/BlockLoader.h"

#include <string_view>

#include "platform/gc/GC.h"
#include "vm/builtins/String.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/BlockBuffer.h"
#include "vm/core/BlockParser.h"
#include "vm/core/CompiledBlockRecordPools.h"
#include "vm/core/Namespace.h"
#include "vm/core/PoolObject.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Traits.h"

namespace vexcore {

BlockLoader::BlockLoader(VmCore& core)
    : GCRoot(core.gc(), this, sizeof(*this), true),
      core_(core),
      emptySecondaryList_(static_cast<Traits**>(core.gc()->alloc(sizeof(Traits*), pelgc::GC::kZero))) {}

BlockLoader::~BlockLoader() { CompiledBlockRecordPools::instance().forgetCore(&core_); }

PoolObject* BlockLoader::decode(const uint8_t* bytes, std::size_t length, BlockErrorReporter* toplevel,
                                BlockDomain* domain, BlockBindings* bindings, int32_t apiVersion) {
    return decode(BlockBuffer::copyOf(core_.gc(), bytes, length), toplevel, domain, bindings, apiVersion);
}

PoolObject* BlockLoader::decode(BlockBuffer* buffer, BlockErrorReporter* toplevel, BlockDomain* domain,
                                BlockBindings* bindings, int32_t apiVersion) {
    return BlockParser::decode(*this, buffer, toplevel, domain, bindings, apiVersion);
}

void BlockLoader::initBuiltinTraits(PoolObject* pool) {
    // The builtin classes are found by their public names in the builtin block.
    static constexpr std::pair<std::string_view, BuiltinType> kInstanceTypes[] = {
        {"Object", BuiltinType::kObject},     {"Class", BuiltinType::kClass},
        {"Function", BuiltinType::kFunction}, {"Namespace", BuiltinType::kNamespace},
        {"Boolean", BuiltinType::kBoolean},   {"Number", BuiltinType::kNumber},
        {"int", BuiltinType::kInt},           {"uint", BuiltinType::kUint},
        {"String", BuiltinType::kString},     {"Array", BuiltinType::kArray},
        {"Error", BuiltinType::kError},       {"Date", BuiltinType::kDate},
        {"RegExp", BuiltinType::kRegExp},     {"XML", BuiltinType::kXML},
        {"XMLList", BuiltinType::kXMLList},   {"QName", BuiltinType::kQName},
        {"Math", BuiltinType::kMath},         {"MethodClosure", BuiltinType::kMethodClosure},
        {"Vector", BuiltinType::kVector},     {"Vector$object", BuiltinType::kVectorObject},
        {"Vector$int", BuiltinType::kVectorInt}, {"Vector$uint", BuiltinType::kVectorUint},
        {"Vector$double", BuiltinType::kVectorDouble},
    };
    builtinsLoaded_ = true;
    // A public name is found through the newest public namespace.
    Namespace* publicNs = core_.publicNamespaceForVersion(ApiVersions::kHighestVersion);
    for (const auto& [name, type] : kInstanceTypes) {
        String* interned = core_.internStringLatin1(name.data(), static_cast<int32_t>(name.size()));
        if (Traits* traits = pool->lookupClass(interned, publicNs)) {
            traits->setBuiltinType(type);
            setBuiltinTraits(type, traits);
        }
    }
    // The two singleton types.
    Traits* voidType = Traits::create(pool, nullptr, 0, 0, 0, TraitsKind::kSingleton);
    voidType->setName(core_.publicNamespace(), core_.internStringLatin1("void"));
    voidType->setBuiltinType(BuiltinType::kVoid);
    voidType->setFinal();
    setBuiltinTraits(BuiltinType::kVoid, voidType);
    Traits* nullType = Traits::create(pool, nullptr, 0, 0, 0, TraitsKind::kSingleton);
    nullType->setName(core_.publicNamespace(), core_.internStringLatin1("null"));
    nullType->setBuiltinType(BuiltinType::kNull);
    nullType->setFinal();
    setBuiltinTraits(BuiltinType::kNull, nullType);
    // "void" is a type name of every block.
    pool->addClassDefinition(voidType->name(), core_.publicNamespaceForVersion(0), voidType);
}

void BlockLoader::completeBuiltinTraits(PoolObject*) {}

bool BlockLoader::trace(pelgc::GC* gc, std::size_t) {
    for (const Traits* traits : builtins_) gc->traceObject(traits);
    gc->traceObject(emptySecondaryList_);
    for (const PoolObject* pool : livePools_) gc->traceObject(pool);
    bindingsCache_.trace(gc);
    metadataCache_.trace(gc);
    signatureCache_.trace(gc);
    return false;
}

}  // namespace vexcore
