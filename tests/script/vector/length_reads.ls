// The length of vectors and strings read through receivers the compiler typed (where the interpreter
// reads it at once) and untyped ones: of each vector kind, after the length changes, of strings,
// and of null receivers, which throw as any property read of null does.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

const LETTERS:Vector.<String> = new <String>["a", "b", "c"];

class Node {
  public var children:Vector.<Node> = new Vector.<Node>();
}

var ints:Vector.<int> = new <int>[1, 2, 3];
var uints:Vector.<uint> = new <uint>[1, 2];
var numbers:Vector.<Number> = new <Number>[0.5];
var anything:Vector.<*> = new <*>[null, undefined, 1, "x"];
var node:Node = new Node();
node.children.push(new Node(), new Node());
trace("kinds", ints.length, uints.length, numbers.length, anything.length, LETTERS.length, node.children.length);

// The length follows pushes, pops, and writes of the length itself; a fixed vector keeps it.
ints.push(4, 5);
numbers.pop();
uints.length = 6;
LETTERS.length = 1;
trace("changed", ints.length, numbers.length, uints.length, uints, LETTERS.length, LETTERS);
var fixed:Vector.<int> = new Vector.<int>(3, true);
attempt("fixed push", function ():* { fixed.push(1); return fixed.length; });
trace("fixed", fixed.length);

// A loop that grows the vector it measures, from typed and untyped receivers.
var growing:Vector.<int> = new <int>[1];
var untyped:* = growing;
for (var i:int = 0; i < growing.length && growing.length < 10; i++) growing.push(growing[i] * 2);
trace("grown", growing.length, untyped.length, growing);

// Strings: empty, ASCII, beyond Latin-1, and built in a loop.
var empty:String = "";
var word:String = "h\u00e9llo \u2603";
var built:String = "";
for (var k:int = 0; k < 5; k++) built += k;
trace("strings", empty.length, word.length, built.length, "literal".length);

// Null and undefined receivers.
var noVector:Vector.<String> = null;
var noString:String = null;
var noNode:Node = new Node();
noNode.children = null;
attempt("null vector", function ():* { return noVector.length; });
attempt("null string", function ():* { return noString.length; });
attempt("null field", function ():* { return noNode.children.length; });
