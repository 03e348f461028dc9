#include "tools/lsc/block/BlockWriter.h"

#include <string>

#include "tools/lsc/block/BlockFormatError.h"
#include "tools/lsc/block/BlockReader.h"
#include "tools/lsc/block/InstructionDecoder.h"

namespace lsc::block {

BlockResult<std::vector<std::uint8_t>> BlockWriter::write(const Block& block, InstructionCheck check) {
  BlockWriter writer(check);
  try {
    writer.writeBlock(block);
  } catch (const BlockFormatError& failure) {
    return failure.error();
  }
  std::vector<std::uint8_t> bytes = writer.out_.take();
  // Whatever the model held, what we hand out must parse.
  const BlockResult<Block> readBack = BlockReader::read(bytes);
  if (!readBack.ok()) {
    BlockError error = readBack.error();
    error.detail = "the written block does not read back: " + error.detail;
    return error;
  }
  return bytes;
}

void BlockWriter::fail(BlockErrorReason reason, std::string detail) const {
  throw BlockFormatError(BlockError{reason, out_.size(), std::move(detail)});
}

void BlockWriter::u30(std::uint64_t value, const char* what) {
  if (value >= kU30Limit) fail(BlockErrorReason::InvalidModel, std::string(what) + " " + std::to_string(value) + " does not fit a u30");
  out_.u30(static_cast<std::uint32_t>(value));
}

void BlockWriter::value(const ConstantValue& value, KindByte kindByte) {
  u30(value.index, "value index");
  if (value.index != 0 && !isValueKind(static_cast<std::uint8_t>(value.kind))) {
    fail(BlockErrorReason::InvalidModel, "value kind " + std::to_string(static_cast<int>(value.kind)));
  }
  if (value.index != 0 || kindByte == KindByte::Always) kind(value.kind);
}

void BlockWriter::writeBlock(const Block& block) {
  const bool accepted = (block.majorVersion == 46 && block.minorVersion == 16) ||
                        (block.majorVersion == 47 && block.minorVersion == 12);
  if (!accepted) {
    fail(BlockErrorReason::UnsupportedVersion,
         "version " + std::to_string(block.majorVersion) + "." + std::to_string(block.minorVersion));
  }
  if (block.instances.size() != block.classes.size()) {
    fail(BlockErrorReason::InvalidModel, std::to_string(block.instances.size()) + " instances for " +
                                             std::to_string(block.classes.size()) + " classes");
  }
  out_.u16(block.minorVersion);
  out_.u16(block.majorVersion);
  writePools(block.pools);
  count(block.methods.size(), "method count");
  for (const MethodSignature& method : block.methods) writeMethod(method);
  count(block.metadata.size(), "metadata count");
  for (const MetadataEntry& entry : block.metadata) writeMetadata(entry);
  count(block.classes.size(), "class count");
  for (const InstanceInfo& instance : block.instances) writeInstance(instance);
  for (const ClassInfo& info : block.classes) {
    u30(info.initializer, "class initializer");
    writeTraits(info.traits);
  }
  count(block.scripts.size(), "script count");
  for (const ScriptInfo& script : block.scripts) {
    u30(script.initializer, "script initializer");
    writeTraits(script.traits);
  }
  count(block.bodies.size(), "body count");
  for (const MethodBody& body : block.bodies) writeBody(body);
}

void BlockWriter::writePools(const ConstantPools& pools) {
  // Every pool list holds its implied entry 0, which is not written.
  count(pools.ints.size(), "int count");
  for (std::size_t i = 1; i < pools.ints.size(); ++i) out_.s32(pools.ints[i]);
  count(pools.uints.size(), "uint count");
  for (std::size_t i = 1; i < pools.uints.size(); ++i) out_.u32(pools.uints[i]);
  count(pools.doubles.size(), "double count");
  for (std::size_t i = 1; i < pools.doubles.size(); ++i) out_.d64(pools.doubles[i]);
  count(pools.strings.size(), "string count");
  for (std::size_t i = 1; i < pools.strings.size(); ++i) {
    count(pools.strings[i].size(), "string length");
    out_.raw({reinterpret_cast<const std::uint8_t*>(pools.strings[i].data()), pools.strings[i].size()});
  }
  count(pools.namespaces.size(), "namespace count");
  for (std::size_t i = 1; i < pools.namespaces.size(); ++i) {
    if (!isNamespaceKind(static_cast<std::uint8_t>(pools.namespaces[i].kind))) {
      fail(BlockErrorReason::UnknownNamespaceKind, "namespace " + std::to_string(i));
    }
    kind(pools.namespaces[i].kind);
    u30(pools.namespaces[i].name, "namespace name");
  }
  count(pools.namespaceSets.size(), "namespace set count");
  for (std::size_t i = 1; i < pools.namespaceSets.size(); ++i) {
    count(pools.namespaceSets[i].namespaces.size(), "namespace set size");
    for (std::uint32_t ns : pools.namespaceSets[i].namespaces) u30(ns, "namespace index");
  }
  count(pools.multinames.size(), "multiname count");
  for (std::size_t i = 1; i < pools.multinames.size(); ++i) writeMultiname(pools.multinames[i]);
}

void BlockWriter::writeMultiname(const Multiname& name) {
  if (!isMultinameKind(static_cast<std::uint8_t>(name.kind))) {
    fail(BlockErrorReason::UnknownMultinameKind, "kind " + std::to_string(static_cast<int>(name.kind)));
  }
  kind(name.kind);
  switch (name.kind) {
    case ConstantKind::QName:
    case ConstantKind::QNameAttribute:
      u30(name.ns, "namespace index");
      u30(name.name, "name index");
      break;
    case ConstantKind::RtQName:
    case ConstantKind::RtQNameAttribute:
      u30(name.name, "name index");
      break;
    case ConstantKind::Multiname:
    case ConstantKind::MultinameAttribute:
      u30(name.name, "name index");
      u30(name.namespaceSet, "namespace set index");
      break;
    case ConstantKind::MultinameLate:
    case ConstantKind::MultinameLateAttribute:
      u30(name.namespaceSet, "namespace set index");
      break;
    case ConstantKind::TypeName:
      if (name.parameters.size() != 1) {
        fail(BlockErrorReason::BadTypeName, "type name with " + std::to_string(name.parameters.size()) + " parameters");
      }
      u30(name.base, "type name base");
      count(name.parameters.size(), "type parameter count");
      u30(name.parameters.front(), "type parameter");
      break;
    default:  // RtQNameLate and RtQNameLateAttribute carry no fields
      break;
  }
}

void BlockWriter::writeMethod(const MethodSignature& method) {
  const std::size_t parameterCount = method.parameterTypes.size();
  if (method.optionalValues.size() > parameterCount) {
    fail(BlockErrorReason::BadOptionCount, std::to_string(method.optionalValues.size()) + " defaults for " +
                                               std::to_string(parameterCount) + " parameters");
  }
  if (!method.parameterNames.empty() && method.parameterNames.size() != parameterCount) {
    fail(BlockErrorReason::InvalidModel, std::to_string(method.parameterNames.size()) + " parameter names for " +
                                             std::to_string(parameterCount) + " parameters");
  }
  count(parameterCount, "parameter count");
  u30(method.returnType, "return type");
  for (std::uint32_t type : method.parameterTypes) u30(type, "parameter type");
  u30(method.name, "method name");
  std::uint8_t flags = method.flags & ~(method_flags::kHasOptional | method_flags::kHasParamNames);
  if (!method.optionalValues.empty()) flags |= method_flags::kHasOptional;
  if (!method.parameterNames.empty()) flags |= method_flags::kHasParamNames;
  out_.u8(flags);
  if (!method.optionalValues.empty()) {
    count(method.optionalValues.size(), "optional count");
    // A default's kind byte is there even when its index is 0.
    for (const ConstantValue& option : method.optionalValues) value(option, KindByte::Always);
  }
  for (std::uint32_t name : method.parameterNames) u30(name, "parameter name");
}

void BlockWriter::writeMetadata(const MetadataEntry& entry) {
  u30(entry.name, "metadata name");
  count(entry.items.size(), "metadata item count");
  for (const MetadataItem& item : entry.items) {
    u30(item.key, "metadata key");
    u30(item.value, "metadata value");
  }
}

void BlockWriter::writeInstance(const InstanceInfo& instance) {
  u30(instance.name, "class name");
  u30(instance.superName, "base class name");
  std::uint8_t flags = instance.flags & ~instance_flags::kProtectedNamespace;
  if (instance.protectedNamespace != 0) flags |= instance_flags::kProtectedNamespace;
  out_.u8(flags);
  if (instance.protectedNamespace != 0) u30(instance.protectedNamespace, "protected namespace");
  count(instance.interfaces.size(), "interface count");
  for (std::uint32_t name : instance.interfaces) u30(name, "interface name");
  u30(instance.initializer, "instance initializer");
  writeTraits(instance.traits);
}

void BlockWriter::writeBody(const MethodBody& body) {
  if (check_ == InstructionCheck::EmittableOnly) checkCode(body);
  u30(body.method, "body method");
  u30(body.maxStack, "max stack");
  u30(body.localCount, "local count");
  u30(body.initScopeDepth, "init scope depth");
  u30(body.maxScopeDepth, "max scope depth");
  count(body.code.size(), "code length");
  out_.raw(body.code);
  count(body.handlers.size(), "exception count");
  for (const ExceptionHandler& handler : body.handlers) {
    u30(handler.from, "handler start");
    u30(handler.to, "handler end");
    u30(handler.target, "handler target");
    u30(handler.type, "handler type");
    u30(handler.name, "handler name");
  }
  writeTraits(body.traits);
}

void BlockWriter::checkCode(const MethodBody& body) const {
  InstructionDecoder decoder(body.code);
  while (!decoder.atEnd()) {
    const DecodedInstruction decoded = decoder.next();
    const vexcore::OpcodeInfo& info = decoded.instruction.info();
    const std::string where = " at code offset " + std::to_string(decoded.instruction.offset) + " of method " +
                              std::to_string(body.method);
    if (info.status != vexcore::OpcodeStatus::Emittable) {
      fail(BlockErrorReason::ForbiddenInstruction, std::string(info.mnemonic) + where);
    }
    if (decoded.status != DecodeStatus::Ok) {
      fail(BlockErrorReason::InvalidModel, std::string(info.mnemonic) + " is cut off" + where);
    }
  }
}

void BlockWriter::writeTraits(const std::vector<Trait>& traits) {
  count(traits.size(), "trait count");
  for (const Trait& trait : traits) {
    u30(trait.name, "trait name");
    const auto kindValue = static_cast<std::uint8_t>(trait.kind);
    if (kindValue > static_cast<std::uint8_t>(TraitKind::Const) || kindValue == 5) {
      fail(BlockErrorReason::UnknownTraitKind, "trait kind " + std::to_string(kindValue));
    }
    std::uint8_t kindByte = kindValue;
    if (trait.isFinal) kindByte |= trait_attributes::kFinal;
    if (trait.isOverride) kindByte |= trait_attributes::kOverride;
    if (!trait.metadata.empty()) kindByte |= trait_attributes::kMetadata;
    out_.u8(kindByte);
    switch (trait.kind) {
      case TraitKind::Slot:
      case TraitKind::Const:
        u30(trait.slotId, "slot id");
        u30(trait.typeName, "slot type");
        value(trait.value, KindByte::UnlessIndexIsZero);
        break;
      case TraitKind::Method:
      case TraitKind::Getter:
      case TraitKind::Setter:
        u30(trait.dispatchId, "dispatch id");
        u30(trait.method, "method index");
        break;
      case TraitKind::Class:
        u30(trait.slotId, "slot id");
        u30(trait.classIndex, "class index");
        break;
    }
    if (!trait.metadata.empty()) {
      count(trait.metadata.size(), "metadata count");
      for (std::uint32_t index : trait.metadata) u30(index, "metadata index");
    }
  }
}

}  // namespace lsc::block
