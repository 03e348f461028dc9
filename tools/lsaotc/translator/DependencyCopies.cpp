#include "tools/lsaotc/translator/DependencyCopies.h"

#include <optional>

#include "tools/lsaotc/translator/BlockDigest.h"
#include "tools/lsaotc/translator/LinkedCalls.h"
#include "tools/lsaotc/translator/MethodTranslator.h"
#include "tools/lsaotc/translator/NativeSignature.h"
#include "tools/lsaotc/translator/NumberText.h"

namespace lsaotc {

namespace {

// The dependency methods that a method's direct calls bound to a dispatch slot reach, of an object
// receiver or of one whose slot holds the method whatever the receiver.
void addCalledDependencyMethods(const VerifiedMethod& method, std::set<DependencyMethod>& called) {
  for (const auto& [offset, instruction] : method.instructions) {
    const BoundCall& call = instruction.call;
    if (instruction.hasCall && call.direct && (call.objectReceiver || call.dependencyExact) && !call.interfaceCall &&
        call.dependencyBlock >= 0 && call.dependencyMethod >= 0) {
      called.insert({call.dependencyBlock, call.dependencyMethod});
    }
  }
}

// The body of a dependency's method, or null.
const lsc::block::MethodBody* bodyOf(const DependencyBlock& dependency, std::uint32_t index) {
  for (const lsc::block::MethodBody& body : dependency.block->bodies) {
    if (body.method == index) return &body;
  }
  return nullptr;
}

// The body of a dependency's method, when it may be copied (typed, without handlers), or null.
const lsc::block::MethodBody* copiedBody(const DependencyBlock& dependency, std::uint32_t index,
                                         const lsc::block::MethodBody* body) {
  if (dependency.types->find(index) == dependency.types->end()) return nullptr;
  return body != nullptr && body->handlers.empty() ? body : nullptr;
}
const lsc::block::MethodBody* copiedBody(const DependencyBlock& dependency, std::uint32_t index) {
  return copiedBody(dependency, index, bodyOf(dependency, index));
}

// A dependency's method body translated in the typed form for a copy: its calls name no function of
// the dependency (they go through the slots' compiled code, or other copies), and what else it
// reaches of its block it reaches through its environment, the dependency method's own.
std::optional<TranslatedMethod> translatedForCopy(const DependencyBlock& dependency, const lsc::block::MethodBody& body,
                                                  const DependencyCopies* copies) {
  const std::vector<NameableMethod> nameable(dependency.block->methods.size(), NameableMethod::kNo);
  std::string failure;
  std::optional<TranslatedMethod> translated =
      translateMethod(*dependency.block, body, {}, &dependency.types->at(body.method), nullptr, nameable,
                      failure, copies);
  // Larger bodies with frames of their own cost as much to call as to copy.
  if (!translated || !translated->typed || (!translated->frameless && body.code.size() > kInlinedBodyBytes)) {
    return std::nullopt;
  }
  return translated;
}

}  // namespace

DependencyCopies::DependencyCopies(const std::string& blockName, const VerifiedBlock& types,
                                   const std::vector<DependencyBlock>& dependencies)
    : blockName_(blockName), dependencies_(dependencies) {
  for (const DependencyBlock& dependency : dependencies) {
    const BlockDigest digest = blockDigest(*dependency.bytes);
    std::string text;
    for (const std::uint8_t byte : digest) text += (text.empty() ? "" : ", ") + num(byte);
    digests_.push_back(text);
  }
  const auto dependencyOf = [&](DependencyMethod method) -> const DependencyBlock* {
    if (static_cast<std::size_t>(method.block) >= dependencies.size()) return nullptr;
    const DependencyBlock& dependency = dependencies[static_cast<std::size_t>(method.block)];
    return dependency.block != nullptr && dependency.types != nullptr ? &dependency : nullptr;
  };
  // The methods that translate as copies: those the block calls, and those that the copies call.
  std::set<DependencyMethod> pending;
  for (const auto& [index, method] : types) addCalledDependencyMethods(method, pending);
  std::set<DependencyMethod> seen;
  while (!pending.empty()) {
    const DependencyMethod method = *pending.begin();
    pending.erase(pending.begin());
    if (!seen.insert(method).second) continue;
    const DependencyBlock* dependency = dependencyOf(method);
    const auto index = static_cast<std::uint32_t>(method.method);
    const lsc::block::MethodBody* anyBody = dependency != nullptr ? bodyOf(*dependency, index) : nullptr;
    const lsc::block::MethodBody* body = dependency != nullptr ? copiedBody(*dependency, index, anyBody) : nullptr;
    const std::optional<TranslatedMethod> translated =
        body != nullptr ? translatedForCopy(*dependency, *body, nullptr) : std::optional<TranslatedMethod>();
    // The dependency defines the linked entry of a body inlined into no caller there (BlockTranslator.h):
    // one neither small and frameless nor small with a frame of its own.
    if (translated ? !translated->inlinedByName && !translated->smallFramed
                   : anyBody != nullptr && anyBody->code.size() > kInlinedFramedBodyBytes) {
      linkable_.insert(method);
    }
    if (body == nullptr) continue;
    // Of a library, only the bodies without frames, small and inlined: its framed ones, copied into
    // every block built on the library, would grow the build by several times what the frameless do.
    if (!translated || (!translated->frameless && !dependency->engineBlock)) continue;
    const std::string name = "d" + num(method.block) + "_" + methodFunctionName(index);
    copies_.emplace(method, DependencyCopy{name, nativeSignatureOf(*dependency->block, index).functionPointerType(),
                                           translated->frameless, dependency->engineBlock, "", "", {}});
    addCalledDependencyMethods(dependency->types->at(index), pending);
  }
  // Their functions, which call one another by name (a copy runs where its caller is hot).
  translatingCopies_ = true;
  std::map<DependencyMethod, TranslatedMethod> translations;
  for (auto& [method, copy] : copies_) {
    const DependencyBlock& dependency = *dependencyOf(method);
    TranslatedMethod translated = *translatedForCopy(dependency, *copiedBody(dependency, static_cast<std::uint32_t>(method.method)), this);
    copy.callees.assign(translated.dependencyCallees.begin(), translated.dependencyCallees.end());
    translations.emplace(method, std::move(translated));
  }
  // A small body that cannot reach itself through the copies it calls is inlined into every caller,
  // as a small frameless body of the block's own is: the body into its caller entry, and the caller
  // entry (the observer test and the body) into each compiled caller. So is a frameless body of any
  // size a copy takes (which calls nothing): its caller then keeps its values in registers across it,
  // where a call would pass them and test them again. A framed body inlined so keeps
  // its frame's link and its stack check, and its caller saves the call, the register saves and the
  // moves of arguments and result.
  for (auto& [method, copy] : copies_) {
    TranslatedMethod& translated = translations.at(method);
    const auto index = static_cast<std::uint32_t>(method.method);
    const std::set<DependencyMethod> callees(copy.callees.begin(), copy.callees.end());
    const bool small = copy.frameless || copiedBody(*dependencyOf(method), index)->code.size() <= kInlinedBodyBytes;
    if (small && withCallees(callees).count(method) == 0) {
      if (translated.code.starts_with("inline ")) {
        translated.code.insert(0, "[[gnu::always_inline]] ");
      } else if (!translated.code.starts_with("[[")) {
        translated.code.insert(0, "[[gnu::always_inline]] inline ");
      }
      if (!translated.callerEntryCode.starts_with("[[")) translated.callerEntryCode.insert(0, "[[gnu::always_inline]] ");
    }
    const CopiedFunctionText text =
        renamedFunctionText(blockName, index, copy.name, translated.declaration + translated.callerEntryDeclaration,
                            translated.code + translated.callerEntryCode);
    copy.declarations = text.declarations;
    copy.definitions = text.definitions;
  }
  translatingCopies_ = false;
}

const DependencyCopy* DependencyCopies::find(DependencyMethod method) const {
  const auto found = copies_.find(method);
  return found == copies_.end() ? nullptr : &found->second;
}

std::string DependencyCopies::recordName(std::int32_t block) { return "kDependency" + num(block); }

std::set<DependencyMethod> DependencyCopies::withCallees(const std::set<DependencyMethod>& called) const {
  std::set<DependencyMethod> all;
  std::vector<DependencyMethod> pending(called.begin(), called.end());
  while (!pending.empty()) {
    const DependencyMethod method = pending.back();
    pending.pop_back();
    if (!all.insert(method).second) continue;
    for (const DependencyMethod callee : copies_.at(method).callees) pending.push_back(callee);
  }
  return all;
}

std::string DependencyCopies::recordDeclarations(const std::set<DependencyMethod>& called) const {
  std::set<std::int32_t> blocks;
  for (const DependencyMethod method : called) blocks.insert(method.block);
  std::string out;
  for (const std::int32_t block : blocks) {
    const std::string guard = "LSAOTC_DIGEST_" + blockName_ + "_" + num(block);
    out += "#ifndef " + guard + "\n#define " + guard + "\nvexcore::aot::typed::DependencyBlockRecord " + recordName(block) +
           "{{" + digests_[static_cast<std::size_t>(block)] + "}};\n#endif\n";
  }
  return out;
}

std::string DependencyCopies::declarations(const std::set<DependencyMethod>& called) const {
  const std::set<DependencyMethod> all = withCallees(called);
  std::string out = recordDeclarations(all);
  for (const DependencyMethod method : all) out += copies_.at(method).declarations;
  return out;
}

DependencyEntry DependencyCopies::linkedEntry(DependencyMethod method, const std::string& functionType) const {
  // A copy's calls go through the slots: the sources it is copied into declare no entries for it.
  if (translatingCopies_) return {};
  if (method.block < 0 || static_cast<std::size_t>(method.block) >= dependencies_.size()) return {};
  const DependencyBlock& dependency = dependencies_[static_cast<std::size_t>(method.block)];
  if (dependency.name.empty() || dependency.block == nullptr) return {};
  if (linkable_.count(method) == 0) return {};
  const auto index = static_cast<std::uint32_t>(method.method);
  const NativeSignature signature = nativeSignatureOf(*dependency.block, index);
  if (signature.functionPointerType() != functionType) return {};
  return {"aot_" + dependency.name + "::" + linkedEntryName(index), signature.passesCoreInRegister()};
}

std::string DependencyCopies::linkedEntryDeclarations(const std::set<DependencyMethod>& called) const {
  std::string out;
  for (const DependencyMethod method : called) {
    const DependencyBlock& dependency = dependencies_[static_cast<std::size_t>(method.block)];
    const auto index = static_cast<std::uint32_t>(method.method);
    // "R (*)(P..., vexcore::MethodEnv*)" as the entry's "R NAME(P..., vexcore::MethodEnv*[, vexcore::VmCore&])".
    const NativeSignature signature = nativeSignatureOf(*dependency.block, index);
    std::string type = signature.functionPointerType();
    type.replace(type.find("(*)"), 3, linkedEntryName(index));
    if (signature.passesCoreInRegister()) type.insert(type.size() - 1, ", vexcore::VmCore&");
    out += "namespace aot_" + dependency.name + " { [[gnu::weak]] " + type + "; }\n";
  }
  return out;
}

std::string DependencyCopies::definitions(const std::set<DependencyMethod>& called) const {
  std::string out;
  for (const DependencyMethod method : withCallees(called)) out += copies_.at(method).definitions;
  return out;
}

}  // namespace lsaotc
