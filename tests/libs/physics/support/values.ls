// The language support: value-to-text (null, undefined, functions, classes, nested values, own
// toString, and values that contain themselves), hexadecimal text, field reads, listings and copies,
// class lookup (typed vectors included), and the array and string prototype extensions, with calls
// of filter and map that pass the builtin's three-argument callbacks still reaching the builtins.
package {
  import lumio.Boot;
  import lumio.display.Sprite;
  import lumio.utils.getDefinitionByName;
  import lumio.utils.getQualifiedClassName;

  import testsupport.attempt;
  import testsupport.show;

  import vpp_vodi.util.Hashable2_Boolfalse;
  import vpp_vodi.util.VNPList_VPP_Vec2;

  public class values extends Sprite {
    public function values() {
      var throwing:Object = {toString: function():String { throw new Error("no text"); }};
      var afterA:Object = {a: 1};
      afterA.toString = function():String { return "own text"; };
      var selfHolding:Object = {name: "loop"};
      selfHolding.self = selfHolding;
      selfHolding.again = selfHolding;
      var selfArray:Array = [1];
      selfArray.push(selfArray);
      var shared:Array = [2];
      var texts:Array = [
        ["null", null], ["undefined", undefined], ["a function", function():void {}], ["the class Array", Array],
        ["a class", Hashable2_Boolfalse], ["an empty array", []], ["an empty object", {}], ["a number", 2.5],
        ["a string", "x"], ["an array", [1, "x", null]], ["an object", {a: [1, {b: true}]}],
        ["only toString", {toString: function():String { return "mine"; }}], ["toString throws", throwing],
        ["a then toString", afterA], ["an instance", new VNPList_VPP_Vec2()],
        ["itself inside", selfHolding], ["an array inside itself", selfArray], ["shared twice", [shared, shared]]];
      for each (var row:Array in texts) trace("string of " + row[0] + ":", Std.string(row[1]));

      var hexes:Array = [[255, null], [255, 4], [-1, null], [0, 8], [291, 2], [0x7FFF, "x"], [-2147483648, 8]];
      for each (var h:Array in hexes) trace("hex(" + h[0] + ", " + h[1] + "):", StringTools.hex(h[0], h[1]));

      var x3:Object = {x: 3};
      var sealed:VNPList_VPP_Vec2 = new VNPList_VPP_Vec2();
      var reads:Array = [["null", null], ["undefined", undefined], ["{}", {}], ["{x: 3}", x3], ["a list", sealed]];
      for each (var read:Array in reads) trace("field x of " + read[0] + ":", show(Reflect.field(read[1], "x")));
      trace("field length of a list:", Reflect.field(sealed, "length"));
      trace("fields:", show(Reflect.fields(null)), show(Reflect.fields(undefined)), show(Reflect.fields(["p", "q"])),
            show(Reflect.fields(x3)), show(Reflect.fields(sealed)), "of an array, with the prototype extensions",
            show(Reflect.fields([7])));
      var inner:Array = [1];
      var copied:Object = Reflect.copy({b: inner, c: "s"});
      trace("copy: same array", copied.b === inner, "c", copied.c, "copy of null", show(Reflect.fields(Reflect.copy(null))));

      var classes:Array = [["null", null], ["5", 5], ["2.5", 2.5], ["true", true], ["{}", {}], ["a string", "s"],
                           ["an array", []], ["a class", Array], ["a list", sealed],
                           ["a vector of entries", new Vector.<Hashable2_Boolfalse>()],
                           ["a vector of lists", new Vector.<VNPList_VPP_Vec2>()], ["a vector of ints", new Vector.<int>()]];
      for each (var cls:Array in classes) {
        var found:Class = Type.getClass(cls[1]);
        trace("class of " + cls[0] + ":", found == null ? "null" : getQualifiedClassName(found),
              found != null && cls[1] is found);
      }
      var vectorNames:Array = ["Vector.<vpp_vodi.util::Hashable2_Boolfalse>", "Vector.<vpp_vodi.util.VNPList_VPP_Vec2>",
                               "__LS3__.vec::Vector.<String>", "vpp_vodi.util::Hashable2_Boolfalse"];
      for each (var vectorName:String in vectorNames) {
        attempt("definition " + vectorName, function():* { return getQualifiedClassName(getDefinitionByName(vectorName)); });
      }
      attempt("definition of no class", function():* { return getDefinitionByName("vpp_vodi.util.Missing"); });

      // The prototype extensions, on any array or string.
      var list:Array = [1, 2, 3, 2];
      var dynamicList:* = list;
      trace("copy", show(dynamicList.copy()), dynamicList.copy() !== list);
      dynamicList.insert(1, 9);
      trace("insert 9 at 1", show(list), "remove 2", dynamicList.remove(2), show(list), "remove 7", dynamicList.remove(7));
      var it:* = dynamicList.iterator();
      var walked:Array = [];
      while (it.hasNext()) walked.push(it.next());
      trace("iterator", show(walked), "past the end", show(it.next()));
      var forIn:Array = [];
      for (var name:String in list) forIn.push(name);
      trace("for-in over an array lists no extension:", show(forIn));
      var text:* = "A";
      trace("charCodeAt 0", text.charCodeAt(0), "charCodeAt 1", text.charCodeAt(1));

      // filter and map: the builtins, called with three arguments, whatever the receiver's static type;
      // the one-argument versions on the prototype are reached through it.
      var calls:Array = [];
      var evens:Array = list.filter(function(item:int, index:int, array:Array):Boolean {
        calls.push(index + ":" + (array === list));
        return item % 2 == 0;
      });
      trace("filter", show(evens), "callback arguments", calls.join(" "));
      var doubled:Array = dynamicList.map(function(item:int, index:int, array:Array):int { return item * 2 + index * 0; });
      trace("map", show(doubled), "with this", show([1, 2].map(function(item:int, index:int, array:Array):* {
        return this.base + item;
      }, {base: 10})));
      var untypedCalls:Array = [];
      var untypedEvens:Array = dynamicList.filter(function(item:int, index:int, array:Array):Boolean {
        untypedCalls.push(index + ":" + (array === list));
        return item % 2 == 0;
      });
      trace("untyped filter", show(untypedEvens), "callback arguments", untypedCalls.join(" "));
      trace("one-argument callbacks: filter", show(dynamicList.filter(function(item:int):Boolean { return item > 2; })),
            "map", show(dynamicList.map(function(item:int):int { return -item; })));
      trace("last error before use", Boot.lastError);
    }
  }
}
