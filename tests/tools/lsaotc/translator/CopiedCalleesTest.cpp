// A block written as several sources, where a static method of one class calls statics of a class
// whose functions another part defines: a small body that runs without a frame is copied into the
// caller's part and called by its caller entry there, which the C++ compiler inlines; any other is
// called through its linked entry. The build may compile several parts as one source, so a copy is
// defined under a guard of its own, as is the constant that tells its calls where it reads its
// environment.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/tools/lsaotc/translator/TypedSourceBlock.h"
#include "tools/lsaotc/translator/BlockTranslator.h"

namespace lsaotc {
namespace {

// Turner's statics: twice is small and frameless, total loops (its back edge polls) and so keeps a
// frame; its long body puts Turner in the first part, Caller (whose run calls both) in the second.
constexpr const char* kCopiedSource =
    "class Turner {\n"
    "  public static function twice(x:Number):Number { return x * 2 + 1; }\n"
    "  public static function total(n:int):Number {\n"
    "    var a:Number = 0;\n"
    "    for (var i:int = 0; i < n; i++) a += i;\n"
    "    var b:Number = a * a - a / 3 + (a - 1) * (a + 1) - (a + 2) * (a - 2) + a * 0.25 - a * 0.5 + a * 0.75;\n"
    "    var c:Number = b * b - b / 3 + (b - 1) * (b + 1) - (b + 2) * (b - 2) + b * 0.25 - b * 0.5 + b * 0.75;\n"
    "    return a + b + c;\n"
    "  }\n"
    "}\n"
    "class Caller {\n"
    "  public static function run(n:int):Number { return Turner.twice(n) + Turner.twice(n + 1) + Turner.total(n); }\n"
    "}\n"
    "var result:Number = Caller.run(3);\n";

struct SplitBlock {
  std::optional<lsc::block::Block> block;
  BlockTranslation translation;
};

SplitBlock translatedInTwoParts() {
  TypedBlock typed = typedSourceBlock("copied.ls", kCopiedSource);
  SplitBlock out;
  if (!typed.block || !typed.types) return out;
  out.translation = translateBlock(*typed.block, typed.bytes, {"copied", "", &*typed.types, 2});
  out.block = std::move(typed.block);
  return out;
}

TEST(CopiedCalleesTest, SmallFramelessCalleeOfAnotherPartIsCopiedAndCalledByName) {
  const SplitBlock split = translatedInTwoParts();
  ASSERT_TRUE(split.block);
  ASSERT_EQ(split.translation.partSources.size(), 1u);
  EXPECT_EQ(split.translation.typedMethods, split.translation.compiledMethods);
  const std::string run = functionOfMethod(*split.block, "run");
  const std::string twice = functionOfMethod(*split.block, "twice");
  const std::string total = functionOfMethod(*split.block, "total");
  const std::vector<std::string> sources = {split.translation.source, split.translation.partSources[0]};
  // The part that defines run, and the other one.
  const bool runInFirst = containsText(sources[0], "uint64_t " + run + "_unobserved(") ||
                          containsText(sources[0], "double " + run + "_unobserved(");
  const std::string& callers = sources[runInFirst ? 0 : 1];
  const std::string& callees = sources[runInFirst ? 1 : 0];
  ASSERT_TRUE(containsText(callees, " " + twice + "_unobserved(")) << "Turner shares run's part";

  // twice: defined again under names of its own in run's part, inline, once however many of the
  // build's sources hold that part, and called there by its copy's caller entry.
  const std::string copy = twice + "_copy";
  EXPECT_TRUE(containsText(callers, "#ifndef LSAOTC_COPIED_copied_" + copy + "\n#define LSAOTC_COPIED_copied_" + copy + "\n"));
  EXPECT_TRUE(containsText(callers, "[[gnu::always_inline]] inline double " + copy + "_unobserved("));
  EXPECT_TRUE(containsText(callers, " " + copy + "_from(s["));
  EXPECT_FALSE(containsText(callers, " " + twice + "_unobserved("));
  EXPECT_FALSE(containsText(callers, twice + "_linked"));
  // The copy reads its environment only where an observer watches the call, so the call finds it on
  // that path alone; the constant that says so is named after the copy and guarded as the copy is.
  const std::string rarely = copy + "_readsEnvironmentRarely";
  EXPECT_TRUE(containsText(callers, "DispatchTarget<" + rarely + ">("));
  EXPECT_TRUE(containsText(callers, "#ifndef LSAOTC_COPIED_copied_" + rarely + "\n#define LSAOTC_COPIED_copied_" + rarely +
                                        "\nconstexpr bool " + rarely + " = true;\n#endif\n"));
  EXPECT_FALSE(containsText(callees, twice + "_linked"));
  // Its own part still defines it for the method table, without the entries no caller there calls.
  EXPECT_TRUE(containsText(callees, "table[" + twice.substr(1) + "] = reinterpret_cast<uintptr_t>(&" + twice + ");") ||
              containsText(callees, "    reinterpret_cast<uintptr_t>(&" + twice + "),"));
  EXPECT_FALSE(containsText(callees, twice + "_from("));

  // total keeps its frame: called through its linked entry, which its own part defines.
  EXPECT_TRUE(containsText(callers, " " + total + "_linked(s["));
  EXPECT_FALSE(containsText(callers, total + "_unobserved("));
  EXPECT_TRUE(containsText(callees, "\ndouble " + total + "_linked("));
}

}  // namespace
}  // namespace lsaotc
