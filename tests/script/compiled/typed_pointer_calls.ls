// Early-bound calls with String, Namespace, class- and interface-typed parameters: the arguments
// arrive as the callee's declared type, null (and undefined, which becomes null for these types)
// included, and subclass instances keep their own overrides.

interface Named { function get label():String; }
class Shape implements Named {
  public var size:int;
  public function Shape(size:int) { this.size = size; }
  public function get label():String { return "shape " + size; }
  public function area():Number { return size * size; }
}
class Circle extends Shape {
  public function Circle(size:int) { super(size); }
  override public function get label():String { return "circle " + size; }
  override public function area():Number { return 3 * size * size; }
}
class Tools {
  public function describe(s:Shape):String { return s == null ? "no shape" : s.label + " area " + s.area(); }
  public function measure(s:Shape, factor:Number):Number { return s == null ? -1 : s.area() * factor; }
  public function text(s:String, count:int):String {
    if (s == null) return "null text";
    var out:String = "";
    for (var i:int = 0; i < count; i++) out += s;
    return out + " (" + s.length * count + ")";
  }
  public function both(s:String, shape:Shape):String { return text(s, 1) + " / " + describe(shape); }
  public function nameOf(n:Named):String { return n == null ? "unnamed" : n.label; }
  public function uriOf(ns:Namespace):String { return ns == null ? "no namespace" : ns.uri; }
}

var tools:Tools = new Tools();
var shapes:Array = [new Shape(2), new Circle(3), null];
for each (var s:Shape in shapes) {
  trace(tools.describe(s), "|", tools.measure(s, 0.5), "|", tools.nameOf(s), "|", tools.both("x", s));
}
var nothing:String = null;
var missing:* = undefined;
trace(tools.text("ab", 3), "|", tools.text("", 4), "|", tools.text(nothing, 2), "|", tools.text(missing, 2));
trace(tools.text(String(12), 2), "|", tools.both(nothing, null), "|", tools.describe(missing));
trace(tools.uriOf(new Namespace("urn:a")), "|", tools.uriOf(null));
var total:Number = 0;
for (var i:int = 0; i < 1000; i++) total += tools.measure(shapes[i % 2], 1);
trace("total", total);

// Values not proven of the parameter's type before the call: the callee converts them.
var five:* = 5;
var anObject:Object = new Circle(1);
var notAShape:* = "square";
trace(tools.text(five, 2), "|", tools.text(anObject, 1), "|", tools.describe(anObject));
try {
  tools.describe(notAShape);
} catch (e:TypeError) {
  trace("not a shape", e.errorID);
}

// Object parameters take any typed value as it is; an untyped undefined becomes null.
class Kinds {
  public function of(o:Object):String { return o === null ? "null" : typeof o; }
}
var kinds:Kinds = new Kinds();
var count:int = 3;
var ratio:Number = 0.5;
var word:String = "w";
var unset:*;
trace(kinds.of(count), kinds.of(ratio), kinds.of(word), kinds.of(nothing), kinds.of(tools), kinds.of(unset),
      kinds.of(five), kinds.of(true));
