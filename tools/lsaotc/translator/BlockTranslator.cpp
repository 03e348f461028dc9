#include "tools/lsaotc/translator/BlockTranslator.h"
#include "tools/lsaotc/translator/NumberText.h"

#include <algorithm>
#include <map>
#include <optional>

#include "tools/lsaotc/translator/ActivationInitWriter.h"
#include "tools/lsaotc/translator/BlockDigest.h"
#include "tools/lsaotc/translator/DebugTableWriter.h"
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

// The functions of a block's methods, with the thunks they need.
struct TranslatedFunctions {
  std::vector<std::string> functionOf;  // by method index; empty: not compiled
  std::vector<std::string> thunkOf;
  std::map<std::string, NativeSignature> thunks;
  std::string declarations;
  std::string definitions;
};

// Translates every body of the block, given which methods' functions the output defines (calls may
// name them); a body that does not translate is cleared from compiledMethods.
TranslatedFunctions translateFunctions(const lsc::block::Block& block, const std::vector<std::uint8_t>& bytes,
                                       const BlockTranslatorOptions& options, std::vector<bool>& compiledMethods,
                                       BlockTranslation& result) {
  const std::size_t methodCount = block.methods.size();
  TranslatedFunctions out;
  out.functionOf.resize(methodCount);
  out.thunkOf.resize(methodCount);
  for (const lsc::block::MethodBody& body : block.bodies) {
    if (body.method >= methodCount || !compiledMethods[body.method]) continue;
    std::string failure;
    const std::vector<std::uint32_t> positions = handlerTypePositions(body, bytes);
    std::optional<TranslatedMethod> method;
    if (std::find(positions.begin(), positions.end(), 0u) != positions.end()) {
      failure = "handler bytes not found in the block";
    } else {
      const VerifiedMethod* types = nullptr;
      if (options.types != nullptr) {
        const auto found = options.types->find(body.method);
        if (found != options.types->end()) types = &found->second;
      }
      method = translateMethod(block, body, positions, types, compiledMethods, failure);
    }
    if (!method) {
      result.skipped.push_back("method " + num(body.method) + ": " + failure);
      compiledMethods[body.method] = false;
      continue;
    }
    out.declarations += method->declaration;
    out.definitions += method->code + "\n";
    out.functionOf[body.method] = method->functionName;
    const std::string key = method->signature.key();
    out.thunks.emplace(key, method->signature);
    out.thunkOf[body.method] = "thunk_" + key;
    ++result.compiledMethods;
    if (method->typed) ++result.typedMethods;
  }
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
  TranslatedFunctions functions;
  for (;;) {
    const std::vector<bool> expected = compiledMethods;
    // The counts start again; the reasons of the bodies left out stay (each body fails once).
    std::vector<std::string> skipped = std::move(result.skipped);
    result = BlockTranslation{};
    result.skipped = std::move(skipped);
    functions = translateFunctions(block, bytes, options, compiledMethods, result);
    if (compiledMethods == expected) break;
  }
  const std::vector<std::string>& functionOf = functions.functionOf;
  const std::vector<std::string>& thunkOf = functions.thunkOf;

  const BlockDigest digest = blockDigest(bytes);

  const std::string ns = "aot_" + options.name;
  std::string& out = result.source;
  out += "// Generated by lsaotc from the block " + options.name + ". Do not edit.\n\n";
  out += "#include <bit>\n#include <cstdint>\n#include <limits>\n#include <utility>\n\n";
  out += "#include \"vm/aot/AotBlock.h\"\n#include \"vm/aot/AotOps.h\"\n";
  out += "#include \"vm/aot/AotActivation.h\"\n";
  out += "#include \"vm/aot/AotElements.h\"\n";
  out += "#include \"vm/aot/AotTyped.h\"\n";
  out += "#include \"vm/core/TryFrame.h\"\n#include \"vm/aot/AotConversions.h\"\n";
  out += "#include \"vm/aot/AotFrames.h\"\n#include \"vm/runtime/AotThunk.h\"\n";
  out += "#include \"vm/runtime/AotValue.h\"\n";
  if (!options.glueName.empty()) out += "#include \"" + options.name + "_glue.h\"\n";
  out += "\nnamespace " + ns + " {\nnamespace {\n\n";
  out += "#pragma GCC diagnostic ignored \"-Wunused-label\"\n\n";
  out += functions.declarations + "\n";
  out += functions.definitions;
  for (const auto& [key, signature] : functions.thunks) out += thunkText(signature) + "\n";
  out += "const uint8_t kBlockBytes[] = {\n" + bytesText(bytes) + "};\n\n";
  out += "const uintptr_t kMethodTable[] = {\n";
  for (std::size_t i = 0; i < methodCount; ++i) {
    out += functionOf[i].empty() ? "    0,\n" : "    reinterpret_cast<uintptr_t>(&" + functionOf[i] + "),\n";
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
  if (options.glueName.empty()) {
    out += "    static const CompiledBlock block{\"" + options.name + "\", &" + ns + "::kRecord, " + ns +
           "::kThunks,\n        {\"" + options.name + "\", &" + ns + "::kRecord, kNoNativeMethods, kNoNativeClasses, 0, 0, nullptr}};\n";
  } else {
    out += "    static const CompiledBlock block = [] {\n";
    out += "        vexcore::NativeBlockGlue glue = " + options.glueName + "();\n";
    out += "        glue.record = &" + ns + "::kRecord;\n";
    out += "        return CompiledBlock{\"" + options.name + "\", &" + ns + "::kRecord, " + ns + "::kThunks, glue};\n";
    out += "    }();\n";
  }
  out += "    return block;\n}\n\n}  // namespace vexcore::aot\n";
  return result;
}

}  // namespace lsaotc
