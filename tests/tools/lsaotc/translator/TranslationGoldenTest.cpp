// The translator's whole output for a small block (TranslationGolden.ls), typed by the verifier, as
// reviewed: TranslationGolden.golden.txt. When the output changes on purpose, rewrite the golden
// file with
//   LUMIO_UPDATE_GOLDEN=1 ctest -R TranslationGoldenTest
// (run from the build directory) and review its diff.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/GoldenFile.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lsaotc/translator/TypedSourceBlock.h"
#include "tools/lsaotc/translator/BlockTranslator.h"

namespace lsaotc {
namespace {

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The translation without the block's bytes and their digest, which change with the compiler.
std::string withoutBlockData(const std::string& source) {
  std::istringstream lines(lumio::testing::withoutBlockBytes(source));
  std::ostringstream kept;
  bool digestNext = false;
  for (std::string line; std::getline(lines, line);) {
    kept << (digestNext ? "    (the block's digest)," : line) << "\n";
    digestNext = line.find("CompiledBlockRecord kRecord = {") != std::string::npos;
  }
  return kept.str();
}

// The golden block's bytes and what the verifier proves of them.
TypedBlock typedGoldenBlock() {
  const std::filesystem::path folder = lumio::testing::sourcePath(__FILE__).parent_path();
  return typedSourceBlock("TranslationGolden.ls", readText(folder / "TranslationGolden.ls"));
}

TEST(TranslationGoldenTest, SmallBlockTranslatesAsReviewed) {
  const TypedBlock golden = typedGoldenBlock();
  ASSERT_TRUE(golden.block && golden.types);
  const BlockTranslation translation = translateBlock(*golden.block, golden.bytes, {"golden", "", &*golden.types});
  // Every method is compiled, and each one in the typed form.
  EXPECT_EQ(translation.skipped.size(), 0u);
  EXPECT_EQ(translation.typedMethods, translation.compiledMethods);
  EXPECT_TRUE(translation.partSources.empty());

  const std::filesystem::path folder = lumio::testing::sourcePath(__FILE__).parent_path();
  lumio::testing::expectGoldenFile(folder / "TranslationGolden.golden.txt", withoutBlockData(translation.source));
}

// The names of the method functions a source defines (at the start of a line) and those its code
// names (calls and addresses), by their method-function names (m<index>, with its entry variants,
// and m<index>_copy with its own: the copy a part makes of a small callee of another part).
struct FunctionNames {
  std::multiset<std::string> defined;
  std::set<std::string> named;
};

FunctionNames functionNamesOf(const std::string& source) {
  static const std::regex definition(
      R"(^(?:\[\[gnu::always_inline\]\] )?(?:inline |\[\[gnu::noinline, gnu::cold\]\] )?[\w:]+\*? (m\d+(?:_\w+)?)\(.*\) \{$)");
  static const std::regex name(R"(\bm\d+(?:_copy)?(?:_observed|_unobserved|_fromUnobserved|_from|_linked)?\b)");
  FunctionNames out;
  std::istringstream lines(source);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, definition)) {
      out.defined.insert(match[1]);
      continue;
    }
    if (line.empty() || line[0] != ' ') continue;  // declarations
    for (auto it = std::sregex_iterator(line.begin(), line.end(), name); it != std::sregex_iterator(); ++it) {
      out.named.insert(it->str());
    }
  }
  return out;
}

// A block written as several sources: every function of the one-source translation is defined once,
// in one part (the entry callers call by name only in a part whose own callers name it); a part names
// only the functions it defines itself, and the linked entries of other parts' methods, each defined
// once beside its method's function; and every compiled method's entry of the method table is
// written once, by the first source's table or by its part's fill function, which the first source
// calls when the block is first used.
TEST(TranslationGoldenTest, BlockInPartsDefinesEachFunctionOnceAndNamesOnlyItsOwn) {
  const TypedBlock golden = typedGoldenBlock();
  ASSERT_TRUE(golden.block && golden.types);
  const BlockTranslation whole = translateBlock(*golden.block, golden.bytes, {"golden", "", &*golden.types});
  constexpr int kParts = 3;
  const BlockTranslation split = translateBlock(*golden.block, golden.bytes, {"golden", "", &*golden.types, kParts});
  ASSERT_EQ(split.partSources.size(), static_cast<std::size_t>(kParts - 1));
  EXPECT_EQ(split.compiledMethods, whole.compiledMethods);
  EXPECT_EQ(split.typedMethods, whole.typedMethods);

  std::vector<std::string> sources = {split.source};
  sources.insert(sources.end(), split.partSources.begin(), split.partSources.end());
  std::multiset<std::string> defined;
  std::vector<FunctionNames> partNames;
  for (const std::string& source : sources) partNames.push_back(functionNamesOf(source));
  const auto isLinked = [](const std::string& name) { return name.ends_with("_linked"); };
  std::size_t linkedCalls = 0;
  for (std::size_t part = 0; part < sources.size(); ++part) {
    const FunctionNames& names = partNames[part];
    EXPECT_FALSE(names.defined.empty()) << "part " << part << " defines no function";
    for (const std::string& name : names.named) {
      if (!isLinked(name)) {
        EXPECT_EQ(names.defined.count(name), 1u) << "part " << part << " names " << name << ", defined elsewhere";
        continue;
      }
      // A linked entry is called from another part than the one defining it and its method.
      ++linkedCalls;
      const std::string method = name.substr(0, name.size() - std::string_view("_linked").size());
      EXPECT_EQ(names.defined.count(method), 0u) << "part " << part << " calls its own " << name;
      std::size_t owners = 0;
      for (const FunctionNames& other : partNames) owners += other.defined.count(name) * other.defined.count(method);
      EXPECT_EQ(owners, 1u) << name;
    }
    for (const std::string& name : names.defined) {
      if (name.ends_with("_from")) {
        EXPECT_EQ(names.named.count(name), 1u) << "part " << part << " never calls " << name;
      }
    }
    defined.insert(names.defined.begin(), names.defined.end());
  }
  EXPECT_GT(linkedCalls, 0u) << "no call crosses the parts";
  // The copies are the split translation's own (each part that calls one defines it).
  const auto withoutCallerEntries = [&](std::multiset<std::string> names) {
    std::erase_if(names, [&](const std::string& name) {
      return name.ends_with("_from") || isLinked(name) || name.find("_copy") != std::string::npos;
    });
    return names;
  };
  const std::multiset<std::string> wholeDefined = functionNamesOf(whole.source).defined;
  EXPECT_EQ(withoutCallerEntries(defined), withoutCallerEntries(wholeDefined));
  for (const std::string& name : defined) {
    if (name.ends_with("_from") && name.find("_copy") == std::string::npos) {
      EXPECT_EQ(wholeDefined.count(name), 1u) << name;
    }
  }

  // Method index -> how many times its table entry is written.
  std::map<int, int> entries;
  const std::regex firstEntry(R"(^    reinterpret_cast<uintptr_t>\(&m(\d+)\),$)");
  const std::regex partEntry(R"(^    table\[(\d+)\] = reinterpret_cast<uintptr_t>\(&m(\d+)\);$)");
  std::istringstream firstLines(split.source.substr(split.source.find("uintptr_t kMethodTable[] = {")));
  for (std::string line; std::getline(firstLines, line) && line != "    0};";) {
    std::smatch match;
    if (std::regex_match(line, match, firstEntry)) ++entries[std::stoi(match[1])];
  }
  for (int part = 1; part < kParts; ++part) {
    const std::string fill = "fillMethodTable" + std::to_string(part);
    EXPECT_NE(split.source.find("aot_golden::" + fill + "(aot_golden::kMethodTable);"), std::string::npos) << fill;
    const std::string& source = split.partSources[static_cast<std::size_t>(part - 1)];
    EXPECT_NE(source.find("void " + fill + "(uintptr_t* table) {"), std::string::npos) << fill;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
      std::smatch match;
      if (!std::regex_match(line, match, partEntry)) continue;
      EXPECT_EQ(match[1], match[2]) << line;
      ++entries[std::stoi(match[1])];
    }
  }
  EXPECT_EQ(entries.size(), static_cast<std::size_t>(whole.compiledMethods));
  for (const auto& [method, count] : entries) EXPECT_EQ(count, 1) << "method " << method;
}

}  // namespace
}  // namespace lsaotc
