// What the engine's own blocks need of the compiler: API-versioned names, a chosen private
// namespace for a file, native constructors, `void 0` defaults and `prototype` in class code.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/tools/lsc/compiler/CompileTestSupport.h"

namespace lsc::compiler::testing {
namespace {

// The minimal builtin declarations under which unknown names are errors.
constexpr const char* kBuiltins =
    "package { public dynamic class Object {}\n"
    "  public dynamic class Class { public native function get prototype():*; }\n"
    "  public class Function {} public class int {} public class uint {} public class Number {}\n"
    "  public class String {} public class Boolean {} public class Array {} public class Namespace {} }\n";

// The namespace URI of the name of trait `name` of the first script, class or instance that has it.
std::string traitNamespaceUri(const block::Block& block, const std::string& name) {
  // Returns the URI from the first trait in one list whose name matches. An empty URI is a real
  // result here, distinct from nullopt.
  auto search = [&](const std::vector<block::Trait>& traits) -> std::optional<std::string> {
    for (const block::Trait& trait : traits) {
      // Names are chains of pool indexes: the trait gives a multiname, the multiname gives a
      // string for its name and a namespace, and the namespace gives the string of its URI.
      const block::Multiname& multiname = block.pools.multinames[trait.name];
      if (block.pools.strings[multiname.name] != name) continue;
      return block.pools.strings[block.pools.namespaces[multiname.ns].name];
    }
    // Tells the caller to try the next list.
    return std::nullopt;
  };
  // Scripts come first, so a top-level definition hides a class member of the same name; names in
  // the test source should therefore be distinct.
  for (const block::ScriptInfo& script : block.scripts) {
    if (auto uri = search(script.traits)) return *uri;
  }
  // `classes` and `instances` run in parallel: index i holds the static traits of a class in one
  // and its instance traits in the other.
  for (std::size_t i = 0; i < block.classes.size(); ++i) {
    if (auto uri = search(block.classes[i].traits)) return *uri;
    if (auto uri = search(block.instances[i].traits)) return *uri;
  }
  // An empty string would look like the plain public namespace, so a missing trait gets a text no
  // test expects.
  return "(not found)";
}

TEST(ApiVersions, MarkTheUriOfTheDefinitionsNamespace) {
  // Covers a versioned function, a plain one, a static constant, a method in a declared namespace
  // and a function in a named package, then a function that uses two of them.
  const Compiled compiled = compileSource(
      "package { [API(\"738\")] public native function compatIssue(id:int):Boolean;\n"
      "  public function plain():void {}\n"
      "  public namespace LS3 = \"lumio:builtin\";\n"
      "  public class M { [API(\"680\")] public static const PI:Number = 3;\n"
      "    [API(\"660\")] LS3 function f():void {} } }\n"
      "package a.b { [API(\"662\")] public function g():void {} }\n"
      "function user():void { compatIssue(1); M.PI; }\n");
  // Stops before the dereference below when compilation failed, and prints why.
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  const block::Block& block = *compiled.block;
  // 738 is version index 78 (U+E2E2), 680 is 20 (U+E2A8), 660 is 0 (U+E294), 662 is 2 (U+E296).
  EXPECT_EQ(traitNamespaceUri(block, "compatIssue"), "\xEE\x8B\xA2");
  // The control case: without [API] the public namespace keeps its empty URI.
  EXPECT_EQ(traitNamespaceUri(block, "plain"), "");
  EXPECT_EQ(traitNamespaceUri(block, "PI"), "\xEE\x8A\xA8");
  // The mark follows the URI the namespace already has. It is written as UTF-8 bytes, so U+E294 is
  // EE 8A 94.
  EXPECT_EQ(traitNamespaceUri(block, "f"), "lumio:builtin\xEE\x8A\x94");
  EXPECT_EQ(traitNamespaceUri(block, "g"), "a.b\xEE\x8A\x96");
  // Code of the block names a versioned definition exactly as it is declared.
  const std::vector<std::string> code = compiled.body("file0::user");
  // The call's result is dropped, hence callpropvoid; the final 1 is the number of arguments.
  EXPECT_NE(std::find(code.begin(), code.end(), "callpropvoid \xEE\x8B\xA2::compatIssue 1"), code.end());
  EXPECT_EQ(roundTripFailure(block), "");
}

// The second compile sees only the finished block of the first, so the version mark on `g` has to
// come from that block's names. The user's source writes a plain `g()`.
TEST(ApiVersions, SurviveAsDependencies) {
  const Compiled engine = compileSource("package { [API(\"680\")] public function g():int { return 1; } }");
  ASSERT_TRUE(engine.block.has_value()) << engine.errors;
  // Copies the engine's block into the dependency list, so `engine` stays intact.
  const Compiled user = compileSources({{"user.ls", "function u():int { return g(); }"}}, {*engine.block});
  ASSERT_TRUE(user.block.has_value()) << user.errors;
  const std::vector<std::string> code = user.body("file0::u");
  EXPECT_NE(std::find(code.begin(), code.end(), "callproperty \xEE\x8A\xA8::g 0"), code.end());
}

TEST(ApiVersions, BadMetadataIsReported) {
  // 659 lies just under the lowest accepted number and `abc` is no number at all. The doubled
  // attribute is reported at the second one: `package { ` takes columns 1 to 10 and the first
  // attribute with its space 11 to 23, giving 1:24.
  const struct {
    const char* source;
    const char* errors;
  } cases[] = {
      {"package { [API(\"659\")] public function f():void {} }",
       "test.ls:1:11: error: [L1316] [API] takes one API number from 660 to 738\n"},
      {"package { [API(\"abc\")] public function f():void {} }",
       "test.ls:1:11: error: [L1316] [API] takes one API number from 660 to 738\n"},
      {"package { [API(\"680\")] [API(\"682\")] public function f():void {} }",
       "test.ls:1:24: error: [L1317] a definition takes one [API] version\n"},
      {"package p { [API(\"680\")] internal function f():void {} }",
       "test.ls:1:13: error: [L1318] [API] is only allowed on definitions in a public namespace\n"},
  };
  for (const auto& row : cases) {
    // The rows share one assertion, so the trace shows which source failed.
    SCOPED_TRACE(row.source);
    EXPECT_EQ(compileSource(row.source).errors, row.errors);
  }
}

TEST(PrivateNamespace, CanBeChosenPerFile) {
  Compiler compiler;
  compiler.addSource("engine/Toplevel.ls", "final class MethodClosure {}\nclass Other {}");
  compiler.addSource("other.ls", "class Kept {}");
  // Matches the source added as engine/Toplevel.ls by its file name alone, without the directory.
  compiler.setPrivateNamespace("Toplevel.ls", "builtin.ls$0");
  // The manifest refers to the class by the chosen URI, and listing it puts it at index 0 for the
  // checks below.
  compiler.setManifest({"builtin.ls$0.MethodClosure"}, "test.manifest");
  const std::optional<block::Block> block = compiler.compile();
  ASSERT_TRUE(block.has_value()) << compiler.errors();
  auto uriOf = [&](std::size_t classIndex) {
    const block::Multiname& name = block->pools.multinames[block->instances[classIndex].name];
    return block->pools.strings[block->pools.namespaces[name.ns].name];
  };
  EXPECT_EQ(uriOf(0), "builtin.ls$0");
  // Choosing the URI must not change the kind: the namespace stays private.
  EXPECT_EQ(block->pools.namespaces[block->pools.multinames[block->instances[0].name].ns].kind,
            block::ConstantKind::PrivateNamespace);
  // Index 2 is `Kept`, after the two classes of the first file. Its file is the second source,
  // counted from 0, so it keeps the default name file1.
  EXPECT_EQ(uriOf(2), "file1");
}

TEST(PrivateNamespace, NamingAnUnknownFileIsAnError) {
  Compiler compiler;
  compiler.addSource("a.ls", "class A {}");
  compiler.setPrivateNamespace("b.ls", "x");
  EXPECT_FALSE(compiler.compile().has_value());
  // The position is 1:1 of the file name that was asked for, since no source matches it.
  EXPECT_EQ(compiler.errors(), "b.ls:1:1: error: [L1405] no source file is named 'b.ls' for its private namespace\n");
}

TEST(NativeConstructor, HasNoBody) {
  const Compiled compiled = compileSource("package { public dynamic class Thing { public native function Thing(); } }");
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  const block::Block& block = *compiled.block;
  // An index into `methods`, which the bodies refer to by the same number.
  const std::uint32_t constructor = block.instances[0].initializer;
  EXPECT_NE(block.methods[constructor].flags & block::method_flags::kNative, 0);
  // The flag alone is not enough: a leftover body would contradict a native method.
  EXPECT_TRUE(std::none_of(block.bodies.begin(), block.bodies.end(),
                           [&](const block::MethodBody& body) { return body.method == constructor; }));
  EXPECT_EQ(roundTripFailure(block), "");
}

// Initial values of instance variables run in the constructor's code, and a native constructor has
// none to hold them. The error marks the variable's name, at column 15.
TEST(NativeConstructor, CannotRunVariableInitialisers) {
  EXPECT_EQ(compileSource("class T { var a:* = f(); public native function T(); }\nfunction f():* { return 1; }").errors,
            "test.ls:1:15: error: [L1328] 'a' cannot be initialised here: the class's constructor is native\n");
}

TEST(ParameterDefaults, VoidOfALiteralIsUndefined) {
  const Compiled compiled = compileSource("function f(a:* = void 0, b:String = void 0):void {}");
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  // Relies on `f` being the last signature in the block; a source with further functions may need
  // another lookup.
  const block::MethodSignature& f = compiled.block->methods.back();
  ASSERT_EQ(f.optionalValues.size(), 2u);
  // A default-constructed ConstantValue stands for undefined, and String accepts it as well as
  // `*`.
  EXPECT_EQ(f.optionalValues[0], block::ConstantValue{});
  EXPECT_EQ(f.optionalValues[1], block::ConstantValue{});
  // Unlike String, `Object` refuses undefined as a default.
  EXPECT_EQ(compileSource("function f(a:Object = void 0):void {}").errors,
            "test.ls:1:23: error: [L1330] the default value of 'a' does not fit its type\n");
  // `void` makes a constant only of a literal; a call would have to run first.
  EXPECT_EQ(compileSource("function f(a:* = void g()):void {}\nfunction g():* {}").errors,
            "test.ls:1:18: error: [L1329] the default value of 'a' must be a constant\n");
}

TEST(ClassStaticCode, SeesTheClassObjectsPrototype) {
  // The builtins are the first source, so names from test.ls carry file1.
  const Compiled compiled = compileSources(
      {{"builtins.ls", kBuiltins},
       {"test.ls",
        "class C {\n  prototype.x = 1;\n  static function s():* { return prototype; }\n"
        "  function i():* { return C.prototype; } }"}});
  ASSERT_TRUE(compiled.block.has_value()) << compiled.errors;
  // Statements placed directly in the class body run in the class initialiser, where local 0 is
  // the class object; that is why `prototype` is read from getlocal0.
  const std::vector<std::string> init = compiled.body("file1::C$cinit");
  const std::vector<std::string> expected = {"getlocal0", "pushscope",         "getlocal0", "getproperty prototype",
                                             "pushbyte 1", "setproperty {public,file1,C,C,C,Object,Object}::x", "returnvoid"};
  EXPECT_EQ(init, expected);
  // A static method has the class object as its `this`, so it reads `prototype` the same way.
  EXPECT_EQ(compiled.body("file1::C$/file1::s"),
            (std::vector<std::string>{"getlocal0", "pushscope", "getlocal0", "getproperty prototype", "returnvalue"}));
  EXPECT_EQ(roundTripFailure(*compiled.block), "");
  // Instance code has no `prototype` of its own.
  EXPECT_EQ(compileSources({{"builtins.ls", kBuiltins}, {"test.ls", "class D { function i():* { return prototype; } }"}})
                .errors,
            "test.ls:1:35: error: [L1332] 'prototype' is not defined\n");
}

}  // namespace
}  // namespace lsc::compiler::testing
