// The calls of a method that classes of a closed block override: the slot holds the declared callee
// or one of its overrides, each a function of the block, so the call compares the slot's code with
// their addresses and calls the one it holds by name. The C++ compiler then sees each callee (and
// inlines a small one) where it would make an indirect call; any other code (an override the call
// leaves unnamed, a method that is not compiled) still takes the call through its address or its
// invoke entry. Where the call names every function the slot may hold, one it compares with is one
// inlined into callers: a function that stays out of line gains nothing from being named, so it is
// called through the slot's code, with no compare of its own and no test that the code is compiled.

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

bool MethodWriter::namesEveryOverride(const BoundCall& call, const std::vector<std::uint32_t>& overrides,
                                      const std::optional<std::string>& declared) const {
  if (!declared || call.calleeMethod < 0 || nameable_[static_cast<std::size_t>(call.calleeMethod)] != NameableMethod::kOwnPart) {
    return false;
  }
  return call.overridesKnown && overrides.size() == call.overrides.size();
}

void MethodWriter::overrideCalls(const std::vector<std::uint32_t>& overrides, const std::optional<std::string>& declared,
                                 const std::string& slotCode, bool onlyInlined,
                                 const std::function<void(const std::string&, const std::string&)>& callByName) {
  std::vector<std::uint32_t> methods = overrides;
  if (declared) methods.push_back(static_cast<std::uint32_t>(current_->call.calleeMethod));
  for (std::size_t i = 0; i < methods.size(); ++i) {
    const std::string function = methodFunctionName(methods[i]);
    namedCallees_.insert(methods[i]);
    // The block declares function_inlined a constant: the C++ compiler drops the compare of a
    // function that stays out of line.
    if (onlyInlined) inlineTestedCallees_.insert(methods[i]);
    line((i == 0 ? "  if (const uintptr_t code = " + slotCode + "; " : "  } else if (") +
         (onlyInlined ? function + "_inlined && " : std::string()) + "code == reinterpret_cast<uintptr_t>(&" + function +
         ")) {");
    callByName("    ", function);
  }
}

}  // namespace lsaotc
