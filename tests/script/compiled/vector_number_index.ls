// Typed Vector elements indexed by a Number expression (i - 1 and i + 1 are Numbers to the
// verifier): whole indices in range read and write in place; out of range, negative, fractional and
// NaN indices give the same errors as the generic access, and a write at the length appends.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "->", e.errorID, e.message);
  }
}

var ints:Vector.<int> = new <int>[10, 20, 30];
var uints:Vector.<uint> = new <uint>[1, 2, 4000000000];
var numbers:Vector.<Number> = new <Number>[0.5, -0, 2.5];
var names:Vector.<String> = new <String>["a", "b", "c"];
var sum:Number = 0;
for (var i:int = 1; i <= 3; i++) {
  sum += ints[i - 1] + uints[i - 1] + numbers[i - 1];
  trace("read", i - 1, ints[i - 1], uints[i - 1], numbers[i - 1], names[i - 1]);
}
trace("sum", sum);
for (var j:int = 0; j < 2; j++) {
  ints[j + 1] = ints[j] * 2;
  uints[j + 1] = uints[j] + 1;
  numbers[j + 1] = numbers[j] - 1;
}
trace("written", ints, uints, numbers);

var zero:int = 0;
var negativeZero:Number = -0;
trace("negative zero index", ints[negativeZero], numbers[zero * -1]);
attempt("int past the end", function():* { return ints[zero + 3]; });
attempt("int negative", function():* { return ints[zero - 1]; });
attempt("uint negative", function():* { return uints[zero - 1]; });
attempt("number fraction", function():* { return numbers[zero + 0.5]; });
attempt("number NaN", function():* { return numbers[zero * NaN]; });
attempt("object negative", function():* { return names[zero - 2]; });
attempt("object past the end", function():* { return names[zero + 7]; });
attempt("append at the length", function():* { ints[zero + 3] = 40; return ints; });
attempt("write past the end", function():* { uints[zero + 9] = 1; return uints.length; });
attempt("write negative", function():* { numbers[zero - 1] = 1; return numbers.length; });
var fixed:Vector.<Number> = new Vector.<Number>(2, true);
attempt("fixed append", function():* { fixed[zero + 2] = 1; return fixed.length; });
attempt("huge index", function():* { return ints[zero + 4294967296]; });

// Vectors of objects written by Number indices, with values of the element class and of others, and
// indices whose integer the double of a product no longer equals.
class Item {
  public var id:int;
  public function Item(id:int) { this.id = id; }
  public function toString():String { return "item" + id; }
}
var items:Vector.<Item> = new <Item>[new Item(1), new Item(2), new Item(3)];
var anything:Vector.<*> = new <*>[1, "two", null];
for (var k:int = 1; k <= 3; k++) {
  items[k - 1] = new Item(k * 10);
  anything[k - 1] = k % 2 == 0 ? "even" : items[k - 1];
}
trace("objects written", items, anything);
var notItem:Object = {};
attempt("object refused", function():* {
  var loose:* = notItem;
  items[zero + 1] = notItem as Item;
  try {
    items[zero + 2] = loose;
  } catch (e:TypeError) {
    return "refused " + e.errorID + " " + items;
  }
  return items;
});
attempt("object append", function():* { items[zero + 3] = new Item(4); return items; });
attempt("object write past the end", function():* { items[zero + 9] = null; return items.length; });
attempt("object write negative", function():* { anything[zero - 1] = 1; return anything.length; });
var large:int = 134217729;
attempt("inexact product read", function():* { return ints[large * large - large * large]; });
attempt("inexact product out of range", function():* { return ints[large * large]; });
attempt("inexact product write", function():* { numbers[large * large] = 1; return numbers.length; });
