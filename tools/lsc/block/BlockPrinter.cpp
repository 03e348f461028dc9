/*
 * Writes a block as readable text, one section after another, to the stream given at construction.
 * The section printers resolve indices through shared helpers for types, constant values and
 * methods, which lean on the name lookups built from the same block. Traits of instances, classes,
 * scripts and bodies all pass through one trait printer. Nothing in the block is changed, and
 * lists are printed in stored order, so equal blocks give equal text.
 */
#include "tools/lsc/block/BlockPrinter.h"

#include <algorithm>
#include <cstdio>

#include "tools/lsc/block/InstructionDecoder.h"
#include "tools/lsc/block/NumberText.h"

namespace lsc::block {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The mask keeps two digits, so 0x1A3 prints as 0xA3; the four characters and the terminator fit
// the buffer.
std::string hexByte(unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", value & 0xFF);
  return buffer;
}

// Gives "(3,7)" for two indices and "()" for none.
std::string indexList(const std::vector<std::uint32_t>& indices) {
  std::string text = "(";
  for (std::size_t i = 0; i < indices.size(); ++i) text += (i > 0 ? "," : "") + std::to_string(indices[i]);
  return text + ")";
}

}  // namespace

// Sections come in the order of the block's bytes, except that each instance is printed together
// with its class entry, although the format stores them in two separate runs.
void BlockPrinter::print() {
  out_ << "block " << block_.majorVersion << "." << block_.minorVersion << "\n";
  printPools();
  printMethods();
  printMetadata();
  printClasses();
  printScripts();
  printBodies();
}

std::string BlockPrinter::typeText(std::uint32_t multiname) const { return names_.qualifiedName(multiname); }

// Index 0 means that there is no value, whatever the kind says, so it is tested before the kind is
// looked at.
std::string BlockPrinter::valueText(const ConstantValue& value) const {
  if (value.index == 0) return "none";
  const auto kind = static_cast<std::uint8_t>(value.kind);
  const std::string kindName(constantKindName(kind));
  const auto& pools = block_.pools;
  // The bound is tested before text() runs, which is why the lambdas below can index their pools
  // directly. The test is needed because the block reader stores a value's index without comparing
  // it with a pool. An index of 9 into a pool of size 4 prints the kind name and "invalid index
  // 9".
  const auto pick = [&](std::size_t count, auto&& text) -> std::string {
    if (value.index >= count) return kindName + " invalid index " + std::to_string(value.index);
    return kindName + " " + text();
  };
  switch (value.kind) {
    case ConstantKind::Utf8:
      return pick(pools.strings.size(), [&] { return quoted(pools.strings[value.index]); });
    case ConstantKind::Int:
      return pick(pools.ints.size(), [&] { return std::to_string(pools.ints[value.index]); });
    case ConstantKind::Uint:
      return pick(pools.uints.size(), [&] { return std::to_string(pools.uints[value.index]); });
    case ConstantKind::Double:
      return pick(pools.doubles.size(), [&] { return numberText(pools.doubles[value.index]); });
    // These kinds are the value themselves; their index only has to be nonzero and selects
    // nothing.
    case ConstantKind::False:
    case ConstantKind::True:
    case ConstantKind::Null:
      return kindName;
    default:
      // Namespace kinds are recognised by a predicate instead of case labels, and all share the
      // namespace pool. Any other kind is printed as raw numbers, so an odd block can still be
      // dumped.
      if (isNamespaceKind(kind)) {
        return pick(pools.namespaces.size(), [&] { return quoted(names_.namespaceUri(value.index)); });
      }
      return "kind " + std::to_string(kind) + " index " + std::to_string(value.index);
  }
}

std::string BlockPrinter::methodText(std::uint32_t method) const {
  return "method[" + std::to_string(method) + "] " + methods_.name(method);
}

// Each loop starts at 1 because entry 0 of a pool is reserved, yet the printed count is the
// vector's size and includes it: a count of 3 is followed by [1] and [2]. The bracketed numbers
// are thus the very indices used elsewhere in the block.
void BlockPrinter::printPools() {
  const ConstantPools& pools = block_.pools;
  out_ << "int pool (count " << pools.ints.size() << ")\n";
  for (std::size_t i = 1; i < pools.ints.size(); ++i) out_ << "  [" << i << "] " << pools.ints[i] << "\n";
  out_ << "uint pool (count " << pools.uints.size() << ")\n";
  for (std::size_t i = 1; i < pools.uints.size(); ++i) out_ << "  [" << i << "] " << pools.uints[i] << "\n";
  out_ << "double pool (count " << pools.doubles.size() << ")\n";
  for (std::size_t i = 1; i < pools.doubles.size(); ++i) {
    out_ << "  [" << i << "] " << numberText(pools.doubles[i]) << "\n";
  }
  out_ << "string pool (count " << pools.strings.size() << ")\n";
  for (std::size_t i = 1; i < pools.strings.size(); ++i) out_ << "  [" << i << "] " << quoted(pools.strings[i]) << "\n";
  out_ << "namespace pool (count " << pools.namespaces.size() << ")\n";
  for (std::size_t i = 1; i < pools.namespaces.size(); ++i) {
    const auto index = static_cast<std::uint32_t>(i);
    out_ << "  [" << i << "] " << constantKindName(static_cast<std::uint8_t>(pools.namespaces[i].kind)) << " "
         << quoted(names_.namespaceUri(index)) << (names_.isPublic(index) ? " (public)" : "") << "\n";
  }
  out_ << "namespace set pool (count " << pools.namespaceSets.size() << ")\n";
  for (std::size_t i = 1; i < pools.namespaceSets.size(); ++i) {
    out_ << "  [" << i << "] " << names_.namespaceSet(static_cast<std::uint32_t>(i)) << "\n";
  }
  out_ << "multiname pool (count " << pools.multinames.size() << ")\n";
  for (std::size_t i = 1; i < pools.multinames.size(); ++i) {
    const Multiname& name = pools.multinames[i];
    const auto index = static_cast<std::uint32_t>(i);
    // A type application is spelled by the same lookup that typeText uses, so its pool line reads
    // like its uses in signatures and traits.
    const std::string text = name.kind == ConstantKind::TypeName ? names_.qualifiedName(index) : names_.multiname(index);
    out_ << "  [" << i << "] " << constantKindName(static_cast<std::uint8_t>(name.kind)) << " " << text << "\n";
  }
}

void BlockPrinter::printMethods() {
  out_ << "methods (count " << block_.methods.size() << ")\n";
  for (std::size_t i = 0; i < block_.methods.size(); ++i) {
    const MethodSignature& method = block_.methods[i];
    out_ << "  " << methodText(static_cast<std::uint32_t>(i)) << " (";
    for (std::size_t p = 0; p < method.parameterTypes.size(); ++p) {
      out_ << (p > 0 ? ", " : "") << typeText(method.parameterTypes[p]);
      // Names are optional as a whole: the reader fills this list only when the method's flag
      // announces them, so it may be empty while there are parameters.
      if (p < method.parameterNames.size()) out_ << " " << names_.string(method.parameterNames[p]);
      // Optional values belong to the last parameters. With 5 parameters and 2 values
      // firstOptional is 3, so parameter 3 shows value 0 and parameter 4 shows value 1. The min
      // keeps the unsigned subtraction from wrapping if a model holds more values than parameters.
      const std::size_t firstOptional = method.parameterTypes.size() - std::min(method.parameterTypes.size(), method.optionalValues.size());
      if (p >= firstOptional) out_ << " = " << valueText(method.optionalValues[p - firstOptional]);
    }
    // For a block that came from the reader, these flags lack the bits for optional values and
    // parameter names, which the reader drops; the list above shows both instead.
    out_ << ") : " << typeText(method.returnType) << " name=" << quoted(names_.string(method.name))
         << " flags=" << hexByte(method.flags) << "\n";
  }
}

void BlockPrinter::printMetadata() {
  out_ << "metadata (count " << block_.metadata.size() << ")\n";
  for (std::size_t i = 0; i < block_.metadata.size(); ++i) {
    const MetadataEntry& entry = block_.metadata[i];
    out_ << "  metadata[" << i << "] " << names_.string(entry.name) << "(";
    for (std::size_t k = 0; k < entry.items.size(); ++k) {
      if (k > 0) out_ << ",";
      // Key 0 marks a value without a key, printed alone: a keyed item followed by a bare one
      // gives name(key="a","b").
      if (entry.items[k].key != 0) out_ << names_.string(entry.items[k].key) << "=";
      out_ << quoted(names_.string(entry.items[k].value));
    }
    out_ << ")\n";
  }
}

void BlockPrinter::printClasses() {
  out_ << "classes (count " << block_.instances.size() << ")\n";
  for (std::size_t i = 0; i < block_.instances.size(); ++i) {
    const InstanceInfo& instance = block_.instances[i];
    out_ << "  class[" << i << "] " << typeText(instance.name);
    if (instance.superName != 0) out_ << " extends " << typeText(instance.superName);
    if (!instance.interfaces.empty()) {
      out_ << " implements ";
      for (std::size_t k = 0; k < instance.interfaces.size(); ++k) {
        out_ << (k > 0 ? "," : "") << typeText(instance.interfaces[k]);
      }
    }
    out_ << " flags=" << hexByte(instance.flags);
    // The index decides, not the flags: the reader clears the protected-namespace bit and keeps
    // just the index.
    if (instance.protectedNamespace != 0) {
      out_ << " protected_ns=" << quoted(names_.namespaceUri(instance.protectedNamespace));
    }
    out_ << "\n    iinit " << methodText(instance.initializer) << "\n";
    printTraits(instance.traits, "instance traits", "    ");
    // Instances and classes are parallel vectors joined by index. The test lets a model with fewer
    // class entries be printed without reading past the end.
    if (i < block_.classes.size()) {
      out_ << "    cinit " << methodText(block_.classes[i].initializer) << "\n";
      printTraits(block_.classes[i].traits, "class traits", "    ");
    }
  }
}

void BlockPrinter::printScripts() {
  out_ << "scripts (count " << block_.scripts.size() << ")\n";
  for (std::size_t i = 0; i < block_.scripts.size(); ++i) {
    out_ << "  script[" << i << "] init " << methodText(block_.scripts[i].initializer) << "\n";
    printTraits(block_.scripts[i].traits, "traits", "    ");
  }
}

void BlockPrinter::printBodies() {
  out_ << "method bodies (count " << block_.bodies.size() << ")\n";
  // Bodies have an order of their own, so each is tied to its method by the stored method index
  // and not by its position.
  for (const MethodBody& body : block_.bodies) {
    out_ << "  body of " << methodText(body.method) << "\n    max_stack=" << body.maxStack
         << " local_count=" << body.localCount << " init_scope_depth=" << body.initScopeDepth
         << " max_scope_depth=" << body.maxScopeDepth << " code_length=" << body.code.size() << "\n";
    printCode(body.code);
    for (std::size_t h = 0; h < body.handlers.size(); ++h) {
      const ExceptionHandler& handler = body.handlers[h];
      // Name 0 stands for a handler that binds no variable, so it is written out as "(none)" and
      // not looked up.
      out_ << "    exception[" << h << "] from=" << handler.from << " to=" << handler.to << " target=" << handler.target
           << " type=" << typeText(handler.type)
           << " name=" << (handler.name == 0 ? std::string("(none)") : typeText(handler.name)) << "\n";
    }
    printTraits(body.traits, "activation traits", "    ");
  }
}

// Decodes from the first byte straight to the end without following branches. Each line starts
// with the instruction's offset.
void BlockPrinter::printCode(const std::vector<std::uint8_t>& code) {
  InstructionDecoder decoder(code);
  while (!decoder.atEnd()) {
    const DecodedInstruction decoded = decoder.next();
    out_ << "      " << decoded.instruction.offset << ":" << instructions_.format(decoded) << "\n";
  }
}

// An empty list prints nothing, not even its title, so a missing heading means no traits. The last
// branch takes whatever is neither slot-like nor a class; for methods, getters and setters the
// reader fills the dispatch id and the method index.
void BlockPrinter::printTraits(const std::vector<Trait>& traits, const char* title, const char* indent) {
  if (traits.empty()) return;
  out_ << indent << title << " (count " << traits.size() << ")\n";
  for (const Trait& trait : traits) {
    out_ << indent << "  " << traitKindName(trait.kind) << " " << typeText(trait.name);
    if (trait.isSlotLike()) {
      out_ << " slot_id=" << trait.slotId << " type=" << typeText(trait.typeName) << " value=" << valueText(trait.value);
    } else if (trait.kind == TraitKind::Class) {
      out_ << " slot_id=" << trait.slotId << " class=" << trait.classIndex;
    } else {
      out_ << " disp_id=" << trait.dispatchId << " " << methodText(trait.method);
    }
    if (trait.isFinal) out_ << " final";
    if (trait.isOverride) out_ << " override";
    // The numbers refer to the metadata[N] lines printed earlier: metadata=(0,2) names the first
    // and third entries.
    if (!trait.metadata.empty()) out_ << " metadata=" << indexList(trait.metadata);
    out_ << "\n";
  }
}

}  // namespace lsc::block
