// Builtin natives called on receivers typed by a final class (lengths, push and shift of Vectors),
// which compiled code calls with no test of the receiver's binding: the results on every element
// kind, a push of a subclass instance and of null, a fixed vector's refusals, a vector of a class
// held as a Vector.<*>, and null receivers (a TypeError once the arguments are evaluated). Then comparisons of an int with a uint (compiled
// as 64-bit integers) at the edges of both ranges, as values and as branches.
class Item {
  public var id:int;
  public function Item(id:int) { this.id = id; }
  public function toString():String { return "item" + id; }
}
class Special extends Item {
  public function Special(id:int) { super(id); }
  override public function toString():String { return "special" + id; }
}

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID);
  }
}

function argument(label:String):Item {
  trace("argument of", label);
  return new Item(0);
}

function lengths(ints:Vector.<int>, uints:Vector.<uint>, numbers:Vector.<Number>, items:Vector.<Item>):String {
  return ints.length + " " + uints.length + " " + numbers.length + " " + items.length;
}

function queue(items:Vector.<Item>):String {
  var pushed:uint = items.push(new Item(1));
  pushed = items.push(new Special(2));
  pushed = items.push(null);
  var line:Array = [pushed];
  while (items.length > 0) line.push(items.shift());
  line.push(items.shift());
  return line.join(" ");
}

trace(lengths(new <int>[1, 2], new Vector.<uint>(3), new <Number>[], new <Item>[new Item(4)]));
trace(queue(new Vector.<Item>()));

var fixed:Vector.<Item> = new Vector.<Item>(1, true);
attempt("fixed push", function():* { return fixed.push(new Item(5)); });
attempt("fixed shift", function():* { return fixed.shift(); });
attempt("fixed length", function():* { return fixed.length; });

// A Vector.<Item> held as a Vector.<*>: its own natives, its own element type.
var held:Object = new <Item>[new Item(6)];
var anything:Vector.<*> = held as Vector.<*>;
attempt("held push", function():* { return anything.push(new Special(7)); });
attempt("held push of text", function():* { return anything.push("text"); });
attempt("held shift", function():* { return anything.shift() + " " + anything.length; });

var noItems:Vector.<Item> = null;
var noInts:Vector.<int> = null;
var noNumbers:Vector.<Number> = null;
attempt("null length", function():* { return noItems.length; });
attempt("null int length", function():* { return noInts.length; });
attempt("null Number length", function():* { return noNumbers.length; });
attempt("null push", function():* { return noItems.push(argument("null push")); });
attempt("null shift", function():* { return noItems.shift(); });

function compare(a:int, b:uint):String {
  var branches:String = "";
  if (a < b) branches += "<";
  if (a <= b) branches += "<=";
  if (a > b) branches += ">";
  if (a >= b) branches += ">=";
  if (a == b) branches += "==";
  if (a != b) branches += "!=";
  if (!(b < a)) branches += " !(b<a)";
  return [a < b, a <= b, a > b, a >= b, a == b, a != b, b < a, b > a].join(" ") + " | " + branches;
}
var ints:Vector.<int> = new <int>[-1, 0, -2147483648, 2147483647, 2147483647, 7, -7];
var uints:Vector.<uint> = new <uint>[0, 0, 4294967295, 2147483648, 2147483647, 7, 4294967289];
for (var k:int = 0; k < ints.length; k++) trace(ints[k], uints[k], compare(ints[k], uints[k]));

// A loop from a negative int up to a uint length.
var count:int = 0;
for (var i:int = -3; i < uints.length; i++) count++;
trace("iterations", count);
