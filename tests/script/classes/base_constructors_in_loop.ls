// super(...) calls made over and over, as the interpreter runs most of them: the base constructor run
// inside the caller's loop once its class has recorded its slots' initial values. Every level must
// store its own initial values before its constructor runs, and the calls the loop cannot run still
// take the base constructor's invoker: an argument that needs its coercion, optional and rest
// arguments, a base constructor with a handler, chains nested too deep for
// the loop's frames, and a base constructor that throws.
package {
  public class Shape {
    public static var made:int = 0;
    public var kind:String = "shape";
    public var scale:Number = 1.5;
    public var serial:int;

    public function Shape(scale:Number) {
      made++;
      serial = made;
      if (scale < 0) throw new RangeError("negative scale " + scale);
      this.scale *= scale;
    }
  }

  public class Box extends Shape {
    public var sides:int = 4;
    public var label:String = "box";
    public function Box(scale:Number) {
      label += sides;
      super(scale + 1);
      sides += serial % 2;
    }
    public function describe():String { return kind + "/" + label + "/" + sides + "/" + scale + "/" + serial; }
  }

  public class Cube extends Box {
    public var depth:Number = 0.25;
    public function Cube(scale:Number) {
      super(scale * 2);
      depth += scale;
    }
    override public function describe():String { return super.describe() + "/" + depth; }
  }

  // Base constructors the loop leaves to their invokers.
  public class Optional {
    public var seen:String;
    public function Optional(a:int, b:String = "default", ...rest) { seen = a + "," + b + "," + rest.length; }
  }
  public class TakesOptional extends Optional {
    public function TakesOptional(n:int) {
      if (n % 3 == 0) super(n);
      else if (n % 3 == 1) super(n, "given");
      else super(n, "given", 1, 2);
    }
  }
  public class Guarded {
    public var outcome:String = "none";
    public function Guarded(text:String) {
      try {
        if (text == "bad") throw new Error("refused");
        outcome = "took " + text;
      } catch (e:Error) {
        outcome = "caught " + e.message;
      }
    }
  }
  public class UsesGuarded extends Guarded {
    public function UsesGuarded(text:String) { super(text); }
  }
  public class Coerced extends Shape {
    public function Coerced(text:*) { super(text); }
  }
  public class Link {
    public var depth:int;
    public var next:Link;
    public function Link(depth:int) { this.depth = depth; }
  }
  public class Chain extends Link {
    public function Chain(depth:int) {
      super(depth);
      if (depth > 0) next = new Chain(depth - 1);
    }
  }

  function attempt(label:String, f:Function):void {
    try {
      trace(label, f());
    } catch (e:Error) {
      trace(label, "threw", e.errorID, e.message);
    }
  }

  var total:Number = 0;
  var last:Cube;
  for (var i:int = 0; i < 500; i++) {
    last = new Cube(i % 5);
    total += last.scale + last.sides + last.depth;
  }
  trace("cubes", Shape.made, total, last.describe());
  var box:Box = new Box(0.5);
  trace("box", box.describe());

  var optional:Array = [];
  for (var k:int = 0; k < 6; k++) optional.push(new TakesOptional(k).seen);
  trace("optional", optional.join(" | "));
  var guarded:Array = [];
  for (var g:int = 0; g < 4; g++) guarded.push(new UsesGuarded(g % 2 == 0 ? "bad" : "x" + g).outcome);
  trace("guarded", guarded.join(" | "));
  var coerced:Array = [];
  for (var c:int = 0; c < 4; c++) coerced.push(new Coerced(c % 2 == 0 ? "2.5" : c).scale);
  trace("coerced", coerced.join(" "));

  var chain:Chain = new Chain(1000);
  var length:int = 0;
  for (var link:Link = chain; link != null; link = link.next) length++;
  trace("chain", length, chain.next.next.depth);

  for (var t:int = 0; t < 3; t++) attempt("throws " + t, function ():* { return new Cube(-1 - t).describe(); });
  trace("made", Shape.made);
}
