#include "tools/lsc/block/ConstantPoolReader.h"

#include <string>

namespace lsc::block {

namespace {

std::string outOfRange(const char* what, std::uint32_t index, std::size_t limit) {
  return std::string(what) + " " + std::to_string(index) + " out of range (count " + std::to_string(limit) + ")";
}

}  // namespace

ConstantPools ConstantPoolReader::read() {
  ConstantPools pools;
  readInts(pools);
  readUints(pools);
  readDoubles(pools);
  readStrings(pools);
  readNamespaces(pools);
  readNamespaceSets(pools);
  readMultinames(pools);
  return pools;
}

std::uint32_t ConstantPoolReader::readCount(const char* what) {
  const std::size_t start = reader_.position();
  const std::uint32_t count = reader_.u30();
  if (count > reader_.remaining()) {
    reader_.fail(BlockErrorReason::CountTooLarge, start,
                 std::string(what) + " count " + std::to_string(count) + " with " +
                     std::to_string(reader_.remaining()) + " bytes left");
  }
  return count;
}

std::uint32_t ConstantPoolReader::readIndex(std::size_t limit, const char* what) {
  const std::size_t start = reader_.position();
  const std::uint32_t index = reader_.u30();
  if (index >= limit) reader_.fail(BlockErrorReason::IndexOutOfRange, start, outOfRange(what, index, limit));
  return index;
}

void ConstantPoolReader::readInts(ConstantPools& pools) {
  const std::uint32_t count = readCount("int pool");
  for (std::uint32_t i = 1; i < count; ++i) pools.ints.push_back(reader_.s32());
}

void ConstantPoolReader::readUints(ConstantPools& pools) {
  const std::uint32_t count = readCount("uint pool");
  for (std::uint32_t i = 1; i < count; ++i) pools.uints.push_back(reader_.u32());
}

void ConstantPoolReader::readDoubles(ConstantPools& pools) {
  const std::uint32_t count = readCount("double pool");
  for (std::uint32_t i = 1; i < count; ++i) pools.doubles.push_back(reader_.d64());
}

void ConstantPoolReader::readStrings(ConstantPools& pools) {
  const std::uint32_t count = readCount("string pool");
  for (std::uint32_t i = 1; i < count; ++i) {
    const std::size_t start = reader_.position();
    const std::uint32_t length = reader_.u30();
    // The text must end before the block's last byte: something always follows the pool.
    if (length >= reader_.remaining()) {
      reader_.fail(BlockErrorReason::StringPastEnd, start,
                   "string " + std::to_string(i) + " of " + std::to_string(length) + " bytes with " +
                       std::to_string(reader_.remaining()) + " bytes left");
    }
    const auto text = reader_.bytes(length);
    pools.strings.emplace_back(text.begin(), text.end());
  }
}

void ConstantPoolReader::readNamespaces(ConstantPools& pools) {
  const std::uint32_t count = readCount("namespace pool");
  for (std::uint32_t i = 1; i < count; ++i) {
    const std::size_t start = reader_.position();
    const std::uint8_t kind = reader_.u8();
    if (!isNamespaceKind(kind)) {
      reader_.fail(BlockErrorReason::UnknownNamespaceKind, start,
                   "namespace " + std::to_string(i) + " has kind " + std::to_string(kind));
    }
    const std::uint32_t name = readIndex(pools.strings.size(), "string index");
    pools.namespaces.push_back({static_cast<ConstantKind>(kind), name});
  }
}

void ConstantPoolReader::readNamespaceSets(ConstantPools& pools) {
  const std::uint32_t count = readCount("namespace set pool");
  for (std::uint32_t i = 1; i < count; ++i) {
    NamespaceSetEntry set;
    const std::uint32_t size = readCount("namespace set");
    for (std::uint32_t member = 0; member < size; ++member) {
      const std::size_t start = reader_.position();
      const std::uint32_t index = readIndex(pools.namespaces.size(), "namespace index");
      if (index == 0) reader_.fail(BlockErrorReason::IndexOutOfRange, start, "namespace set member 0");
      set.namespaces.push_back(index);
    }
    pools.namespaceSets.push_back(std::move(set));
  }
}

void ConstantPoolReader::readMultinames(ConstantPools& pools) {
  const std::uint32_t count = readCount("multiname pool");
  std::vector<std::size_t> offsets(1, 0);
  const auto readSetIndex = [&]() {
    const std::size_t start = reader_.position();
    const std::uint32_t index = readIndex(pools.namespaceSets.size(), "namespace set index");
    if (index == 0) reader_.fail(BlockErrorReason::IndexOutOfRange, start, "namespace set index 0");
    return index;
  };
  for (std::uint32_t i = 1; i < count; ++i) {
    const std::size_t start = reader_.position();
    offsets.push_back(start);
    const std::uint8_t kindByte = reader_.u8();
    if (!isMultinameKind(kindByte)) {
      reader_.fail(BlockErrorReason::UnknownMultinameKind, start,
                   "multiname " + std::to_string(i) + " has kind " + std::to_string(kindByte));
    }
    Multiname name;
    name.kind = static_cast<ConstantKind>(kindByte);
    switch (name.kind) {
      case ConstantKind::QName:
      case ConstantKind::QNameAttribute:
        name.ns = readIndex(pools.namespaces.size(), "namespace index");
        name.name = readIndex(pools.strings.size(), "string index");
        break;
      case ConstantKind::RtQName:
      case ConstantKind::RtQNameAttribute:
        name.name = readIndex(pools.strings.size(), "string index");
        break;
      case ConstantKind::Multiname:
      case ConstantKind::MultinameAttribute:
        name.name = readIndex(pools.strings.size(), "string index");
        name.namespaceSet = readSetIndex();
        break;
      case ConstantKind::MultinameLate:
      case ConstantKind::MultinameLateAttribute:
        name.namespaceSet = readSetIndex();
        break;
      case ConstantKind::TypeName: {
        const std::size_t baseStart = reader_.position();
        name.base = readIndex(count, "type name base");
        if (name.base == 0) reader_.fail(BlockErrorReason::IndexOutOfRange, baseStart, "type name base 0");
        const std::size_t countStart = reader_.position();
        const std::uint32_t parameterCount = reader_.u30();
        if (parameterCount != 1) {
          reader_.fail(BlockErrorReason::BadTypeName, countStart,
                       "type name with " + std::to_string(parameterCount) + " parameters");
        }
        name.parameters.push_back(readIndex(count, "type name parameter"));
        break;
      }
      default:  // RtQNameLate and RtQNameLateAttribute carry no fields
        break;
    }
    pools.multinames.push_back(std::move(name));
  }
  checkTypeNames(pools, offsets);
}

void ConstantPoolReader::checkTypeNames(const ConstantPools& pools, const std::vector<std::size_t>& offsets) {
  const auto& names = pools.multinames;
  for (std::size_t i = 1; i < names.size(); ++i) {
    if (names[i].kind != ConstantKind::TypeName) continue;
    // A type application's base is a plain name, never another application.
    if (names[names[i].base].kind == ConstantKind::TypeName) {
      reader_.fail(BlockErrorReason::BadTypeName, offsets[i], "type name " + std::to_string(i) + " has a type name base");
    }
    // Following parameter after parameter must end without coming back to an entry.
    std::vector<bool> visited(names.size(), false);
    visited[i] = true;
    std::uint32_t parameter = names[i].parameters.front();
    while (names[parameter].kind == ConstantKind::TypeName) {
      if (visited[parameter]) {
        reader_.fail(BlockErrorReason::BadTypeName, offsets[i], "type name " + std::to_string(i) + " applies itself");
      }
      visited[parameter] = true;
      parameter = names[parameter].parameters.front();
    }
  }
}

}  // namespace lsc::block
