// Casts, type tests, coercions and null comparisons of class- and interface-typed values, over
// values of every kind: null, undefined, primitives, XML, objects of the class, of a subclass and
// of an unrelated class. Compiled code tests classes of the blocks by their traits alone and drops a
// coercion the verifier already proved; the interpreter's output is the reference for both modes.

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

var values:Array = [null, undefined, 3, "s", <a/>, new XMLList(), new Base(), new Sub(), new Other()];
for each (var v:* in values) {
  trace(String(v) + ":", asBase(v), "|", asShape(v), "|", asMarked(v), "|", toBase(v));
}
trace(widened(new Sub()), widened(null));
