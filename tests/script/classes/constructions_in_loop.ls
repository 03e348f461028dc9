// `new C(...)` of script classes made over and over, as the interpreter runs most of them: the instance
// made from the class's table and its constructor run inside the caller's loop once the class has
// recorded its slots' initial values (the first instance goes through the constructor's invoker).
// Every instance must get its class's and its base's initial values, the new must answer the instance
// whatever the constructor returns early or computes, and the invoker must still take the calls the
// loop cannot run: an argument that needs its coercion, optional and rest arguments, a constructor
// with a handler, construction nested too deep for the loop's frames, a constructor that throws.
// Node runs the same program (ls_to_js) and prints the same.
package {
  public class Particle {
    public static var made:int = 0;
    public var x:Number = 0.5;
    public var count:int = 3;
    public var name:String = "p";
    public var alive:Boolean = true;
    public var tags:Array = null;
    public var serial:int;

    public function Particle(x:Number, scale:Number) {
      made++;
      serial = made;
      if (scale == 0) return;
      this.x = x * scale + 0.25;
      count += serial % 3;
    }
    public function describe():String {
      return name + serial + ":" + x + "/" + count + "/" + alive + "/" + (tags == null);
    }
  }

  public class Charged extends Particle {
    public var charge:Number = -1.5;
    public var before:Number;

    public function Charged(x:Number, charge:Number) {
      before = x * 3 + charge;
      super(x, 2);
      this.charge *= charge;
    }
  }

  public class Optional {
    public var total:Number = 0;
    public function Optional(a:int, b:Number = 10.5, ...rest) {
      total = a + b + rest.length;
    }
  }

  public class Guarded {
    public var state:String = "made";
    public function Guarded(fail:Boolean) {
      try {
        if (fail) throw new Error("guarded failure");
        state = "kept";
      } catch (e:Error) {
        state = "caught " + e.message;
      }
    }
  }

  public class Failing {
    public var value:int = 7;
    public function Failing(limit:int, n:int) {
      if (n >= limit) throw new Error("too many at " + n);
      value += n;
    }
  }

  public class Chain {
    public var depth:int = 0;
    public var next:Chain = null;
    public function Chain(depth:int) {
      this.depth = depth;
      if (depth > 0) next = new Chain(depth - 1);
    }
    public function length():int {
      var n:int = 0;
      for (var c:Chain = this; c != null; c = c.next) n++;
      return n;
    }
  }

  public function sumParticles(n:int):Number {
    var sum:Number = 0;
    var last:Particle = null;
    for (var i:int = 0; i < n; i++) {
      var p:Particle = new Particle(i, i % 4);
      sum += p.x + p.count;
      if (p.alive && p.tags == null && p.name == "p") sum += 1;
      last = p;
    }
    trace("last", last.describe());
    return sum;
  }

  public function sumCharged(n:int):Number {
    var sum:Number = 0;
    for (var i:int = 0; i < n; i++) {
      var c:Charged = new Charged(i * 0.5, i);
      sum += c.x + c.charge + c.before + c.count;
    }
    return sum;
  }
}

trace("particles", sumParticles(50), Particle.made);
trace("charged", sumCharged(20), Particle.made);

var untyped:* = "4";
var coerced:Particle = new Particle(untyped, untyped);
trace("coerced", coerced.describe());

var optionals:Number = 0;
for (var i:int = 0; i < 5; i++) {
  optionals += new Optional(i).total + new Optional(i, 0.25).total + new Optional(i, 1, "r", "s").total;
}
trace("optional", optionals);

var states:Array = [];
for (var j:int = 0; j < 4; j++) states.push(new Guarded(j % 2 == 1).state);
trace("guarded", states.join(","));

var values:int = 0;
try {
  for (var k:int = 0; k < 10; k++) values += new Failing(6, k).value;
} catch (e:Error) {
  trace("failing", e.message, values);
}
for (var m:int = 0; m < 3; m++) {
  try {
    values += new Failing(1, m).value;
  } catch (e:Error) {
    trace("failing again", e.message, values);
  }
}

trace("chains", new Chain(3).length(), new Chain(3).length(), new Chain(400).length(), new Chain(2).next.depth);

var fromClosure:Function = function (n:int):Number { return new Particle(n, 1).x; };
trace("closure", fromClosure(2), fromClosure(3));
