/*
 * Parses short sources and compares the resulting tree, printed as nested parentheses, with the
 * expected text. Most tests hand pairs of source and dump to expectDirectives; dumpProgram is used
 * where several top-level directives matter, and dumpDirective for a single one. In the dump, "_"
 * stands for an absent child, and modifiers are in braces that are left out when there are none.
 * Modifiers print in a fixed order, not in source order: "final public" becomes {public final}.
 */
#include <gtest/gtest.h>

#include "tests/tools/lsc/syntax/ParseTestSupport.h"

namespace lsc::testing {
namespace {

// A package without a name prints no name at all, and a wildcard import keeps its star. The word
// internal is accepted as part of an import path although it is a modifier elsewhere. In the
// namespace rows the last child is the value, so "_" there means that no URI was given.
TEST(DefinitionParse, PackagesImportsAndNamespaces) {
    expectDirectives({
        {"package { }", "(Package)"},
        {"package a.b.c { import x.y.Z; import x.*; public class A {} }",
         "(Package a.b.c (Import x.y.Z) (Import x.*) (ClassDef A {public} _ _ _))"},
        {"import a.internal.b.C;", "(Import a.internal.b.C)"},
        {"use namespace ns1, ns2;", "(UseNamespace (Identifier ns1) (Identifier ns2))"},
        {"namespace ns;", "(NamespaceDef ns _ _)"},
        {"public namespace ns2 = \"http://x\";", "(NamespaceDef ns2 {public} _ (String \"http://x\"))"},
    });
}

TEST(DefinitionParse, ScriptCodeAfterThePackage) {
    // Code after the closing brace of the package is not nested in it: the import, the class, the
    // function and the statements become siblings of Package under Program, in source order.
    EXPECT_EQ(dumpProgram(R"-(package p {
    public class Main { }
}
import p.Main;
class Helper { }
function helper():void { }
var main:Main = new Main();
helper();
)-"),
              R"-((Program
  (Package p (ClassDef Main {public} _ _ _))
  (Import p.Main)
  (ClassDef Helper _ _ _)
  (FunctionDef helper _ (Function helper (Params) (TypeName void) (Block)))
  (VarDef _ (Binding main (TypeName Main) (New (Identifier Main))))
  (ExprStmt (Call (Identifier helper)))))-");
}

// The three children after a class's modifiers are its attributes, its base class and its
// interfaces; members follow. A native function has "_" where an empty body prints (Block), and a
// missing type prints "_" where an explicit star prints (TypeName *). Class G shows that a leading
// identifier is ambiguous: before "static var" ns1 is an attribute of the definition, but before
// "::" it starts an expression statement.
TEST(DefinitionParse, ClassesAndTheirMembers) {
    expectDirectives({
        {"dynamic final class A extends a.b.B implements I { }",
         "(ClassDef A {final dynamic} _ (TypeName a.b.B) (TypeList (TypeName I)))"},
        {"internal class B { static var n:int; private static const K:String = \"k\"; protected var p; "
         "internal var q; }",
         R"-((ClassDef B {internal}
  _
  _
  _
  (VarDef {static} _ (Binding n (TypeName int) _))
  (VarDef {private static const} _ (Binding K (TypeName String) (String "k")))
  (VarDef {protected} _ (Binding p _ _))
  (VarDef {internal} _ (Binding q _ _))))-"},
        // Constructors, super calls and super member access.
        {"class C { public function C() { super(); } override protected function f():void { super.f(); } "
         "final public function g(...args):* { return super[k]; } }",
         R"-((ClassDef C
  _
  _
  _
  (FunctionDef C {public}
    _
    (Function C (Params) _ (Block (ExprStmt (Call (Super))))))
  (FunctionDef f {protected override}
    _
    (Function f
      (Params)
      (TypeName void)
      (Block (ExprStmt (Call (Member (Super) (Identifier f)))))))
  (FunctionDef g {public final}
    _
    (Function g
      (Params (Param args {rest} _ _))
      (TypeName *)
      (Block (Return (Index (Super) (Identifier k))))))))-"},
        {"class D { public static function get v():int { return 1; } static function set v(x:int):void { } }",
         R"-((ClassDef D
  _
  _
  _
  (FunctionDef v {public static get}
    _
    (Function v (Params) (TypeName int) (Block (Return (Number 1)))))
  (FunctionDef v {static set}
    _
    (Function v (Params (Param x (TypeName int) _)) (TypeName void) (Block)))))-"},
        {"class E { native function n(a:int):void; public native static function m():String; }",
         R"-((ClassDef E
  _
  _
  _
  (FunctionDef n {native}
    _
    (Function n (Params (Param a (TypeName int) _)) (TypeName void) _))
  (FunctionDef m {public static native}
    _
    (Function m (Params) (TypeName String) _))))-"},
        // Statements in a class body run when the class is initialised.
        {"class F { trace(\"init\"); var x = 1; if (x) { x = 2 } }",
         R"-((ClassDef F
  _
  _
  _
  (ExprStmt (Call (Identifier trace) (String "init")))
  (VarDef _ (Binding x _ (Number 1)))
  (If (Identifier x) (Block (ExprStmt (Assign = (Identifier x) (Number 2)))) _)))-"},
        {"class G { ns1 static var s; ns1::x; }",
         R"-((ClassDef G
  _
  _
  _
  (VarDef {static} (Attributes (Identifier ns1)) (Binding s _ _))
  (ExprStmt (QualifiedName (Identifier ns1) (Identifier x)))))-"},
    });
}

// An interface has no child for a base class; the names after extends form one type list. Its
// methods end without a body and print "_" in that place, though they carry no native modifier.
TEST(DefinitionParse, Interfaces) {
    expectDirectives({
        {"interface I { }", "(InterfaceDef I _ _)"},
        {"public interface J extends I, a.K { function f():void; function get x():int; function set x(v:int):void; }",
         R"-((InterfaceDef J {public}
  _
  (TypeList (TypeName I) (TypeName a.K))
  (FunctionDef f _ (Function f (Params) (TypeName void) _))
  (FunctionDef x {get} _ (Function x (Params) (TypeName int) _))
  (FunctionDef x {set}
    _
    (Function x (Params (Param v (TypeName int) _)) (TypeName void) _))))-"},
    });
}

// Metadata is attached to the definition that follows it, in the same Attributes child that holds
// a namespace attribute. An argument without a key prints only its value, and values are kept as
// text, so the number 3 comes out as "3".
TEST(DefinitionParse, Metadata) {
    expectDirectives({
        {"[Embed(source=\"a.png\")] [Frame(factoryClass=\"x.F\", \"z\", 3)] public class H {}",
         R"-((ClassDef H {public}
  (Attributes
    (Metadata Embed (MetadataArg source "a.png"))
    (Metadata Frame
      (MetadataArg factoryClass "x.F")
      (MetadataArg "z")
      (MetadataArg "3")))
  _
  _))-"},
        {"class M { [Inject] public var a; [Bindable] [Event(name=\"change\")] public function b():void {} }",
         R"-((ClassDef M
  _
  _
  _
  (VarDef {public} (Attributes (Metadata Inject)) (Binding a _ _))
  (FunctionDef b {public}
    (Attributes
      (Metadata Bindable)
      (Metadata Event (MetadataArg name "change")))
    (Function b (Params) (TypeName void) (Block)))))-"},
    });
    // Inside a function a '[' always starts an array.
    EXPECT_EQ(dumpDirective("function f() { [a](1) }"), R"-((FunctionDef f
  _
  (Function f
    (Params)
    _
    (Block (ExprStmt (Call (Array (Identifier a)) (Number 1)))))))-");
}

// These words act as keywords only where the next token fits. In "function get(x)" the parenthesis
// follows at once, so get is the function's name and no {get} modifier appears. In the same way
// "use(namespace)" is a call, not a use namespace directive.
TEST(DefinitionParse, ContextualWordsStayNames) {
    expectDirectives({
        {"function get(x) {}", "(FunctionDef get _ (Function get (Params (Param x _ _)) _ (Block)))"},
        {"function set() {}", "(FunctionDef set _ (Function set (Params) _ (Block)))"},
        {"var namespace = 1, each = 2, static = 3;",
         R"-((VarDef
  _
  (Binding namespace _ (Number 1))
  (Binding each _ (Number 2))
  (Binding static _ (Number 3))))-"},
        {"use(namespace);", "(ExprStmt (Call (Identifier use) (Identifier namespace)))"},
    });
}

}  // namespace
}  // namespace lsc::testing
