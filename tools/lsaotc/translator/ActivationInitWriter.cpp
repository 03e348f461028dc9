#include "tools/lsaotc/translator/ActivationInitWriter.h"
#include "tools/lsaotc/translator/NumberText.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace lsaotc {

namespace {

using lsc::block::ConstantKind;
using lsc::block::Trait;

// The initial value of a slot, by its declared type.
enum class InitialValue { kZeroFill, kUndefined, kNaN, kNull };

// No type (or `*`): undefined; Number: NaN; Object: null (an Atom slot). int, uint, Boolean, String and
// every other class start as the zero fill gives them (0, false, null). Empty for a type name this
// cannot tell from the block alone.
std::optional<InitialValue> initialValueOf(const lsc::block::Block& block, const Trait& slot) {
  if (slot.typeName == 0) return InitialValue::kUndefined;
  const auto& multinames = block.pools.multinames;
  if (slot.typeName >= multinames.size()) return std::nullopt;
  const lsc::block::Multiname& type = multinames[slot.typeName];
  if (type.kind == ConstantKind::TypeName) return InitialValue::kZeroFill;  // a Vector type: null
  if (type.kind != ConstantKind::QName || type.name >= block.pools.strings.size()) return std::nullopt;
  const std::string& name = block.pools.strings[type.name];
  if (name != "*" && name != "Number" && name != "Object") return InitialValue::kZeroFill;
  // The builtin types are public names of the unnamed package.
  if (type.ns >= block.pools.namespaces.size()) return std::nullopt;
  const lsc::block::NamespaceEntry& ns = block.pools.namespaces[type.ns];
  const bool unnamedPackage = (ns.kind == ConstantKind::PackageNamespace || ns.kind == ConstantKind::Namespace) &&
                              (ns.name == 0 || (ns.name < block.pools.strings.size() && block.pools.strings[ns.name].empty()));
  if (!unnamedPackage) return std::nullopt;
  if (name == "Number") return InitialValue::kNaN;
  return name == "Object" ? InitialValue::kNull : InitialValue::kUndefined;
}

// The stores of one activation's initialiser.
struct InitializerBody {
  std::string stores;
  bool usesEnv = false;
};

// The initialiser of one activation; empty when the translator leaves it to the VM.
std::optional<InitializerBody> initializerBody(const lsc::block::Block& block, const std::vector<Trait>& traits) {
  InitializerBody body;
  std::set<std::uint32_t> ids;
  for (const Trait& trait : traits) {
    if (!trait.isSlotLike()) continue;
    // Slots by their declared ids (id n is slot n - 1), each once; declared values are the VM's to
    // convert.
    if (trait.slotId == 0 || !ids.insert(trait.slotId).second || trait.value.kind != ConstantKind::None) return std::nullopt;
    const std::optional<InitialValue> value = initialValueOf(block, trait);
    if (!value) return std::nullopt;
    const std::string slot = num(trait.slotId - 1);
    switch (*value) {
      case InitialValue::kZeroFill: break;
      case InitialValue::kUndefined: body.stores += "    vexcore::aot::initSlotUndefined(activation, " + slot + ");\n"; break;
      case InitialValue::kNaN:
        body.stores += "    vexcore::aot::initSlotNaN(activation, env, " + slot + ");\n";
        body.usesEnv = true;
        break;
      case InitialValue::kNull: body.stores += "    vexcore::aot::initSlotNull(activation, " + slot + ");\n"; break;
    }
  }
  return body;
}

}  // namespace

ActivationInitText writeActivationInitializers(const lsc::block::Block& block) {
  const std::size_t methodCount = block.methods.size();
  std::vector<bool> compiled(methodCount, false);
  ActivationInitText result;
  for (const lsc::block::MethodBody& body : block.bodies) {
    if (body.method >= methodCount || body.traits.empty()) continue;
    const std::optional<InitializerBody> initializer = initializerBody(block, body.traits);
    if (!initializer || initializer->stores.empty()) continue;
    compiled[body.method] = true;
    result.definitions += "vexcore::Atom activationInit" + num(body.method) +
                          "(vexcore::ScriptObject* activation, vexcore::MethodEnv* env) {\n";
    if (!initializer->usesEnv) result.definitions += "    (void)env;\n";
    result.definitions += initializer->stores + "    return vexcore::kUndefinedAtom;\n}\n\n";
  }
  if (result.definitions.empty()) return {"", "nullptr"};

  result.reference = "kActivationInitializers";
  result.definitions += "const vexcore::CompiledActivationInitializer kActivationInitializers[] = {\n";
  for (std::size_t i = 0; i < methodCount; ++i) {
    result.definitions += compiled[i] ? "    {" + num(static_cast<std::int64_t>(i)) +
                                            ", 0, reinterpret_cast<uintptr_t>(&activationInit" +
                                            num(static_cast<std::int64_t>(i)) + ")},\n"
                                      : "    {-1, 0, 0},\n";
  }
  result.definitions += "    {-1, 0, 0}};\n\n";
  return result;
}

}  // namespace lsaotc
