/*
 * Builds a table with one display name per method of a block and answers lookups from it. The
 * constructor first fills in fallback names, then walks instances, classes and scripts, where
 * declare() composes names from traits and bind() stores them. A method keeps the first name bound
 * to it, so the order of the walk decides the result.
 */
#include "tools/lsc/block/MethodDisplayNames.h"

namespace lsc::block {

MethodDisplayNames::MethodDisplayNames(const Block& block)
    : block_(block), names_(block.pools), bound_(block.methods.size(), false) {
  // Methods no traits declares go by their own name.
  for (const MethodSignature& method : block.methods) {
    // A name index outside the string pool counts as an empty name and ends as "<anonymous>".
    const std::string own = method.name < block.pools.strings.size() ? block.pools.strings[method.name] : "";
    displayNames_.push_back(own.empty() ? std::string("<anonymous>") : own);
  }
  // The first traits that declares a method names it, in the order the VM binds them:
  // instance traits then constructor, static traits then class initialiser, script
  // traits then script initialiser.
  for (std::size_t i = 0; i < block.instances.size(); ++i) {
    const std::string owner = names_.qualifiedName(block.instances[i].name);
    declare(block.instances[i].traits, owner);
    // Because traits go first, a method that is both a trait and the constructor keeps its trait
    // name.
    bind(block.instances[i].initializer, owner);
  }
  // Class names come from the instance with the same index, so classes without a matching instance
  // are skipped.
  for (std::size_t i = 0; i < block.classes.size() && i < block.instances.size(); ++i) {
    const std::string owner = classTraitsName(static_cast<std::uint32_t>(i));
    declare(block.classes[i].traits, owner);
    // The owner already ends in "$", which makes "Foo$cinit".
    bind(block.classes[i].initializer, owner + "cinit");
  }
  for (const ScriptInfo& script : block.scripts) {
    declare(script.traits, "global");
    bind(script.initializer, "global$init");
  }
}

std::string MethodDisplayNames::name(std::uint32_t method) const {
  if (method >= displayNames_.size()) return "invalid method index " + std::to_string(method);
  return displayNames_[method];
}

std::string MethodDisplayNames::classTraitsName(std::uint32_t classIndex) const {
  if (classIndex >= block_.instances.size()) return "invalid class index " + std::to_string(classIndex);
  return names_.qualifiedName(block_.instances[classIndex].name) + "$";
}

void MethodDisplayNames::declare(const std::vector<Trait>& traits, const std::string& owner) {
  for (const Trait& trait : traits) {
    // Traits that hold no method have no method index to name.
    if (!trait.isMethodLike()) continue;
    const std::string separator = trait.kind == TraitKind::Getter   ? "/get "
                                  : trait.kind == TraitKind::Setter ? "/set "
                                                                    : "/";
    bind(trait.method, owner + separator + names_.qualifiedName(trait.name));
  }
}

// Ignores an index outside the method table and a method that already has a name. displayNames_
// must be filled before the first call, since the name is assigned in place.
void MethodDisplayNames::bind(std::uint32_t method, std::string name) {
  if (method >= bound_.size() || bound_[method]) return;
  bound_[method] = true;
  displayNames_[method] = std::move(name);
}

}  // namespace lsc::block
