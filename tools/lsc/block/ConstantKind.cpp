#include "tools/lsc/block/ConstantKind.h"

#include <array>

namespace lsc::block {

namespace {

constexpr std::array<std::string_view, 30> kKindNames = {
    "const-0",    "utf8",          "float",     "int",          "uint",         "private",
    "double",     "qname",         "namespace", "multiname",    "false",        "true",
    "null",       "@qname",        "@multiname", "rtqname",     "@rtqname",     "rtqnamelate",
    "@rtqnamelate", "",            "",          "namespaceset", "namespace",    "internal",
    "protected",  "explicit",      "staticprotected", "multinamelate", "@multinamelate", "typename",
};

}  // namespace

std::string_view constantKindName(std::uint8_t kind) {
  return kind < kKindNames.size() ? kKindNames[kind] : std::string_view();
}

bool isNamespaceKind(std::uint8_t kind) {
  switch (static_cast<ConstantKind>(kind)) {
    case ConstantKind::PrivateNamespace:
    case ConstantKind::Namespace:
    case ConstantKind::PackageNamespace:
    case ConstantKind::PackageInternalNamespace:
    case ConstantKind::ProtectedNamespace:
    case ConstantKind::ExplicitNamespace:
    case ConstantKind::StaticProtectedNamespace:
      return true;
    default:
      return false;
  }
}

bool isMultinameKind(std::uint8_t kind) {
  switch (static_cast<ConstantKind>(kind)) {
    case ConstantKind::QName:
    case ConstantKind::QNameAttribute:
    case ConstantKind::RtQName:
    case ConstantKind::RtQNameAttribute:
    case ConstantKind::RtQNameLate:
    case ConstantKind::RtQNameLateAttribute:
    case ConstantKind::Multiname:
    case ConstantKind::MultinameAttribute:
    case ConstantKind::MultinameLate:
    case ConstantKind::MultinameLateAttribute:
    case ConstantKind::TypeName:
      return true;
    default:
      return false;
  }
}

bool isValueKind(std::uint8_t kind) {
  switch (static_cast<ConstantKind>(kind)) {
    case ConstantKind::Utf8:
    case ConstantKind::Int:
    case ConstantKind::Uint:
    case ConstantKind::Double:
    case ConstantKind::False:
    case ConstantKind::True:
    case ConstantKind::Null:
      return true;
    default:
      return isNamespaceKind(kind);
  }
}

bool hasRuntimeNamespace(ConstantKind kind) {
  return kind == ConstantKind::RtQName || kind == ConstantKind::RtQNameAttribute ||
         kind == ConstantKind::RtQNameLate || kind == ConstantKind::RtQNameLateAttribute;
}

bool hasRuntimeName(ConstantKind kind) {
  return kind == ConstantKind::RtQNameLate || kind == ConstantKind::RtQNameLateAttribute ||
         kind == ConstantKind::MultinameLate || kind == ConstantKind::MultinameLateAttribute;
}

bool isAttributeName(ConstantKind kind) {
  return kind == ConstantKind::QNameAttribute || kind == ConstantKind::MultinameAttribute ||
         kind == ConstantKind::RtQNameAttribute || kind == ConstantKind::RtQNameLateAttribute ||
         kind == ConstantKind::MultinameLateAttribute;
}

}  // namespace lsc::block
