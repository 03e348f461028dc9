// `new Vector.<T>()` of a class the compiler knows, which compiled code makes directly: for each
// element type (a class of the script, a subclass, int, uint, Number, String, *) the class of the
// result, its length, that it is not fixed and that it keeps its element type; vectors of two
// classes made in turn in one loop are each new and of their own class; a vector made with a
// length still takes the general path and agrees. Sites in the methods of package classes, whose
// vector class compiled code notes once found: each made three times, of another package's class
// and its subclass, of int and of a class of their own package, kept in a typed local, stored into a
// typed field or passed on untyped, also from a static initialiser that runs before that last class
// is made (its class object is still null there: Vector.<*>, refused by the typed local and field).
package parts {
  public class Part {
    public var id:int;
    public function Part(id:int) { this.id = id; }
  }
  public class Gear extends Part {
    public function Gear(id:int) { super(id); }
  }
}
package {
  import parts.Part;
  import parts.Gear;
  import vexcore.getQualifiedClassName;

  public class Shelf {
    public var parts:Vector.<Part>;
    public var lates:Vector.<Late>;
  }

  public class Bins {
    // Runs when Bins is made, before Late is.
    public static var early:String = lateVectors();

    public static function nameOf(v:*):String {
      return v == null ? "null" : getQualifiedClassName(v).replace(/[\w.$]*::/g, "");
    }
    public static function localPart():* {
      var v:Vector.<Part> = new Vector.<Part>();
      return v;
    }
    public static function fieldPart():* {
      var shelf:Shelf = new Shelf();
      shelf.parts = new Vector.<Part>();
      return shelf.parts;
    }
    public static function untypedGear():* { return new Vector.<Gear>(); }
    public static function localInt():* {
      var v:Vector.<int> = new Vector.<int>();
      return v;
    }
    public static function localLate():* {
      var v:Vector.<Late> = new Vector.<Late>();
      return v;
    }
    public static function fieldLate():* {
      var shelf:Shelf = new Shelf();
      shelf.lates = new Vector.<Late>();
      return shelf.lates;
    }
    public static function untypedLate():* { return new Vector.<Late>(); }

    public static function lateVectors():String {
      var line:String = "before Late is made: class " + nameOf(Late);
      const makers:Array = [["local", localLate], ["field", fieldLate], ["untyped", untypedLate]];
      for each (var row:Array in makers) {
        try {
          line += ", " + row[0] + " " + nameOf(row[1]());
        } catch (e:TypeError) {
          line += ", " + row[0] + " refused " + e.errorID;
        }
      }
      return line;
    }

    public static function takes(v:*, value:*):String {
      try {
        v.push(value);
        return "took";
      } catch (e:TypeError) {
        return "refused " + e.errorID;
      }
      return "";
    }

    public static function table():void {
      const makers:Array = [["local Part", localPart], ["field Part", fieldPart], ["untyped Gear", untypedGear],
                            ["local int", localInt], ["local Late", localLate], ["field Late", fieldLate],
                            ["untyped Late", untypedLate]];
      for each (var row:Array in makers) {
        var line:String = row[0];
        var last:* = null;
        for (var round:int = 0; round < 3; round++) {
          var v:* = row[1]();
          line += " | " + nameOf(v) + " " + v.length + " " + v.fixed + (v === last ? " same" : " new") + " gear " +
                  takes(v, new Gear(round)) + " late " + takes(v, new Late()) + " length " + v.length;
          last = v;
        }
        trace(line);
      }
    }
  }

  public class Late {}
}
import vexcore.getQualifiedClassName;

class Shape {
  public var id:int;
  public function Shape(id:int) { this.id = id; }
}
class Circle extends Shape {
  public function Circle(id:int) { super(id); }
}
class Label {}

// A class's name without its namespaces.
function className(v:*):String {
  return getQualifiedClassName(v).replace(/[\w.$]*::/g, "");
}

function describe(name:String, v:*, sample:*):void {
  var line:String = name + " " + className(v) + " length " + v.length + " fixed " + v.fixed;
  v.push(sample);
  line += " holds " + v[0] + " length " + v.length;
  try {
    v.push(new Label());
    line += " took a Label";
  } catch (e:TypeError) {
    line += " refused a Label " + e.errorID;
  }
  trace(line);
}

describe("Shape", new Vector.<Shape>(), new Circle(4));
describe("Circle", new Vector.<Circle>(), null);
describe("int", new Vector.<int>(), 2.75);
describe("uint", new Vector.<uint>(), -1);
describe("Number", new Vector.<Number>(), "0.5");
describe("String", new Vector.<String>(), 12);
describe("any", new Vector.<*>(), "text");

var shapes:Vector.<Shape> = new Vector.<Shape>();
trace("typed local", shapes is Vector.<Shape>, shapes is Vector.<Circle>, (shapes as Object) is Vector.<*>);

function alternate(rounds:int):String {
  var made:Array = [];
  var last:Vector.<Shape> = null;
  var fresh:int = 0;
  for (var i:int = 0; i < rounds; i++) {
    var a:Vector.<Shape> = new Vector.<Shape>();
    var b:Vector.<Circle> = new Vector.<Circle>();
    if (a != last) fresh++;
    a.push(new Shape(i));
    b.push(new Circle(i));
    b.fixed = true;
    last = a;
    if (i == rounds - 1) made.push(className(a), className(b), a.length, b.fixed);
  }
  return fresh + " fresh of " + rounds + " " + made.join(" ");
}
trace("alternating", alternate(1000));

var sized:Vector.<Shape> = new Vector.<Shape>(3);
trace("sized", className(sized), sized.length, sized.fixed, sized[2]);

trace(Bins.early);
Bins.table();
