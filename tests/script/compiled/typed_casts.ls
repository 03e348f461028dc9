// Casts, type tests, coercions and null comparisons of class- and interface-typed values, over
// values of every kind: null, undefined, primitives, XML, objects of the class, of a subclass and
// of an unrelated class, and Vector fields read into locals of their own type. Compiled code tests
// classes of the blocks by their traits alone and drops a coercion the verifier already proved; the
// interpreter's output is the reference for both modes.

interface IShape { function area():int; }
interface IMarked {}
class Base implements IShape {
  public function area():int { return 1; }
  public function toString():String { return "Base"; }
}
class Sub extends Base implements IMarked {
  override public function toString():String { return "Sub"; }
}
class Other {
  public function toString():String { return "Other"; }
}

function asBase(v:*):String {
  var b:Base = v as Base;
  return String(b) + " " + (b == null) + " " + (b != null) + " " + (v is Base);
}
function asShape(v:*):String {
  var s:IShape = v as IShape;
  return (s != null ? "area " + s.area() : "none") + " " + (v is IShape);
}
function asMarked(v:*):String {
  var m:IMarked = v as IMarked;
  return (m == null ? "unmarked" : "marked") + " " + (v is IMarked);
}
// A coercion by assignment: TypeError #1034 for a value of another type.
function toBase(v:*):String {
  try {
    var b:Base = v;
    return b == null ? "null" : String(b);
  } catch (e:TypeError) {
    return "error " + e.errorID;
  }
  return "";
}
// Values already of the target type: a subclass to its base and to its interfaces.
function widened(s:Sub):String {
  var b:Base = s;
  var shape:IShape = s;
  var marked:IMarked = s;
  return String(b) + " " + (shape == null) + " " + (null != marked);
}

// Vector fields read into locals of the field's own type (no coercion runs: each value is that
// Vector or null), and an untyped value coerced to a Vector type, which is checked.
class Holder {
  public var numbers:Vector.<Number> = null;
  public var ints:Vector.<int> = null;
  public var shapes:Vector.<Base> = null;
}
function held(h:Holder):String {
  var numbers:Vector.<Number> = h.numbers;
  var ints:Vector.<int> = h.ints;
  var shapes:Vector.<Base> = h.shapes;
  var sum:Number = 0;
  if (numbers != null) for (var i:int = 0; i < numbers.length; i++) sum += numbers[i];
  if (ints != null) for (var j:int = 0; j < ints.length; j++) sum += ints[j];
  return sum + " " + (numbers == null) + " " + (ints === null) + " " + (shapes == null ? "no shapes" : String(shapes));
}
function toNumbers(v:*):String {
  try {
    var numbers:Vector.<Number> = v;
    return numbers == null ? "null" : "numbers " + numbers.length;
  } catch (e:TypeError) {
    return "error " + e.errorID;
  }
  return "";
}

var values:Array = [null, undefined, 3, "s", <a/>, new XMLList(), new Base(), new Sub(), new Other()];
for each (var v:* in values) {
  trace(String(v) + ":", asBase(v), "|", asShape(v), "|", asMarked(v), "|", toBase(v));
}
trace(widened(new Sub()), widened(null));
var holder:Holder = new Holder();
trace(held(holder));
holder.numbers = Vector.<Number>([0.5, 1.5]);
holder.ints = Vector.<int>([3, 4]);
holder.shapes = Vector.<Base>([new Sub()]);
trace(held(holder));
trace(toNumbers(null), toNumbers(holder.numbers), toNumbers(holder.ints), toNumbers(holder.shapes));
