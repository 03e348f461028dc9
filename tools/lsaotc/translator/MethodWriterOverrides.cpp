// The calls of a method that classes of a closed block override: the slot holds the declared callee
// or one of its overrides, each a function of the block, so the call compares the slot's code with
// their addresses and calls the one it holds by name. The C++ compiler then sees each callee (and
// inlines a small one) where it would make an indirect call; any other code (an override the call
// leaves unnamed, a method that is not compiled) still takes the call through its address or its
// invoke entry.

#include "tools/lsaotc/translator/MethodTranslator.h"
#include "tools/lsaotc/translator/MethodWriter.h"
#include "tools/lsaotc/translator/NativeSignature.h"

namespace lsaotc {

namespace {

// The most overrides a call names: beyond them the compares cost more than an indirect call.
constexpr std::size_t kMostNamedOverrides = 4;

}  // namespace

std::vector<std::uint32_t> MethodWriter::namedOverrides(const BoundCall& call, const std::string& functionType) const {
  std::vector<std::uint32_t> named;
  if (!call.overridesKnown) return named;
  for (const std::int32_t override : call.overrides) {
    if (named.size() == kMostNamedOverrides) break;
    if (override < 0) continue;
    const auto method = static_cast<std::uint32_t>(override);
    // Only a function of this part, of exactly the call's type, is named (as namedCallee names one).
    if (method >= nameable_.size() || nameable_[method] != NameableMethod::kOwnPart) continue;
    if (nativeSignatureOf(block_, method).functionPointerType() != functionType) continue;
    named.push_back(method);
  }
  return named;
}

void MethodWriter::overrideCalls(const std::vector<std::uint32_t>& overrides, const std::optional<std::string>& declared,
                                 const std::string& slotCode,
                                 const std::function<void(const std::string&, const std::string&)>& callByName) {
  std::vector<std::string> functions;
  for (const std::uint32_t method : overrides) {
    namedCallees_.insert(method);
    functions.push_back(methodFunctionName(method));
  }
  if (declared) functions.push_back(*declared);
  for (std::size_t i = 0; i < functions.size(); ++i) {
    line((i == 0 ? "  if (const uintptr_t code = " + slotCode + "; "
                 : "  } else if (") +
         std::string("code == reinterpret_cast<uintptr_t>(&") + functions[i] + ")) {");
    callByName("    ", functions[i]);
  }
}

}  // namespace lsaotc
