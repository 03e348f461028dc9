// `new Vector.<T>()` kept in a typed local or stored into a typed field at once, which compiled code
// takes as proven of its type: for each element type (a class of the script, int, uint, Number,
// String, *) the value kept and the value stored, an element of the wrong type refused (or converted),
// a vector of another type refused by the same field, and `is` / `as` of both. A class whose class
// object is read before the script has made it (from the static initialiser of a class defined
// before it) gives a Vector.<*>, which the typed local and the typed field refuse as they always do.
import vexcore.getQualifiedClassName;

class Shape {}
class Label {}

class Holder {
  public var shapes:Vector.<Shape> = new Vector.<Shape>();
  public var ints:Vector.<int> = new Vector.<int>();
  public var uints:Vector.<uint> = new Vector.<uint>();
  public var numbers:Vector.<Number> = new Vector.<Number>();
  public var texts:Vector.<String> = new Vector.<String>();
  public var anything:Vector.<*> = new Vector.<*>();
}

function className(v:*):String {
  return v == null ? "null" : getQualifiedClassName(v).replace(/[\w.$]*::/g, "");
}

// The vector's class, an element of another type pushed onto it, and `is` / `as` of its own type
// and of Vector.<Shape> and Vector.<*>.
function describe(name:String, v:*, own:Boolean, asOwn:*):String {
  var line:String = name + " " + className(v) + " is own " + own + " as own " + className(asOwn) + " is Vector.<Shape> " +
                    (v is Vector.<Shape>) + " as Vector.<Shape> " + className(v as Vector.<Shape>) + " is Vector.<*> " +
                    (v is Vector.<*>);
  try {
    v.push(new Label());
    line += " took a Label as " + v[0];
  } catch (e:TypeError) {
    line += " refused a Label " + e.errorID;
  }
  return line;
}

function locals():void {
  var shapes:Vector.<Shape> = new Vector.<Shape>();
  trace(describe("local Shape", shapes, shapes is Vector.<Shape>, shapes as Vector.<Shape>));
  var ints:Vector.<int> = new Vector.<int>();
  trace(describe("local int", ints, ints is Vector.<int>, ints as Vector.<int>));
  var uints:Vector.<uint> = new Vector.<uint>();
  trace(describe("local uint", uints, uints is Vector.<uint>, uints as Vector.<uint>));
  var numbers:Vector.<Number> = new Vector.<Number>();
  trace(describe("local Number", numbers, numbers is Vector.<Number>, numbers as Vector.<Number>));
  var texts:Vector.<String> = new Vector.<String>();
  trace(describe("local String", texts, texts is Vector.<String>, texts as Vector.<String>));
  var anything:Vector.<*> = new Vector.<*>();
  trace(describe("local *", anything, anything is Vector.<*>, anything as Vector.<*>));
}
locals();

function fields():void {
  var h:Holder = new Holder();
  trace(describe("field Shape", h.shapes, h.shapes is Vector.<Shape>, h.shapes as Vector.<Shape>));
  trace(describe("field int", h.ints, h.ints is Vector.<int>, h.ints as Vector.<int>));
  trace(describe("field uint", h.uints, h.uints is Vector.<uint>, h.uints as Vector.<uint>));
  trace(describe("field Number", h.numbers, h.numbers is Vector.<Number>, h.numbers as Vector.<Number>));
  trace(describe("field String", h.texts, h.texts is Vector.<String>, h.texts as Vector.<String>));
  trace(describe("field *", h.anything, h.anything is Vector.<*>, h.anything as Vector.<*>));
  // Stores of new vectors in a running method, then of a vector of another type into the same field.
  h.shapes = new Vector.<Shape>();
  h.ints = new Vector.<int>();
  h.anything = new Vector.<*>();
  trace("stored again", className(h.shapes), className(h.ints), className(h.anything));
  const others:Array = [new Vector.<Label>(), new Vector.<uint>(), new Vector.<*>(), []];
  for each (var other:* in others) {
    try {
      h.shapes = other;
      trace("stored", className(other));
    } catch (e:TypeError) {
      trace("refused", className(other), e.errorID, "kept", className(h.shapes));
    }
  }
}
fields();

// Made by Early's static initialiser, before the script makes Later: its class object is still null.
class LaterHolder {
  public var laters:Vector.<Later>;
}
class Early {
  public static var report:String = Early.early();

  public static function early():String {
    var line:String = "before Later is made: class " + className(Later);
    try {
      var local:Vector.<Later> = new Vector.<Later>();
      line += ", local " + className(local);
    } catch (e:TypeError) {
      line += ", local refused " + e.errorID;
    }
    var e2:LaterHolder = new LaterHolder();
    try {
      e2.laters = new Vector.<Later>();
      line += ", field " + className(e2.laters);
    } catch (e:TypeError) {
      line += ", field refused " + e.errorID + " kept " + className(e2.laters);
    }
    return line;
  }
}
class Later {}
trace(Early.report);
trace("after:", className(new Vector.<Later>()), Early.early());
