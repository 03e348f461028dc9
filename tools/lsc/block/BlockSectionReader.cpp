/*
 * Reads everything that follows the constant pools and appends it to the block in the order of the
 * bytes. Each section relies on what was stored before it: indices are checked against pools and
 * tables already filled, and a failed check leaves through the reader's fail() with the offset
 * where the field began. The class count and the per-method body marks are the state kept between
 * sections.
 */
#include "tools/lsc/block/BlockSectionReader.h"

#include <algorithm>
#include <string>

namespace lsc::block {

namespace {

// Interface counts above this are refused before anything is read.
constexpr std::uint32_t kMaxInterfaceCount = 0x0FFFFFFF;

}  // namespace

// This order is the format's and also serves the checks: metadata must exist before the traits
// that refer to it, classCount_ must be set before the first class trait is read, and all classes
// must be in place before scripts and bodies name them.
void BlockSectionReader::read() {
  readMethods();
  readMetadata();
  classCount_ = readCount("class");
  readInstances(classCount_);
  readClasses(classCount_);
  readScripts();
  readBodies();
}

// An entry takes at least one byte, so a count above the bytes left cannot be true and is refused
// before any loop or allocation uses it: 300 traits with 20 bytes left fail here. The bytes left
// are measured after the count itself. A minimum of 1 makes even a count of 0 fail when nothing
// follows it.
std::uint32_t BlockSectionReader::readCount(const char* what, std::uint32_t minimum) {
  const std::size_t start = reader_.position();
  const std::uint32_t count = reader_.u30();
  if (std::max(count, minimum) > reader_.remaining()) {
    reader_.fail(BlockErrorReason::CountTooLarge, start,
                 std::string(what) + " count " + std::to_string(count) + " with " +
                     std::to_string(reader_.remaining()) + " bytes left");
  }
  return count;
}

// The limit is the full size of the pool or table. For a pool, this includes the reserved entry 0:
// size 3 admits 1 and 2, and 0 only where the caller allows it. The position is saved first so
// that the error points at the index and not behind it.
std::uint32_t BlockSectionReader::readIndex(std::size_t limit, const char* what, bool zeroAllowed) {
  const std::size_t start = reader_.position();
  const std::uint32_t index = reader_.u30();
  if (index >= limit || (index == 0 && !zeroAllowed)) {
    reader_.fail(BlockErrorReason::IndexOutOfRange, start,
                 std::string(what) + " " + std::to_string(index) + " out of range (count " + std::to_string(limit) + ")");
  }
  return index;
}

std::uint32_t BlockSectionReader::readDeclaredName() {
  const std::size_t start = reader_.position();
  const std::uint32_t index = readIndex(block_.pools.multinames.size(), "declared name", false);
  // A class or trait name is a qualified name with a namespace and a local name, or a
  // local name with a namespace set; never an attribute or a name with run-time parts.
  const Multiname& name = block_.pools.multinames[index];
  const bool qualified = name.kind == ConstantKind::QName && name.ns != 0 && name.name != 0;
  const bool inSet = name.kind == ConstantKind::Multiname && name.name != 0;
  if (!qualified && !inSet) {
    reader_.fail(BlockErrorReason::BadDeclaredName, start,
                 "multiname " + std::to_string(index) + " of kind " + std::string(constantKindName(
                                                                          static_cast<std::uint8_t>(name.kind))));
  }
  return index;
}

// The two layouts differ by one byte: with Always the kind byte is present even after index 0,
// otherwise index 0 ends the value. Choosing the wrong one would shift every later field. The
// index is not compared with a pool here, so users of the value must do that.
ConstantValue BlockSectionReader::readValue(KindByte kindByte) {
  ConstantValue value;
  value.index = reader_.u30();
  if (value.index != 0 || kindByte == KindByte::Always) value.kind = static_cast<ConstantKind>(reader_.u8());
  return value;
}

void BlockSectionReader::readMethods() {
  const std::uint32_t count = readCount("method", 1);
  // One mark per method, sized here and used by readBodies to notice a second body.
  methodHasBody_.assign(count, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    MethodSignature method;
    const std::uint32_t parameterCount = reader_.u30();
    method.returnType = readTypeName();
    for (std::uint32_t p = 0; p < parameterCount; ++p) method.parameterTypes.push_back(readTypeName());
    method.name = reader_.u30();
    const std::uint8_t flags = reader_.u8();
    // Both bits only say whether more fields follow. They are dropped from the model, where the
    // filled vectors carry that fact, while the tests below use the raw byte.
    method.flags = flags & ~(method_flags::kHasOptional | method_flags::kHasParamNames);
    if (flags & method_flags::kHasOptional) {
      const std::size_t start = reader_.position();
      const std::uint32_t optionCount = reader_.u30();
      // A set flag promises at least one value: with 3 parameters, counts 1 to 3 pass, and 0 or 4
      // fail.
      if (optionCount == 0 || optionCount > parameterCount) {
        reader_.fail(BlockErrorReason::BadOptionCount, start,
                     std::to_string(optionCount) + " optional of " + std::to_string(parameterCount) + " parameters");
      }
      for (std::uint32_t o = 0; o < optionCount; ++o) method.optionalValues.push_back(readValue(KindByte::Always));
    }
    if (flags & method_flags::kHasParamNames) {
      for (std::uint32_t p = 0; p < parameterCount; ++p) method.parameterNames.push_back(reader_.u30());
    }
    block_.methods.push_back(std::move(method));
  }
}

void BlockSectionReader::readMetadata() {
  const std::uint32_t count = readCount("metadata");
  for (std::uint32_t i = 0; i < count; ++i) {
    MetadataEntry entry;
    entry.name = readIndex(block_.pools.strings.size(), "metadata name", false);
    const std::uint32_t itemCount = reader_.u30();
    for (std::uint32_t item = 0; item < itemCount; ++item) {
      MetadataItem pair;
      // Key and value are kept as read; only the entry's name is checked against the string pool,
      // with 0 refused.
      pair.key = reader_.u30();
      pair.value = reader_.u30();
      entry.items.push_back(pair);
    }
    block_.metadata.push_back(std::move(entry));
  }
}

void BlockSectionReader::readInstances(std::uint32_t classCount) {
  for (std::uint32_t i = 0; i < classCount; ++i) {
    InstanceInfo instance;
    instance.name = readDeclaredName();
    instance.superName = readTypeName();
    const std::uint8_t flags = reader_.u8();
    // As with method flags, the bit only announces a field, so the model keeps the namespace index
    // in its place.
    instance.flags = flags & ~instance_flags::kProtectedNamespace;
    if (flags & instance_flags::kProtectedNamespace) {
      instance.protectedNamespace = readIndex(block_.pools.namespaces.size(), "namespace index");
    }
    const std::size_t start = reader_.position();
    const std::uint32_t interfaceCount = reader_.u30();
    if (interfaceCount > kMaxInterfaceCount) {
      reader_.fail(BlockErrorReason::CountTooLarge, start, "interface count " + std::to_string(interfaceCount));
    }
    for (std::uint32_t k = 0; k < interfaceCount; ++k) {
      instance.interfaces.push_back(readIndex(block_.pools.multinames.size(), "interface name", false));
    }
    instance.initializer = readMethodIndex();
    // No class entry exists yet, so a class trait here names a class before its definition.
    instance.traits = readTraits(0);
    block_.instances.push_back(std::move(instance));
  }
}

void BlockSectionReader::readClasses(std::uint32_t classCount) {
  for (std::uint32_t i = 0; i < classCount; ++i) {
    ClassInfo info;
    info.initializer = readMethodIndex();
    // Class i may name only classes with a lower index: the traits of class 2 can refer to 0 and
    // 1, but not to 2 itself.
    info.traits = readTraits(i);
    block_.classes.push_back(std::move(info));
  }
}

void BlockSectionReader::readScripts() {
  const std::uint32_t count = readCount("script");
  const auto classCount = static_cast<std::uint32_t>(block_.classes.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    ScriptInfo script;
    script.initializer = readMethodIndex();
    // All class entries have been read by now, so a script trait may name any of them.
    script.traits = readTraits(classCount);
    block_.scripts.push_back(std::move(script));
  }
}

void BlockSectionReader::readBodies() {
  const std::uint32_t count = reader_.u30();
  const auto classCount = static_cast<std::uint32_t>(block_.classes.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    MethodBody body;
    const std::size_t start = reader_.position();
    body.method = readMethodIndex();
    // A native method is exempt from the duplicate check; each body given for one is still read
    // and stored.
    const bool native = (block_.methods[body.method].flags & method_flags::kNative) != 0;
    if (methodHasBody_[body.method] && !native) {
      reader_.fail(BlockErrorReason::DuplicateBody, start, "method " + std::to_string(body.method));
    }
    methodHasBody_[body.method] = true;
    body.maxStack = reader_.u30();
    body.localCount = reader_.u30();
    body.initScopeDepth = reader_.u30();
    body.maxScopeDepth = reader_.u30();
    const std::size_t lengthStart = reader_.position();
    const std::uint32_t codeLength = reader_.u30();
    // Like strings, code must end before the block's last byte.
    if (codeLength >= reader_.remaining()) {
      // With 10 bytes left, 9 is the longest code accepted. The handler count and the trait count
      // still have to follow it.
      reader_.fail(BlockErrorReason::CodePastEnd, lengthStart,
                   std::to_string(codeLength) + " bytes of code with " + std::to_string(reader_.remaining()) +
                       " bytes left");
    }
    const auto code = reader_.bytes(codeLength);
    body.code.assign(code.begin(), code.end());
    const std::uint32_t handlerCount = reader_.u30();
    for (std::uint32_t h = 0; h < handlerCount; ++h) {
      ExceptionHandler handler;
      // These three are stored as read, without a comparison with the code's length.
      handler.from = reader_.u30();
      handler.to = reader_.u30();
      handler.target = reader_.u30();
      handler.type = readTypeName();
      handler.name = readIndex(block_.pools.multinames.size(), "multiname index");
      body.handlers.push_back(handler);
    }
    body.traits = readTraits(classCount);
    block_.bodies.push_back(std::move(body));
  }
}

std::vector<Trait> BlockSectionReader::readTraits(std::uint32_t classesDefined) {
  const std::uint32_t count = readCount("trait");
  std::vector<Trait> traits;
  // Reserving is bounded by the input, since readCount has already held the count to the bytes
  // left.
  traits.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) traits.push_back(readTrait(classesDefined));
  return traits;
}

Trait BlockSectionReader::readTrait(std::uint32_t classesDefined) {
  Trait trait;
  trait.name = readDeclaredName();
  const std::size_t kindStart = reader_.position();
  const std::uint8_t kindByte = reader_.u8();
  // One byte carries both the kind and the attribute bits, so the kind is masked out before it is
  // compared.
  const std::uint8_t kind = kindByte & trait_attributes::kKindMask;
  // Tested ahead of the general check so that function traits get a message of their own.
  if (kind == 5) {
    reader_.fail(BlockErrorReason::UnknownTraitKind, kindStart, "function traits are not supported");
  }
  if (!vexcore::isTraitKind(kind)) {
    reader_.fail(BlockErrorReason::UnknownTraitKind, kindStart, "trait kind " + std::to_string(kind));
  }
  // The cast comes after the kind check, so the switch below can do without a default.
  trait.kind = static_cast<TraitKind>(kind);
  trait.isFinal = (kindByte & trait_attributes::kFinal) != 0;
  trait.isOverride = (kindByte & trait_attributes::kOverride) != 0;
  switch (trait.kind) {
    case TraitKind::Slot:
    case TraitKind::Const:
      trait.slotId = reader_.u30();
      trait.typeName = readTypeName();
      trait.value = readValue(KindByte::UnlessIndexIsZero);
      break;
    case TraitKind::Method:
    case TraitKind::Getter:
    case TraitKind::Setter:
      trait.dispatchId = reader_.u30();
      trait.method = readMethodIndex();
      break;
    case TraitKind::Class: {
      trait.slotId = reader_.u30();
      const std::size_t start = reader_.position();
      trait.classIndex = readIndex(classCount_, "class index");
      // Two different failures: with 3 classes in the block and 1 defined so far, index 4 is out
      // of range, index 2 comes before its definition, and index 0 passes. Instance traits are
      // read with 0 defined, so no class trait passes there.
      if (trait.classIndex >= classesDefined) {
        reader_.fail(BlockErrorReason::ClassBeforeDefinition, start, "class " + std::to_string(trait.classIndex));
      }
      break;
    }
  }
  // The metadata list follows the fields of the kind, so it can be read only after the switch. The
  // bit itself is not kept; a non-empty list stands for it.
  if (kindByte & trait_attributes::kMetadata) {
    const std::uint32_t count = reader_.u30();
    for (std::uint32_t i = 0; i < count; ++i) {
      trait.metadata.push_back(readIndex(block_.metadata.size(), "metadata index"));
    }
  }
  return trait;
}

}  // namespace lsc::block
