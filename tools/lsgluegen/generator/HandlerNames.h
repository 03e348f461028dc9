#pragma once

// The names under which handlers are declared: <Owner>_[static_][get_|set_][<ns>_]<name>.

#include <string>
#include <string_view>

#include "tools/lsgluegen/generator/BlockNames.h"

namespace lsgluegen {

enum class MethodPlace { Package, Static, Instance };
enum class AccessorKind { Method, Getter, Setter };

// The owner of a package-level function: "Global", or "Global_lumio_utils" in package lumio.utils.
[[nodiscard]] std::string packageOwner(const DeclaredName& functionName);
// The owner of a class's methods: its local name as an identifier ("Vector$object" -> "Vector_object").
[[nodiscard]] std::string classOwner(const DeclaredName& className);
// "LS3_" for the builtin script namespace, "<last URI segment>_" for another user namespace, nothing
// for public, private, protected and internal names.
[[nodiscard]] std::string namespaceTag(const DeclaredName& memberName);
// The handler name of a method trait.
[[nodiscard]] std::string handlerName(const std::string& owner, MethodPlace place, AccessorKind kind,
                                      const DeclaredName& name);
// The class-creation procedure of a native class: "<Owner>_createClass".
[[nodiscard]] std::string createClassName(const std::string& owner);

}  // namespace lsgluegen
