#include "tools/lsaotc/translator/BlockTranslator.h"
#include "tools/lsaotc/translator/NumberText.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "tools/lsaotc/translator/ActivationInitWriter.h"
#include "tools/lsaotc/translator/BlockDigest.h"
#include "tools/lsaotc/translator/DebugTableWriter.h"
#include "tools/lsaotc/translator/InlinedFramedBodies.h"
#include "tools/lsaotc/translator/MethodTranslator.h"

namespace lsaotc {

namespace {

void appendU30(std::vector<std::uint8_t>& out, std::uint32_t value) {
  do {
    std::uint8_t byte = value & 0x7F;
    value >>= 7;
    if (value != 0) byte |= 0x80;
    out.push_back(byte);
  } while (value != 0);
}

// The thunk through which the bridge calls every method of one native signature.
std::string thunkText(const NativeSignature& signature) {
  std::string call = "fn(";
  for (std::size_t i = 0; i < signature.params.size(); ++i) {
    call += NativeSignature::fromWord(signature.params[i], "args[" + num(static_cast<std::int64_t>(i)) + "]") + ", ";
  }
  if (signature.takesRest) call += "rest, restCount, ";
  call += "env)";
  std::string text = "uint64_t thunk_" + signature.key() +
                     "(uintptr_t code, vexcore::MethodEnv* env, const uint64_t* args, vexcore::Atom* rest, "
                     "int32_t restCount) {\n";
  if (!signature.takesRest) text += "    (void)rest;\n    (void)restCount;\n";
  text += "    const auto fn = reinterpret_cast<" + signature.functionPointerType() + ">(code);\n";
  text += signature.returnsNative() ? "    return vexcore::aotWordOf(" + call + ");\n" : "    return " + call + ";\n";
  return text + "}\n";
}

std::string bytesText(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text += num(bytes[i]);
    text += (i % 32 == 31) ? ",\n" : ",";
  }
  return text;
}

}  // namespace

std::vector<std::uint32_t> handlerTypePositions(const lsc::block::MethodBody& body, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint32_t> positions;
  // The code, the handler count and the handlers before this one's type field: as the block holds them.
  std::vector<std::uint8_t> pattern = body.code;
  appendU30(pattern, static_cast<std::uint32_t>(body.handlers.size()));
  for (const lsc::block::ExceptionHandler& handler : body.handlers) {
    appendU30(pattern, handler.from);
    appendU30(pattern, handler.to);
    appendU30(pattern, handler.target);
    const auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    positions.push_back(found == bytes.end() ? 0 : static_cast<std::uint32_t>(found - bytes.begin() + static_cast<std::ptrdiff_t>(pattern.size())));
    appendU30(pattern, handler.type);
    appendU30(pattern, handler.name);
  }
  return positions;
}

namespace {

// The functions of a block's methods, with the thunks they need, by the part of the output that
// defines them.
struct TranslatedFunctions {
  std::vector<std::string> functionOf;  // by method index; empty: not compiled
  std::vector<std::string> thunkOf;
  std::map<std::string, NativeSignature> thunks;
  std::vector<std::string> declarations;  // by part
  std::vector<std::string> definitions;   // by part
  std::vector<std::string> linkedDeclarations;  // by part: the other parts' linked entries it calls
  std::vector<std::set<DependencyMethod>> dependencyCallees;  // by part: the dependencies' copies it calls
  // By part: the weak declarations of the dependencies' linked entries it calls, at file scope.
  std::vector<std::string> dependencyEntryDeclarations;
};

// The part of the output each method's function goes to: bodies in block order, a part holding about
// as much bytecode as another, and a class's methods (its constructor, static initializer, methods
// and accessors, which come together in block order) in one part, so that they call one another by
// name (statics and final methods, the helpers of its loops) and the C++ compiler may inline them. A
// part starts only where the class changes or before a body of no class.
std::vector<int> partsOfMethods(const lsc::block::Block& block, const std::vector<bool>& compiledMethods, int parts) {
  const std::size_t methodCount = block.methods.size();
  std::vector<int> partOf(methodCount, 0);
  std::vector<int> classOf(methodCount, -1);
  const auto claim = [&](std::uint32_t method, int index) {
    if (method < methodCount) classOf[method] = index;
  };
  for (std::size_t c = 0; c < block.classes.size() && c < block.instances.size(); ++c) {
    const int index = static_cast<int>(c);
    claim(block.instances[c].initializer, index);
    claim(block.classes[c].initializer, index);
    for (const std::vector<lsc::block::Trait>* traits : {&block.instances[c].traits, &block.classes[c].traits}) {
      for (const lsc::block::Trait& trait : *traits) {
        if (trait.isMethodLike()) claim(trait.method, index);
      }
    }
  }
  std::size_t total = 0;
  for (const lsc::block::MethodBody& body : block.bodies) {
    if (body.method < methodCount && compiledMethods[body.method]) total += body.code.size();
  }
  std::size_t before = 0;
  int part = 0;
  int previousClass = -1;
  for (const lsc::block::MethodBody& body : block.bodies) {
    if (body.method >= methodCount || !compiledMethods[body.method]) continue;
    const int owner = classOf[body.method];
    if (owner < 0 || owner != previousClass) {
      part = static_cast<int>(std::min<std::size_t>(before * static_cast<std::size_t>(parts) / std::max<std::size_t>(total, 1),
                                                    static_cast<std::size_t>(parts - 1)));
    }
    previousClass = owner;
    partOf[body.method] = part;
    before += body.code.size();
  }
  return partOf;
}

// One body translated with the given names of other methods' functions (and which of them leave a
// caller's views of vectors true, when known); the reason in failure when it does not translate.
std::optional<TranslatedMethod> translateBody(const lsc::block::Block& block, const lsc::block::MethodBody& body,
                                              const std::vector<std::uint8_t>& bytes, const BlockTranslatorOptions& options,
                                              const std::vector<NameableMethod>& nameable, const DependencyCopies* copies,
                                              std::string& failure, const std::vector<bool>& viewKeepingMethods = {}) {
  const std::vector<std::uint32_t> positions = handlerTypePositions(body, bytes);
  if (std::find(positions.begin(), positions.end(), 0u) != positions.end()) {
    failure = "handler bytes not found in the block";
    return std::nullopt;
  }
  const VerifiedMethod* types = nullptr;
  if (options.types != nullptr) {
    const auto found = options.types->find(body.method);
    if (found != options.types->end()) types = &found->second;
  }
  return translateMethod(block, body, positions, types, options.types, nameable, failure, copies, viewKeepingMethods);
}

// The bodies of each method, by method index.
std::vector<const lsc::block::MethodBody*> bodiesByMethod(const lsc::block::Block& block) {
  std::vector<const lsc::block::MethodBody*> bodyOf(block.methods.size(), nullptr);
  for (const lsc::block::MethodBody& body : block.bodies) {
    if (body.method < bodyOf.size()) bodyOf[body.method] = &body;
  }
  return bodyOf;
}

// The bodies whose loops would keep views across calls of methods that leave views true, translated
// again once every body is translated and those methods are known (MethodWriterVectorViews.cpp).
// Returns, by method index, whether the method's body leaves views true.
std::vector<bool> keepViewsAcrossCalls(const lsc::block::Block& block, const std::vector<std::uint8_t>& bytes,
                                       const BlockTranslatorOptions& options,
                                       const std::vector<std::vector<NameableMethod>>& nameable,
                                       const std::vector<int>& partOf, const DependencyCopies* dependencyCopies,
                                       std::vector<std::pair<std::uint32_t, TranslatedMethod>>& translated) {
  std::vector<bool> keeps(block.methods.size(), false);
  for (const auto& [index, method] : translated) keeps[index] = method.leavesVectorViews;
  const std::vector<const lsc::block::MethodBody*> bodyOf = bodiesByMethod(block);
  for (auto& [index, method] : translated) {
    if (!method.awaitsViewKeepingCallees) continue;
    std::string failure;
    if (std::optional<TranslatedMethod> again = translateBody(block, *bodyOf[index], bytes, options,
                                                              nameable[static_cast<std::size_t>(partOf[index])],
                                                              dependencyCopies, failure, keeps)) {
      method = std::move(*again);
    }
  }
  return keeps;
}

// The bodies that call a small frameless method of another part through its linked entry, translated
// again to call a copy of it in their own part instead (LinkedCalls.h): whether a body is small and
// frameless is known once it is translated, after some of its callers.
void callCopiedCallees(const lsc::block::Block& block, const std::vector<std::uint8_t>& bytes,
                       const BlockTranslatorOptions& options, const std::vector<std::vector<NameableMethod>>& nameable,
                       const std::vector<int>& partOf, const DependencyCopies* dependencyCopies,
                       const std::vector<bool>& viewKeepingMethods,
                       std::vector<std::pair<std::uint32_t, TranslatedMethod>>& translated) {
  std::vector<bool> copied(block.methods.size(), false);
  for (const auto& [index, method] : translated) copied[index] = method.inlinedByName;
  const std::vector<const lsc::block::MethodBody*> bodyOf = bodiesByMethod(block);
  for (auto& [index, method] : translated) {
    std::vector<NameableMethod> names = nameable[static_cast<std::size_t>(partOf[index])];
    bool copies = false;
    for (const std::uint32_t callee : method.linkedCallees) {
      if (!copied[callee]) continue;
      names[callee] = NameableMethod::kCopied;
      copies = true;
    }
    if (!copies) continue;
    std::string failure;
    if (std::optional<TranslatedMethod> again =
            translateBody(block, *bodyOf[index], bytes, options, names, dependencyCopies, failure, viewKeepingMethods)) {
      method = std::move(*again);
    }
  }
}

// Translates every body of the block, given which methods' functions the output defines (calls may
// name those of the caller's own part, and those of other parts through their linked entries or
// their copies); a body that does not translate is cleared from compiledMethods.
TranslatedFunctions translateFunctions(const lsc::block::Block& block, const std::vector<std::uint8_t>& bytes,
                                       const BlockTranslatorOptions& options, const std::vector<int>& partOf,
                                       const DependencyCopies* copies, std::vector<bool>& compiledMethods,
                                       BlockTranslation& result) {
  const std::size_t methodCount = block.methods.size();
  TranslatedFunctions out;
  out.functionOf.resize(methodCount);
  out.thunkOf.resize(methodCount);
  out.declarations.resize(static_cast<std::size_t>(options.parts));
  out.definitions.resize(static_cast<std::size_t>(options.parts));
  out.linkedDeclarations.resize(static_cast<std::size_t>(options.parts));
  out.dependencyCallees.resize(static_cast<std::size_t>(options.parts));
  out.dependencyEntryDeclarations.resize(static_cast<std::size_t>(options.parts));
  // By part, how its functions may name each method's function: those it defines, and those of the
  // other parts.
  std::vector<std::vector<NameableMethod>> nameable(static_cast<std::size_t>(options.parts),
                                                    std::vector<NameableMethod>(methodCount, NameableMethod::kNo));
  for (std::size_t part = 0; part < nameable.size(); ++part) {
    for (std::size_t i = 0; i < methodCount; ++i) {
      if (!compiledMethods[i]) continue;
      nameable[part][i] = static_cast<std::size_t>(partOf[i]) == part ? NameableMethod::kOwnPart : NameableMethod::kOtherPart;
    }
  }
  // The functions in block order with their method indices.
  std::vector<std::pair<std::uint32_t, TranslatedMethod>> translated;
  for (const lsc::block::MethodBody& body : block.bodies) {
    if (body.method >= methodCount || !compiledMethods[body.method]) continue;
    const auto part = static_cast<std::size_t>(partOf[body.method]);
    std::string failure;
    std::optional<TranslatedMethod> method = translateBody(block, body, bytes, options, nameable[part], copies, failure);
    if (!method) {
      result.skipped.push_back("method " + num(body.method) + ": " + failure);
      compiledMethods[body.method] = false;
      for (std::vector<NameableMethod>& names : nameable) names[body.method] = NameableMethod::kNo;
      continue;
    }
    out.functionOf[body.method] = method->functionName;
    const std::string key = method->signature.key();
    out.thunks.emplace(key, method->signature);
    out.thunkOf[body.method] = "thunk_" + key;
    ++result.compiledMethods;
    if (method->typed) ++result.typedMethods;
    translated.emplace_back(body.method, std::move(*method));
  }
  const std::vector<bool> viewKeepingMethods = keepViewsAcrossCalls(block, bytes, options, nameable, partOf, copies, translated);
  if (options.parts > 1) callCopiedCallees(block, bytes, options, nameable, partOf, copies, viewKeepingMethods, translated);
  inlineSmallFramedBodies(translated, partOf);
  // The methods a compiled caller names, those it calls through their linked entries, and by part the
  // methods of other parts that its functions call so or copy.
  std::vector<bool> named(methodCount, false);
  std::vector<bool> linked(methodCount, false);
  std::vector<std::set<std::uint32_t>> linkedBy(static_cast<std::size_t>(options.parts));
  std::vector<std::set<std::uint32_t>> copiedBy(static_cast<std::size_t>(options.parts));
  for (const auto& [index, method] : translated) {
    const auto part = static_cast<std::size_t>(partOf[index]);
    for (const std::uint32_t callee : method.linkedCallees) {
      linked[callee] = true;
      linkedBy[part].insert(callee);
    }
    // A named method of another part that the function does not call through its linked entry is
    // copied; the others' callers' entries are called in their own parts.
    for (const std::uint32_t callee : method.namedCallees) {
      const bool viaLinkedEntry = std::find(method.linkedCallees.begin(), method.linkedCallees.end(), callee) !=
                                  method.linkedCallees.end();
      if (static_cast<std::size_t>(partOf[callee]) == part || viaLinkedEntry) {
        named[callee] = true;
      } else {
        copiedBy[part].insert(callee);
      }
    }
  }
  // A block that later blocks build on defines the linked entry of each typed method whose body is a
  // function of its own, inlined into no caller (every body larger than a small one), which their
  // compiled calls reach directly (DependencyCopies.h). A small body inlined into its callers would
  // be compiled once more for its entry (the physics library's code grew by 30 % with them): calls of
  // those go through the slot, or run copies.
  if (options.exportsLinkedEntries) {
    for (const auto& [index, method] : translated) {
      if (method.typed && !method.inlinedIntoCallers) named[index] = linked[index] = true;
    }
  }
  // The methods a loop copy calls through their unobserved callers' entries.
  std::vector<bool> calledUnobserved(methodCount, false);
  for (const auto& [index, method] : translated) {
    for (const std::uint32_t callee : method.unobservedCallees) calledUnobserved[callee] = true;
  }
  const auto callerEntries = [&](std::uint32_t index, const TranslatedMethod& method) {
    return std::pair{method.callerEntryDeclaration + (calledUnobserved[index] ? method.unobservedCallerEntryDeclaration : ""),
                     method.callerEntryCode + (calledUnobserved[index] ? method.unobservedCallerEntryCode : "")};
  };
  // Each function, then its callers' entries where a caller of the same part names it, and its linked
  // entry where a caller of another part does; the copies a part calls after its own functions.
  std::vector<const TranslatedMethod*> methodOf(methodCount, nullptr);
  for (const auto& [index, method] : translated) {
    methodOf[index] = &method;
    const auto part = static_cast<std::size_t>(partOf[index]);
    out.declarations[part] += method.declaration;
    out.definitions[part] += method.code;
    if (named[index]) {
      const auto [declarations, definitions] = callerEntries(index, method);
      out.declarations[part] += declarations;
      out.definitions[part] += definitions;
    }
    if (linked[index]) out.definitions[part] += linkedDefinition(method.linkedEntry);
    out.definitions[part] += "\n";
  }
  // The constants that calls test, declared in the parts of their callers: whether each function that
  // a call naming every function of its slot tests is inlined into callers, and whether each callee
  // whose environment a call finds by name reads it rarely. A callee of another part is called as
  // its copy, whose constant is named after the copy and, like the copy, defined once in a source
  // that holds several parts.
  const auto declareTested = [&](std::vector<std::uint32_t> TranslatedMethod::*tested, bool TranslatedMethod::*holds,
                                 const std::string& suffix) {
    std::vector<std::set<std::uint32_t>> testedBy(static_cast<std::size_t>(options.parts));
    for (const auto& [index, method] : translated) {
      testedBy[static_cast<std::size_t>(partOf[index])].insert((method.*tested).begin(), (method.*tested).end());
    }
    for (std::size_t part = 0; part < testedBy.size(); ++part) {
      for (const std::uint32_t callee : testedBy[part]) {
        const bool value = methodOf[callee] != nullptr && methodOf[callee]->*holds;
        const bool copied = static_cast<std::size_t>(partOf[callee]) != part;
        const std::string name = (copied ? copiedFunctionName(callee) : out.functionOf[callee]) + suffix;
        const std::string constant = "constexpr bool " + name + " = " + (value ? "true" : "false") + ";\n";
        const std::string guard = "LSAOTC_COPIED_" + options.name + "_" + name;
        out.declarations[part] += copied ? "#ifndef " + guard + "\n#define " + guard + "\n" + constant + "#endif\n" : constant;
      }
    }
  };
  declareTested(&TranslatedMethod::inlineTestedCallees, &TranslatedMethod::inlinedIntoCallers, "_inlined");
  declareTested(&TranslatedMethod::referenceTestedCallees, &TranslatedMethod::keepsReferenceSlots, "_keepsReferences");
  declareTested(&TranslatedMethod::environmentTestedCallees, &TranslatedMethod::readsEnvironmentRarely,
                "_readsEnvironmentRarely");
  for (std::size_t part = 0; part < copiedBy.size(); ++part) {
    for (const std::uint32_t callee : copiedBy[part]) {
      const TranslatedMethod& method = *methodOf[callee];
      const auto [declarations, definitions] = callerEntries(callee, method);
      const CopiedFunctionText copy =
          copiedFunctionText(options.name, callee, method.declaration + declarations, method.code + definitions);
      out.declarations[part] += copy.declarations;
      out.definitions[part] += copy.definitions + "\n";
    }
  }
  // The copies of the dependencies' methods that each part calls, and the linked entries.
  std::vector<std::set<DependencyMethod>> dependencyEntries(static_cast<std::size_t>(options.parts));
  for (const auto& [index, method] : translated) {
    const auto part = static_cast<std::size_t>(partOf[index]);
    out.dependencyCallees[part].insert(method.dependencyCallees.begin(), method.dependencyCallees.end());
    dependencyEntries[part].insert(method.dependencyEntries.begin(), method.dependencyEntries.end());
  }
  if (copies != nullptr) {
    for (std::size_t part = 0; part < out.dependencyCallees.size(); ++part) {
      out.dependencyEntryDeclarations[part] = copies->linkedEntryDeclarations(dependencyEntries[part]);
      out.declarations[part] += copies->recordDeclarations(dependencyEntries[part]);
      if (out.dependencyCallees[part].empty()) continue;
      out.declarations[part] += copies->declarations(out.dependencyCallees[part]);
      out.definitions[part] += copies->definitions(out.dependencyCallees[part]) + "\n";
    }
  }
  for (std::size_t part = 0; part < linkedBy.size(); ++part) {
    std::vector<std::string> declarations;
    for (const std::uint32_t callee : linkedBy[part]) declarations.push_back(methodOf[callee]->linkedEntry.declaration);
    out.linkedDeclarations[part] = linkedDeclarations(declarations);
  }
  return out;
}

// The includes every part of a block's output starts with.
std::string sourceHead(const BlockTranslatorOptions& options) {
  std::string out = "// Generated by lsaotc from the block " + options.name + ". Do not edit.\n\n";
  out += "#include <bit>\n#include <cstdint>\n#include <limits>\n#include <utility>\n\n";
  out += "#include \"vm/aot/AotBlock.h\"\n#include \"vm/aot/AotOps.h\"\n";
  out += "#include \"vm/aot/AotActivation.h\"\n#include \"vm/aot/AotNativeCalls.h\"\n";
  out += "#include \"vm/aot/AotElements.h\"\n";
  out += "#include \"vm/aot/AotFunctionCalls.h\"\n";
  out += "#include \"vm/aot/AotInterfaceCalls.h\"\n";
  out += "#include \"vm/aot/AotNumberSums.h\"\n";
  out += "#include \"vm/aot/AotTyped.h\"\n";
  out += "#include \"vm/aot/AotVectorCreation.h\"\n";
  out += "#include \"vm/aot/AotWorkLists.h\"\n";
  out += "#include \"vm/aot/AotVectorViews.h\"\n";
  out += "#include \"vm/core/TryFrame.h\"\n#include \"vm/aot/AotConversions.h\"\n";
  out += "#include \"vm/aot/AotFrames.h\"\n#include \"vm/runtime/AotThunk.h\"\n";
  out += "#include \"vm/runtime/AotValue.h\"\n#include \"vm/builtins/MathFunctions.h\"\n";
  if (!options.glueName.empty()) out += "#include \"" + options.name + "_glue.h\"\n";
  return out;
}

std::string fillFunctionName(int part) { return "fillMethodTable" + num(part); }

// A part after the first: its functions, and the function that writes their addresses into the
// method table.
std::string partSource(const BlockTranslatorOptions& options, const TranslatedFunctions& functions,
                       const std::vector<int>& partOf, int part) {
  const std::string ns = "aot_" + options.name;
  std::string out = sourceHead(options);
  out += functions.dependencyEntryDeclarations[static_cast<std::size_t>(part)];
  out += "\nnamespace " + ns + " {\n\n";
  out += functions.linkedDeclarations[static_cast<std::size_t>(part)];
  out += "namespace {\n\n";
  out += "#pragma GCC diagnostic ignored \"-Wunused-label\"\n\n";
  out += functions.declarations[static_cast<std::size_t>(part)] + "\n";
  out += functions.definitions[static_cast<std::size_t>(part)];
  out += "}  // namespace\n\nvoid " + fillFunctionName(part) + "(uintptr_t* table) {\n";
  for (std::size_t i = 0; i < functions.functionOf.size(); ++i) {
    if (partOf[i] != part || functions.functionOf[i].empty()) continue;
    out += "    table[" + num(static_cast<std::int64_t>(i)) + "] = reinterpret_cast<uintptr_t>(&" + functions.functionOf[i] + ");\n";
  }
  out += "}\n\n}  // namespace " + ns + "\n";
  return out;
}

}  // namespace

BlockTranslation translateBlock(const lsc::block::Block& block, const std::vector<std::uint8_t>& bytes,
                                const BlockTranslatorOptions& options) {
  BlockTranslation result;
  const std::size_t methodCount = block.methods.size();
  // Every body that is not native is expected to translate. A body that does not is translated by
  // no function, so the block is translated again without calls naming it.
  std::vector<bool> compiledMethods(methodCount, false);
  for (const lsc::block::MethodBody& body : block.bodies) {
    if (body.method < methodCount && (block.methods[body.method].flags & lsc::block::method_flags::kNative) == 0) {
      compiledMethods[body.method] = true;
    }
  }
  const int parts = std::max(options.parts, 1);
  const std::vector<int> partOf = partsOfMethods(block, compiledMethods, parts);
  // The dependencies' methods that calls may run as copies.
  std::optional<DependencyCopies> copies;
  if (options.types != nullptr && !options.dependencies.empty()) {
    copies.emplace(options.name, *options.types, options.dependencies);
  }
  TranslatedFunctions functions;
  for (;;) {
    const std::vector<bool> expected = compiledMethods;
    // The counts start again; the reasons of the bodies left out stay (each body fails once).
    std::vector<std::string> skipped = std::move(result.skipped);
    result = BlockTranslation{};
    result.skipped = std::move(skipped);
    BlockTranslatorOptions partOptions = options;
    partOptions.parts = parts;
    functions = translateFunctions(block, bytes, partOptions, partOf, copies ? &*copies : nullptr, compiledMethods, result);
    if (compiledMethods == expected) break;
  }
  const std::vector<std::string>& functionOf = functions.functionOf;
  const std::vector<std::string>& thunkOf = functions.thunkOf;

  const BlockDigest digest = blockDigest(bytes);

  const std::string ns = "aot_" + options.name;
  std::string& out = result.source;
  out += sourceHead(options);
  out += functions.dependencyEntryDeclarations[0];
  out += "\nnamespace " + ns + " {\n";
  for (int part = 1; part < parts; ++part) out += "void " + fillFunctionName(part) + "(uintptr_t* table);\n";
  out += functions.linkedDeclarations[0];
  out += "namespace {\n\n";
  out += "#pragma GCC diagnostic ignored \"-Wunused-label\"\n\n";
  out += functions.declarations[0] + "\n";
  out += functions.definitions[0];
  for (const auto& [key, signature] : functions.thunks) out += thunkText(signature) + "\n";
  out += "const uint8_t kBlockBytes[] = {\n" + bytesText(bytes) + "};\n\n";
  // The other parts' entries are written by their fill functions before the block is first used.
  out += parts > 1 ? "uintptr_t kMethodTable[] = {\n" : "const uintptr_t kMethodTable[] = {\n";
  for (std::size_t i = 0; i < methodCount; ++i) {
    out += functionOf[i].empty() || partOf[i] != 0 ? "    0,\n" : "    reinterpret_cast<uintptr_t>(&" + functionOf[i] + "),\n";
  }
  out += "    0};\n\nconst uintptr_t kThunks[] = {\n";
  for (std::size_t i = 0; i < methodCount; ++i) {
    out += thunkOf[i].empty() ? "    0,\n" : "    reinterpret_cast<uintptr_t>(&" + thunkOf[i] + "),\n";
  }
  out += "    0};\n\n";
  const DebugTableText debugTable = writeDebugTable(block);
  out += debugTable.definitions;
  const ActivationInitText activationInits = writeActivationInitializers(block);
  out += activationInits.definitions;
  out += "const vexcore::CompiledBlockRecord kRecord = {\n    {";
  for (std::size_t i = 0; i < digest.size(); ++i) out += num(digest[i]) + (i + 1 < digest.size() ? ", " : "");
  out += "},\n    0, kBlockBytes, sizeof(kBlockBytes), " + debugTable.reference + ", kMethodTable, " +
         num(static_cast<std::int64_t>(methodCount)) + ", nullptr, {0, 0}, " + activationInits.reference + ", nullptr, 0};\n\n";
  out += "}  // namespace\n}  // namespace " + ns + "\n\n";
  out += "namespace vexcore::aot {\n\nconst CompiledBlock& compiledBlock_" + options.name + "() {\n";
  std::string fills;
  for (int part = 1; part < parts; ++part) fills += "        " + ns + "::" + fillFunctionName(part) + "(" + ns + "::kMethodTable);\n";
  if (options.glueName.empty() && parts == 1) {
    out += "    static const CompiledBlock block{\"" + options.name + "\", &" + ns + "::kRecord, " + ns +
           "::kThunks,\n        {\"" + options.name + "\", &" + ns + "::kRecord, kNoNativeMethods, kNoNativeClasses, 0, 0, nullptr}};\n";
  } else if (options.glueName.empty()) {
    out += "    static const CompiledBlock block = [] {\n" + fills;
    out += "        return CompiledBlock{\"" + options.name + "\", &" + ns + "::kRecord, " + ns +
           "::kThunks,\n            {\"" + options.name + "\", &" + ns + "::kRecord, kNoNativeMethods, kNoNativeClasses, 0, 0, nullptr}};\n";
    out += "    }();\n";
  } else {
    out += "    static const CompiledBlock block = [] {\n" + fills;
    out += "        vexcore::NativeBlockGlue glue = " + options.glueName + "();\n";
    out += "        glue.record = &" + ns + "::kRecord;\n";
    out += "        return CompiledBlock{\"" + options.name + "\", &" + ns + "::kRecord, " + ns + "::kThunks, glue};\n";
    out += "    }();\n";
  }
  out += "    return block;\n}\n\n}  // namespace vexcore::aot\n";
  for (int part = 1; part < parts; ++part) result.partSources.push_back(partSource(options, functions, partOf, part));
  return result;
}

}  // namespace lsaotc
