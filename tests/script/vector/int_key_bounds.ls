// Reads and writes by int keys at the bounds of an element index (0 to 4294967295), from typed code
// whose keys are int expressions and from untyped code, on each kind of vector, an Array, a plain
// object and a Dictionary: a key below the range is a named property (refused by a vector), one
// inside reaches the elements (a vector refuses those past its length), one above is a name again.
import lumio.utils.Dictionary;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
  }
}

var keys:Array = [-4294967297, -1, 0, 1, 2, 3, 4294967295, 4294967296];

var ints:Vector.<int> = new <int>[10, 20, 30];
var uints:Vector.<uint> = new <uint>[10, 20, 30];
var numbers:Vector.<Number> = new <Number>[1.5, 2.5, 3.5];
var strings:Vector.<String> = new <String>["a", "b", "c"];
var containers:Array = [ints, uints, numbers, strings, [10, 20, 30], {}, new Dictionary()];
var names:Array = ["int", "uint", "Number", "String", "Array", "Object", "Dictionary"];
for (var c:int = 0; c < containers.length; c++) {
  var container:* = containers[c];
  for (var k:int = 0; k < keys.length; k++) {
    var key:* = keys[k];
    attempt(names[c] + " read " + key, function():* { return container[key]; });
  }
}

// Typed int indexes computed in the expression, one past each end of an int vector's elements.
var i:int = 0;
attempt("int[i - 1]", function():* { return ints[i - 1]; });
attempt("int[i + 2]", function():* { return ints[i + 2]; });
attempt("int[i + 3]", function():* { return ints[i + 3]; });
attempt("int[i - 1] =", function():* { ints[i - 1] = 5; return ints; });
attempt("int[i + 3] =", function():* { ints[i + 3] = 40; return ints; });
attempt("int[i + 5] =", function():* { ints[i + 5] = 60; return ints; });
attempt("Number[i + 1] = int", function():* { numbers[i + 1] = i + 7; return numbers; });
attempt("uint[i + 1] = -1", function():* { uints[i + 1] = i - 1; return uints; });
var untypedStrings:* = strings;
attempt("String[i + 1] = int", function():* { untypedStrings[i + 1] = i + 9; return strings; });

// Writes by the same keys into the named containers, read back by name.
var array:Array = [10, 20, 30];
var plain:Object = {};
var dictionary:Dictionary = new Dictionary();
for (var w:int = 0; w < keys.length; w++) {
  array[keys[w]] = w;
  plain[keys[w]] = w;
  dictionary[keys[w]] = w;
}
trace("Array", array.length, array[4294967295], array["4294967295"], array[-1], array["-1"], array[4294967296]);
trace("Object", plain[-1], plain["-1"], plain[4294967295], plain[4294967296], plain["4294967296"]);
trace("Dictionary", dictionary[-1], dictionary[4294967295], dictionary[4294967296], dictionary[-4294967297]);
