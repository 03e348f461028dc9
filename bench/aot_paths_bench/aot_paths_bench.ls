// The operations that whole programs lean on and that compiled code once took a slow path for, one
// loop each: names outside the method (a file-level constant and variable, Math.PI, a static of
// the method's own class), Math functions, construction of small typed objects, typed Vector
// elements (of numbers and of objects) indexed by an int expression, the int remainder, ByteArray
// float words, a Vector's length, equality of two objects, a plain object's properties by a name
// held in a variable, a call that leaves out parameters with defaults, a method read as a value (its
// closure) and called, a local holding a method's closure called in a loop, a call of the Function
// a typed class's variable holds (a method's closure, and a function expression), pairs of objects
// that die as a cycle, stores by a computed name (a setter and a variable), calls through an
// interface and is/as checks, a package's constants (read in a method and in a package-level
// function), a push of objects onto a Vector.<C>, a method a subclass overrides called on a field
// that may be null, calls of a small method that only reads its receiver's fields, a Number sum over
// a Vector.<Number>, a node moved from one holder's field to another's, and a vector a method
// returns that the caller reads once and drops, a package constant computed from two others (read in
// a method), the remainder of a product of ints past int range, as a seeded generator takes it, a
// method four subclasses override called over a Vector of them (as a constraint solver's constraints
// are), a `new Vector.<C>()` of a class of the block, a queue kept in a Vector.<C> by push and shift,
// objects made with a small Vector.<C> field pushed to twice, a small Vector.<int> made and filled,
// the index of a triangular matrix's entry, a product of int sums shifted back to an int, an
// object made with the two vectors it holds, which all die at once, a method no subclass overrides
// called over receivers of four subclasses, a node taken off the head of one queue and appended
// to the tail of another (its link cleared first, as a task scheduler's packets move), a
// difference a small method makes, held in a local and read twice through a reading method, and
// methods of the engine's own script classes called from the program's block: a small one that only
// stores its receiver's fields (Point.setTo) and one that reads two points' and stores a third's
// (Matrix.transformPointToOutput), as the 2D framework calls them for every corner of every sprite;
// sorts of a Vector.<int> by a comparison function of two ints; small methods that call another
// small method on a field that may be null (a scheduler's); a package variable counted by a small
// method called in a loop (as an event listener counts); a ray tested against a sphere; and a
// holder's field walked around a ring of links (as a scheduler walks its task list: each store
// moves the field to a link the ring keeps alive, so neither count falls to zero); a small method
// that calls itself to a depth of up to eight, each call on a body of its own (a recursion is never
// inlined), which checks the stack on entry; cycles of three links, each holding the next and one
// a live link too, that die together (the sweep drops their references, three of four to links that
// die with them); a small method that reads a static variable of another class on every call,
// its class found by name (as a contact test reads the engine's tolerance); and a contact solver's
// rows of Numbers, packed in a flat Vector.<Number> and as records; and a difference a method of the
// vector's class makes and the caller keeps in a field, so that each call finds the class by name
// and makes the instance; a small method that reads three names outside it (two classes' statics
// and a file-level variable); and a final method of two Numbers too long to be inlined, each call
// entering its own body; a unit normal made from a difference and read before and past a
// branch, as a ray tracer's shading reads its surface normal; a method that calls the one
// it overrides through super; and a merge sort of positions over Vector.<int> and
// Vector.<Number> keys, two position vectors swapped after each pass; and a plan's steps run from
// the field that holds them, the loop's test reading its length.
// Each kernel runs ROUNDS iterations
// (the count read into a local first); it is called once to warm up, then timed over a second
// call, which prints its name, the nanoseconds per iteration (loop included: the `loop` kernel is
// the loop alone) and a checksum. aot_paths_bench.js is its Node.js twin.
package {
  public const PACKAGE_STEP:int = 3;
  public const PACKAGE_SCALE:Number = 0.75;
  public const PACKAGE_ROUNDS:int = 4000000;
  public const PACKAGE_LOW:int = 1;
  public const PACKAGE_HIGH:int = 4;
  public const PACKAGE_MASK:int = PACKAGE_LOW | PACKAGE_HIGH;
  // Counted by a small method of the kernels, as an event listener counts its events.
  public var packageCount:int = 0;

  // A package-level function reading its package's constants, the loop's bound among them.
  public function packageFunctionConst():Number {
    var sum:Number = 0;
    for (var i:int = 0; i < PACKAGE_ROUNDS; i++) sum += PACKAGE_STEP * PACKAGE_SCALE;
    return sum;
  }
}
import lumio.geom.Matrix;
import lumio.geom.Point;
import lumio.utils.ByteArray;
import lumio.utils.Endian;

const ROUNDS:int = 4000000;
const SCALE:Number = 1.25;
var offset:Number = 0.5;

class Vec3 {
  public var x:Number;
  public var y:Number;
  public var z:Number;
  public function Vec3(x:Number, y:Number, z:Number) {
    this.x = x;
    this.y = y;
    this.z = z;
  }
  public function dot(o:Vec3):Number { return x * o.x + y * o.y + z * o.z; }
  public function minus(o:Vec3):Vec3 { return new Vec3(x - o.x, y - o.y, z - o.z); }
  public function scaled(s:Number):Vec3 { return new Vec3(x * s, y * s, z * s); }
  public function unit():Vec3 { return scaled(1 / Math.sqrt(dot(this))); }
}

// A segment of two vectors, made with both of them in an inner loop, as a ray tracer makes its rays.
class Segment {
  public var start:Vec3;
  public var end:Vec3;
  public function Segment(start:Vec3, end:Vec3) {
    this.start = start;
    this.end = end;
  }
}

// A sphere a ray is tested against, as a ray tracer tests its spheres: the test holds the offset
// it makes, reads a class and Math through the block's definitions, and takes a square root.
class Ball {
  public var center:Vec3;
  public var radius:Number;
  public function Ball(center:Vec3, radius:Number) {
    this.center = center;
    this.radius = radius;
  }
  public function intersect(origin:Vec3, direction:Vec3):Number {
    var offset:Vec3 = origin.minus(center);
    var b:Number = offset.dot(direction);
    var c:Number = offset.dot(offset) - radius * radius;
    var discriminant:Number = b * b - c;
    if (discriminant < 0) return -1;
    var root:Number = Math.sqrt(discriminant);
    var t:Number = -b - root;
    if (t > 1e-4) return t;
    t = -b + root;
    return t > 1e-4 ? t : -1;
  }
}

// A holder of one node, which a loop moves to another holder and back.
class Holder {
  public var node:Link;
}

class Particle {
  public var position:Number = 0;
  public var speed:Number = 1;
  public var alive:Boolean = true;
  public var name:String = "p";
  public var next:Particle = null;
}

class ParticleHolder {
  public var items:Vector.<Particle> = new Vector.<Particle>();
}

final class Scaler {
  public function scaled(x:Number, factor:Number = 2, offset:Number = 0.5):Number { return x * factor + offset; }
}

// A method and a variable holding its closure, as the physics engine's hooks and comparators are.
class Hooked {
  public var base:Number = 0.5;
  public var hook:Function;
  public function Hooked() { hook = add; }
  public function add(x:Number):Number { return x + base; }
}

// Two links that point at each other and at a live one die together each round: a cycle, which only
// the collector's sweep frees.
class Link {
  public var value:Number;
  public var next:Link;
  public var shared:Link;
  public function Link(value:Number, shared:Link) {
    this.value = value;
    this.shared = shared;
  }
}

// A Function variable holding a function expression, as the tweening library's easing functions are.
class Eased {
  public var ease:Function = function (t:Number):Number { return t * t; };
}

// Properties set by a name computed at run time, as a tween sets its target's: a setter and a variable.
class Tweened {
  private var _x:Number = 0;
  public var y:Number = 0;
  public function get x():Number { return _x; }
  public function set x(value:Number):void { _x = value; }
}

// A base whose method a subclass overrides, held in a field that may be null.
class Counter {
  public var count:Number = 0;
  public function step():Number { return count += 1; }
}
class DoubleCounter extends Counter {
  override public function step():Number { return count += 2; }
}
class CounterHolder {
  public var counter:Counter = new DoubleCounter();
}

interface IArea {
  function area():Number;
}

class Square implements IArea {
  public var side:Number;
  public function Square(side:Number) { this.side = side; }
  public function area():Number { return side * side; }
}

class Disc implements IArea {
  public var radius:Number;
  public function Disc(radius:Number) { this.radius = radius; }
  public function area():Number { return 3 * radius * radius; }
}

// A base whose method four subclasses override, called over a Vector holding one of each; and its
// method that none of them overrides.
class Step {
  public var weight:Number = 1;
  public function apply(x:Number):Number { return x; }
  public function weighted(x:Number):Number { return x * weight; }
}
class AddStep extends Step {
  override public function apply(x:Number):Number { return x + weight; }
}
class ScaleStep extends Step {
  override public function apply(x:Number):Number { return x * 0.5; }
}
class NegateStep extends Step {
  override public function apply(x:Number):Number { return -x; }
}
class HalfStep extends Step {
  override public function apply(x:Number):Number { return x - 0.5 * weight; }
}
// A plan holding its steps in a field: its loop's test reads the field's length on every turn.
class StepPlan {
  public var steps:Vector.<Step> = new Vector.<Step>();
  public var x:Number = 1;
  public function run():void {
    for (var i:int = 0; i < steps.length; i++) x = steps[i].apply(x);
  }
}

// A base whose method four subclasses override, each override calling a method with a loop of its
// own (so neither is small enough to be inlined): richards' scheduler site, a holder calling its task.
class Tally {
  public var total:int = 0;
  public function add(x:int):int {
    for (var i:int = 0; i < 2; i++) total += x;
    return total;
  }
}
class Job {
  protected var tally:Tally;
  public function Job(tally:Tally) { this.tally = tally; }
  public function run(x:int):int { return x; }
}
class AddJob extends Job {
  public function AddJob(tally:Tally) { super(tally); }
  override public function run(x:int):int { return tally.add(x) & 1023; }
}
class SubJob extends Job {
  public function SubJob(tally:Tally) { super(tally); }
  override public function run(x:int):int { return tally.add(-x) & 1023; }
}
class MaskJob extends Job {
  public function MaskJob(tally:Tally) { super(tally); }
  override public function run(x:int):int { return tally.add(x & 7) & 1023; }
}
class ShiftJob extends Job {
  public function ShiftJob(tally:Tally) { super(tally); }
  override public function run(x:int):int { return tally.add(x >> 1) & 1023; }
}

// A class whose constructor calls its base's, both of this block: deltablue's constraints.
class Place {
  public var x:Number;
  public var y:Number;
  public function Place(x:Number, y:Number) { this.x = x; this.y = y; }
}
class Spot extends Place {
  public var weight:int;
  public function Spot(x:Number, weight:int) { super(x, x * 0.5); this.weight = weight; }
}

// A final method of two Numbers that runs a body of its own on every call, with its frame: too long
// to be inlined into its caller, and calling a small method of its own, as a contact solver's helpers
// are.
final class Mixer {
  public var weight:Number = 0.25;
  public var low:Number = -1;
  public var high:Number = 1;
  public function clamped(x:Number):Number { return x < low ? low : x > high ? high : x; }
  public function mix(a:Number, b:Number):Number {
    var t:Number = clamped(a * weight - b);
    var u:Number = (a - b) * (1 - t) + (b - low) * (high - a) * weight;
    return a + (b - a) * t * weight + u * (t - weight) - (a + b) * (high - low) * 0.125;
  }
}

// A method that calls the one it overrides through super, as a constraint marks its base's inputs
// and then its own.
class BaseMarker {
  public var first:int = 0;
  public function mark(m:int):void { first = m; }
}
class PairMarker extends BaseMarker {
  public var second:int = 0;
  override public function mark(m:int):void {
    super.mark(m);
    second = m + 1;
  }
}

// A small method that recurs, so that each call runs its own body, with its stack check and frame.
class Nest {
  public function depth(n:int):int { return n <= 0 ? 0 : 1 + depth(n - 1); }
}

// A desk whose small methods mark its current record through the record's own small methods and
// answer it, as a task scheduler's hold and suspend do: each links a frame (the record may be null).
class Record {
  public var state:int = 0;
  public function mark():void { state |= 2; }
  public function clear():void { state &= ~2; }
}
class Desk {
  public var current:Record = new Record();
  public var count:int = 0;
  public function suspend():Record {
    current.mark();
    return current;
  }
  public function hold():Record {
    count++;
    current.clear();
    return current;
  }
}

// A tolerance the engine lets its users change, and a gauge that counts the values below it.
class Tolerance {
  public static var epsilon:Number = 1e-6;
}
class Gauge {
  public var below:int = 0;
  public function count(q:Number):void { if (q < Tolerance.epsilon) below++; }
}
// The highest value a band counts, and a band that reads three names outside its method on every
// call (two classes' statics and a file-level variable), as a ray tracer's method names the vector
// and ray classes it makes.
class Ceiling {
  public static var limit:Number = 1e-5;
}
class Band {
  public var weight:Number = 0;
  public function count(q:Number):void { if (q >= Tolerance.epsilon && q < Ceiling.limit) weight += offset; }
}

// A contact solver's row as a record, twelve Number fields: the normal, the two bodies' offsets to the
// contact, the tangent and normal masses, the friction, the bias and the two accumulated impulses.
final class Row {
  public var nx:Number = 0;
  public var ny:Number = 0;
  public var r1x:Number = 0;
  public var r1y:Number = 0;
  public var r2x:Number = 0;
  public var r2y:Number = 0;
  public var tMass:Number = 0;
  public var nMass:Number = 0;
  public var friction:Number = 0;
  public var bias:Number = 0;
  public var jn:Number = 0;
  public var jt:Number = 0;
}

class Kernels {
  public static var step:Number = 0.25;
  public static const LIMIT:int = 1000;

  public function loop():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += i;
    return sum;
  }

  public function fileConst():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += SCALE;
    return sum;
  }

  public function fileVar():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += offset;
    return sum;
  }

  public function mathConst():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += Math.PI;
    return sum;
  }

  public function ownStatic():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += step + LIMIT;
    return sum;
  }

  public function mathSqrt():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += Math.sqrt(i);
    return sum;
  }

  public function mathRounding():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var x:Number = i * 0.37 - 1000;
      sum += Math.floor(x) + Math.ceil(x) + Math.round(x) + Math.abs(x);
    }
    return sum;
  }

  public function mathMinMax():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += Math.min(i, 1000) + Math.max(i * 0.5, 10);
    return sum;
  }

  public function mathTrig():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var a:Number = i * 0.001;
      sum += Math.sin(a) * Math.cos(a) + Math.atan2(a, 2) + Math.pow(a, 2);
    }
    return Math.round(sum);
  }

  public function newVec3():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var v:Vec3 = new Vec3(i, 1, 2);
      sum += v.x + v.z;
    }
    return sum;
  }

  public function newSegment():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var segment:Segment = new Segment(new Vec3(i, 1, 2), new Vec3(2, i, 1));
      sum += segment.start.x - segment.end.z;
    }
    return sum;
  }

  public function newDefaults():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var p:Particle = new Particle();
      sum += p.position + p.speed;
    }
    return sum;
  }

  public function defaultArguments():Number {
    var rounds:int = ROUNDS;
    var scaler:Scaler = new Scaler();
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += scaler.scaled(i);
    return sum;
  }

  public function vectorIntExpr():Number {
    var rounds:int = ROUNDS;
    var v:Vector.<int> = new Vector.<int>(1024);
    for (var k:int = 0; k < 1024; k++) v[k] = k;
    var sum:Number = 0;
    for (var r:int = 0; r < rounds; r += 1024) {
      for (var i:int = 1; i <= 1024; i++) sum += v[i - 1];
    }
    return sum;
  }

  public function vectorNumberExpr():Number {
    var rounds:int = ROUNDS;
    var v:Vector.<Number> = new Vector.<Number>(1025);
    for (var r:int = 0; r < rounds; r += 1024) {
      for (var i:int = 0; i < 1024; i++) v[i + 1] = v[i] * 0.5 + 1;
    }
    return v[1024];
  }

  public function objectVectorExpr():Number {
    var rounds:int = ROUNDS;
    var v:Vector.<Particle> = new Vector.<Particle>(1025);
    for (var k:int = 0; k < 1025; k++) v[k] = new Particle();
    var sum:Number = 0;
    for (var r:int = 0; r < rounds; r += 1024) {
      for (var i:int = 1; i <= 1024; i++) {
        var p:Particle = v[i - 1];
        v[i - 1] = v[i];
        v[i] = p;
        sum += p.speed;
      }
    }
    return sum;
  }

  public function intRemainder():Number {
    var rounds:int = ROUNDS;
    var sum:int = 0;
    for (var i:int = 0; i < rounds; i++) {
      var r:int = i % 7;
      sum += r;
    }
    return sum;
  }

  public function bytesFloats():Number {
    var rounds:int = ROUNDS;
    var bytes:ByteArray = new ByteArray();
    bytes.endian = Endian.LITTLE_ENDIAN;
    bytes.length = 4096;
    var sum:Number = 0;
    for (var r:int = 0; r < rounds; r += 512) {
      bytes.position = 0;
      for (var i:int = 0; i < 512; i++) bytes.writeFloat(i * 0.5);
      bytes.position = 0;
      for (i = 0; i < 512; i++) sum += bytes.readFloat();
    }
    return sum;
  }

  public function vectorLength():Number {
    var rounds:int = ROUNDS;
    var v:Vector.<Particle> = new Vector.<Particle>(16);
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += v.length;
    return sum;
  }

  public function objectEquals():Number {
    var rounds:int = ROUNDS;
    var a:Particle = new Particle();
    var b:Particle = new Particle();
    var sum:int = 0;
    for (var i:int = 0; i < rounds; i++) {
      var other:Particle = (i & 1) == 0 ? a : b;
      if (other == a) sum++;
    }
    return sum;
  }

  public function runtimeName():Number {
    var rounds:int = ROUNDS;
    var target:Object = {x: 0, y: 0};
    var names:Array = ["x", "y"];
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var name:String = names[i & 1];
      target[name] = i * 0.5;
      sum += target[name];
    }
    return sum;
  }

  public function methodValue():Number {
    var rounds:int = ROUNDS;
    var holder:Hooked = new Hooked();
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var f:Function = holder.add;
      sum += f(i);
    }
    return sum;
  }

  public function localClosureCall():Number {
    var rounds:int = ROUNDS;
    var holder:Hooked = new Hooked();
    var f:Function = holder.add;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += f(i);
    return sum;
  }

  public function functionSlotCall():Number {
    var rounds:int = ROUNDS;
    var holder:Hooked = new Hooked();
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += holder.hook(i);
    return sum;
  }

  public function deadCycles():Number {
    var rounds:int = ROUNDS;
    var shared:Link = new Link(1, null);
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var a:Link = new Link(i, shared);
      var b:Link = new Link(2, shared);
      a.next = b;
      b.next = a;
      sum += a.next.value + b.next.shared.value;
    }
    return sum;
  }

  public function closureFieldCall():Number {
    var rounds:int = ROUNDS;
    var holder:Eased = new Eased();
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += holder.ease(i * 0.001);
    return Math.round(sum);
  }

  public function computedStore():Number {
    var rounds:int = ROUNDS;
    var target:Tweened = new Tweened();
    var names:Vector.<String> = new <String>["x", "y"];
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      target[names[i & 1]] = i * 0.5;
      sum += target.x + target.y;
    }
    return sum;
  }

  public function interfaceCall():Number {
    var rounds:int = ROUNDS;
    var shapes:Vector.<IArea> = new <IArea>[new Square(2), new Disc(1)];
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += shapes[i & 1].area();
    return sum;
  }

  public function isAsChecks():Number {
    var rounds:int = ROUNDS;
    var shapes:Vector.<IArea> = new <IArea>[new Square(2), new Disc(1)];
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var shape:IArea = shapes[i & 1];
      if (shape is Square) sum += (shape as Square).side;
      var disc:Disc = shape as Disc;
      if (disc != null) sum += disc.radius;
    }
    return sum;
  }

  public function packageConst():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += PACKAGE_STEP * PACKAGE_SCALE;
    return sum;
  }

  public function vectorPush():Number {
    var rounds:int = ROUNDS;
    var v:Vector.<Particle> = new Vector.<Particle>();
    var p:Particle = new Particle();
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      v.push(p);
      if (v.length == 1024) {
        sum += v.length;
        v.length = 0;
      }
    }
    return sum + v.length;
  }

  public function fieldOverrideCall():Number {
    var rounds:int = ROUNDS;
    var holder:CounterHolder = new CounterHolder();
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += holder.counter.step();
    return sum;
  }

  public function smallMethod():Number {
    var rounds:int = ROUNDS;
    var v:Vec3 = new Vec3(1, 2, 3);
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += v.dot(v);
    return sum;
  }

  public function vectorNumberSum():Number {
    var rounds:int = ROUNDS;
    var v:Vector.<Number> = new Vector.<Number>(1024);
    for (var k:int = 0; k < 1024; k++) v[k] = k * 0.5;
    var sum:Number = 0;
    for (var r:int = 0; r < rounds; r += 1024) {
      for (var i:int = 0; i < 1024; i++) sum += v[i];
    }
    return sum;
  }

  public function nodeMoves():Number {
    var rounds:int = ROUNDS;
    var from:Holder = new Holder();
    var to:Holder = new Holder();
    from.node = new Link(1, null);
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var moving:Link = from.node;
      from.node = null;
      to.node = moving;
      sum += moving.value;
      var swap:Holder = from;
      from = to;
      to = swap;
    }
    return sum;
  }

  public function returnedTemporary():Number {
    var rounds:int = ROUNDS;
    var a:Vec3 = new Vec3(3, 2, 1);
    var b:Vec3 = new Vec3(1, 1, 1);
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += a.minus(b).dot(a);
    return sum;
  }

  public function numberRemainder():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += (i - 100) % 7;
    return sum;
  }

  public function packageComputedConst():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += i & PACKAGE_MASK;
    return sum;
  }

  public function overriddenCalls():Number {
    var rounds:int = ROUNDS;
    var steps:Vector.<Step> = new Vector.<Step>();
    steps.push(new AddStep());
    steps.push(new ScaleStep());
    steps.push(new NegateStep());
    steps.push(new HalfStep());
    var x:Number = 1;
    for (var i:int = 0; i < rounds; i++) x = steps[i & 3].apply(x);
    return x;
  }

  public function overriddenJobCalls():Number {
    var rounds:int = ROUNDS;
    var tally:Tally = new Tally();
    var jobs:Vector.<Job> = new Vector.<Job>();
    jobs.push(new AddJob(tally));
    jobs.push(new SubJob(tally));
    jobs.push(new MaskJob(tally));
    jobs.push(new ShiftJob(tally));
    var x:int = 1;
    for (var i:int = 0; i < rounds; i++) x = jobs[i & 3].run(x + i);
    return x;
  }

  public function newDerived():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var made:Spot = new Spot(i & 15, i & 3);
      sum += made.y + made.weight;
    }
    return sum;
  }

  // A loop bounded by a Vector's length (an int index against a uint), as a plan runs its steps.
  public function lengthBoundLoop():Number {
    var rounds:int = ROUNDS;
    var v:Vector.<Particle> = new Vector.<Particle>();
    for (var k:int = 0; k < 64; k++) v.push(new Particle());
    var sum:Number = 0;
    for (var r:int = 0; r < rounds; r += 64) {
      for (var i:int = 0; i < v.length; i++) sum += v[i].speed;
    }
    return sum;
  }

  public function newTypedVector():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var made:Vector.<Particle> = new Vector.<Particle>();
      sum += made.length + 1;
    }
    return sum;
  }

  public function vectorShift():Number {
    var rounds:int = ROUNDS;
    var queue:Vector.<Particle> = new Vector.<Particle>();
    for (var k:int = 0; k < 16; k++) queue.push(new Particle());
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var first:Particle = queue.shift();
      sum += first.speed;
      queue.push(first);
    }
    return sum;
  }

  // Objects made with a small vector each, as a constraint solver's variables hold their
  // constraints: the holder, its vector and two pushes, all dying together.
  public function smallVectorHolders():Number {
    var rounds:int = ROUNDS;
    var p:Particle = new Particle();
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var holder:ParticleHolder = new ParticleHolder();
      holder.items.push(p);
      holder.items.push(p);
      sum += holder.items.length + holder.items[1].speed;
    }
    return sum;
  }

  // A small Vector.<int> made, filled with three pushes and read in every iteration.
  public function smallIntVectors():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var v:Vector.<int> = new Vector.<int>();
      v.push(i & 255);
      v.push(1);
      v.push(2);
      sum += v[0] + v[2];
    }
    return sum;
  }

  public function triangleIndex():Number {
    var rounds:int = ROUNDS;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var j:int = i & 1023;
      sum += ((i + j) * (i + j + 1)) >> 1;
    }
    return sum;
  }

  public function inheritedCall():Number {
    var rounds:int = ROUNDS;
    var steps:Vector.<Step> = new Vector.<Step>();
    steps.push(new AddStep());
    steps.push(new ScaleStep());
    steps.push(new NegateStep());
    steps.push(new HalfStep());
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += steps[i & 3].weighted(0.5);
    return sum;
  }

  public function queueMove():Number {
    var rounds:int = ROUNDS;
    var from:Holder = new Holder();
    var to:Holder = new Holder();
    for (var k:int = 3; k >= 0; k--) {
      var made:Link = new Link(k, null);
      made.next = from.node;
      from.node = made;
    }
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var head:Link = from.node;
      from.node = head.next;
      head.next = null;
      if (to.node == null) {
        to.node = head;
      } else {
        var last:Link = to.node;
        while (last.next != null) last = last.next;
        last.next = head;
      }
      sum += head.value;
      if (from.node == null) {
        var swap:Holder = from;
        from = to;
        to = swap;
      }
    }
    return sum;
  }

  public function engineSetTo():Number {
    var rounds:int = ROUNDS;
    var p:Point = new Point();
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      p.setTo(i, 0.5);
      sum += p.x + p.y;
    }
    return sum;
  }

  public function engineTransform():Number {
    var rounds:int = ROUNDS;
    var m:Matrix = new Matrix(1, 0, 0, 1, 0.25, 0.5);
    var p:Point = new Point(1, 2);
    var out:Point = new Point();
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      m.transformPointToOutput(p, out);
      sum += out.x + out.y;
    }
    return sum;
  }

  // Sorts of sixteen ints by a comparison function of two ints (their difference), the vector
  // refilled from a seeded generator before each, as a dictionary's numbers are sorted: an
  // iteration is one element sorted.
  public function intComparatorSort():Number {
    var rounds:int = ROUNDS;
    var values:Vector.<int> = new Vector.<int>(16);
    var byDifference:Function = function (a:int, b:int):int { return a - b; };
    var seed:int = 12345;
    var sum:Number = 0;
    for (var done:int = 0; done < rounds; done += 16) {
      for (var k:int = 0; k < 16; k++) {
        seed = (seed * 16807) % 2147483647;
        values[k] = seed & 0xFFFF;
      }
      values.sort(byDifference);
      sum += values[0] + values[15];
    }
    return sum;
  }

  // A difference made by a small method, held in a local and read twice through a method that only
  // reads its fields, as a ray tracer's sphere test holds the ray's offset from the centre: the
  // instance never leaves the kernel.
  public function heldTemporary():Number {
    var rounds:int = ROUNDS;
    var origin:Vec3 = new Vec3(3, 2, 1);
    var center:Vec3 = new Vec3(1, 1, 1);
    var direction:Vec3 = new Vec3(0, 0.6, 0.8);
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var offset:Vec3 = origin.minus(center);
      sum += offset.dot(direction) - offset.dot(offset);
    }
    return sum;
  }

  public function smallFramedCalls():Number {
    var rounds:int = ROUNDS;
    var desk:Desk = new Desk();
    var sum:int = 0;
    for (var i:int = 0; i < rounds; i++) {
      var record:Record = (i & 1) == 0 ? desk.suspend() : desk.hold();
      sum += record.state;
    }
    return sum + desk.count;
  }

  public function recursiveCalls():Number {
    var rounds:int = ROUNDS;
    var nest:Nest = new Nest();
    var sum:int = 0;
    for (var i:int = 0; i < rounds; i++) sum += nest.depth(i & 7);
    return sum;
  }

  // A plan's steps (two of the overrides, alternating) run from the field that holds them, the
  // loop's test reading that field's length, as a constraint solver runs its plan.
  public function fieldVectorLoop():Number {
    var rounds:int = ROUNDS;
    var plan:StepPlan = new StepPlan();
    for (var k:int = 0; k < 64; k++) plan.steps.push(k % 2 == 0 ? new AddStep() : new HalfStep());
    for (var r:int = 0; r < rounds; r += 64) plan.run();
    return plan.x;
  }

  // A bottom-up merge sort of 256 positions by keys read from a Vector.<int> and a Vector.<Number>
  // (inactive first, then by depth), merged from one Vector.<int> into another and the two swapped
  // after each pass, as a contact solver sorts its arbiters: one iteration per position stored.
  public function vectorMerge():Number {
    var rounds:int = ROUNDS;
    var n:int = 256;
    var actives:Vector.<int> = new Vector.<int>(n);
    var depths:Vector.<Number> = new Vector.<Number>(n);
    var from:Vector.<int> = new Vector.<int>(n);
    var to:Vector.<int> = new Vector.<int>(n);
    var seed:int = 12345;
    for (var k:int = 0; k < n; k++) {
      seed = (seed * 69069 + 1) & 0x7fffffff;
      actives[k] = seed & 1;
      depths[k] = ((seed >> 8) % 1000) * 0.001;
    }
    var sum:Number = 0;
    for (var done:int = 0; done < rounds; done += n * 8) {
      for (k = 0; k < n; k++) from[k] = k;
      for (var run:int = 1; run < n; run *= 2) {
        var out:int = 0;
        for (var start:int = 0; start < n; start += 2 * run) {
          var left:int = start;
          var right:int = start + run;
          var lend:int = right;
          var rend:int = right + run;
          while (left < lend && right < rend) {
            var a:int = from[left];
            var b:int = from[right];
            if (actives[a] == 0 || (actives[b] != 0 && depths[a] < depths[b])) {
              to[out++] = a;
              left++;
            } else {
              to[out++] = b;
              right++;
            }
          }
          while (left < lend) to[out++] = from[left++];
          while (right < rend) to[out++] = from[right++];
        }
        var swap:Vector.<int> = from;
        from = to;
        to = swap;
      }
      sum += from[0] + from[n - 1] * 2;
    }
    return sum;
  }

  public function finalCall():Number {
    var rounds:int = ROUNDS;
    var mixer:Mixer = new Mixer();
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += mixer.mix(i & 15, 0.5);
    return sum;
  }

  // A normal made from a difference and scaled to unit length (a maker over a held temporary), read
  // before a branch, in one arm and after it: neither instance leaves the kernel.
  public function heldPastBranch():Number {
    var rounds:int = ROUNDS;
    var center:Vec3 = new Vec3(1, 1, 1);
    var light:Vec3 = new Vec3(0, 0.6, 0.8);
    var point:Vec3 = new Vec3(3, 2, 1);
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var normal:Vec3 = point.minus(center).unit();
      var facing:Number = normal.dot(light);
      if ((i & 1) == 0) sum += facing;
      else sum -= normal.dot(point);
      sum += normal.z;
    }
    return sum;
  }

  public function superCall():Number {
    var rounds:int = ROUNDS;
    var marker:PairMarker = new PairMarker();
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      marker.mark(i & 15);
      sum += marker.first + marker.second;
    }
    return sum;
  }

  public function ballIntersect():Number {
    var rounds:int = ROUNDS;
    var ball:Ball = new Ball(new Vec3(0, 0, 3), 1);
    var origin:Vec3 = new Vec3(0, 0, 0);
    var hitting:Vec3 = new Vec3(0, 0, 1);
    var missing:Vec3 = new Vec3(0.8, 0.6, 0);
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) sum += ball.intersect(origin, (i & 1) == 0 ? hitting : missing);
    return sum;
  }

  public function keptDifference():Number {
    var rounds:int = ROUNDS;
    var a:Vec3 = new Vec3(3, 2, 1);
    var kept:Segment = new Segment(a, new Vec3(1, 1, 1));
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      kept.end = a.minus(kept.end);
      sum += kept.end.x;
    }
    return sum;
  }

  public function otherStatic():Number {
    var rounds:int = ROUNDS;
    var gauge:Gauge = new Gauge();
    for (var i:int = 0; i < rounds; i++) gauge.count((i & 1023) * 1e-8);
    return gauge.below;
  }

  public function severalNames():Number {
    var rounds:int = ROUNDS;
    var band:Band = new Band();
    for (var i:int = 0; i < rounds; i++) band.count((i & 1023) * 2e-8);
    return band.weight;
  }

  private function countPackage():void { ++packageCount; }

  public function packageVarCount():Number {
    var rounds:int = ROUNDS;
    packageCount = 0;
    for (var i:int = 0; i < rounds; i++) countPackage();
    return packageCount;
  }

  public function wideRemainder():Number {
    var rounds:int = ROUNDS;
    var seed:int = 42;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      seed = (seed * 16807) % 2147483647;
      sum += seed;
    }
    return sum;
  }
  public function ringWalk():Number {
    var rounds:int = ROUNDS;
    var walker:Holder = new Holder();
    var first:Link = new Link(0, null);
    var last:Link = first;
    for (var k:int = 1; k < 4; k++) {
      last.next = new Link(k, null);
      last = last.next;
    }
    last.next = first;
    walker.node = first;
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      walker.node = walker.node.next;
      sum += walker.node.value;
    }
    return sum;
  }

  public function deadLinkCycles():Number {
    var rounds:int = ROUNDS;
    var shared:Link = new Link(1, null);
    var sum:Number = 0;
    for (var i:int = 0; i < rounds; i++) {
      var a:Link = new Link(i, shared);
      var b:Link = new Link(2, a);
      var c:Link = new Link(3, b);
      a.next = c;
      sum += a.next.shared.value + c.shared.shared.value;
    }
    return sum;
  }

  // A solver row's friction and normal impulses, its twelve entries packed in a flat Vector.<Number>
  // (the record's fields in order, 64 rows): the two bodies' velocities stay in locals, each row's
  // entries are read where the arithmetic needs them and its two accumulated impulses written back.
  public function vectorRows():Number {
    var rounds:int = ROUNDS;
    var rows:Vector.<Number> = new Vector.<Number>(64 * 12);
    for (var k:int = 0; k < 64; k++) {
      var at:int = k * 12;
      rows[at] = 0.6;
      rows[at + 1] = 0.8;
      for (var e:int = 2; e < 12; e++) rows[at + e] = 0.1 + 0.05 * e + 0.01 * k;
    }
    for (var r:int = 0; r < rounds; r += 64) {
      var v1x:Number = 0.5, v1y:Number = -1, w1:Number = 0.1, v2x:Number = -0.25, v2y:Number = 0.75, w2:Number = -0.2;
      for (at = 0; at < 64 * 12; at += 12) {
        var nx:Number = rows[at];
        var ny:Number = rows[at + 1];
        var vx:Number = v2x - rows[at + 5] * w2 - (v1x - rows[at + 3] * w1);
        var vy:Number = v2y + rows[at + 4] * w2 - (v1y + rows[at + 2] * w1);
        var old:Number = rows[at + 11];
        var j:Number = old - rows[at + 6] * (vy * nx - vx * ny);
        var max:Number = rows[at + 8] * rows[at + 10];
        if (j > max) j = max; else if (j < -max) j = -max;
        rows[at + 11] = j;
        j -= old;
        var jx:Number = -ny * j;
        var jy:Number = nx * j;
        v2x += jx; v2y += jy; v1x -= jx; v1y -= jy;
        w2 += (rows[at + 4] * jy - rows[at + 5] * jx) * 0.5;
        w1 -= (rows[at + 2] * jy - rows[at + 3] * jx) * 0.5;
        vx = v2x - rows[at + 5] * w2 - (v1x - rows[at + 3] * w1);
        vy = v2y + rows[at + 4] * w2 - (v1y + rows[at + 2] * w1);
        old = rows[at + 10];
        j = old - rows[at + 7] * (vx * nx + vy * ny - rows[at + 9]);
        if (j < 0) j = 0;
        rows[at + 10] = j;
        j -= old;
        jx = nx * j;
        jy = ny * j;
        v2x += jx; v2y += jy; v1x -= jx; v1y -= jy;
        w2 += (rows[at + 4] * jy - rows[at + 5] * jx) * 0.5;
        w1 -= (rows[at + 2] * jy - rows[at + 3] * jx) * 0.5;
      }
    }
    var sum:Number = 0;
    for (at = 0; at < 64 * 12; at += 12) sum += rows[at + 10] + rows[at + 11];
    return sum;
  }

  // The same rows as records, one Row a row, for the figure of the packed vector beside them.
  public function recordRows():Number {
    var rounds:int = ROUNDS;
    var records:Vector.<Row> = new Vector.<Row>(64);
    for (var k:int = 0; k < 64; k++) {
      var row:Row = new Row();
      row.nx = 0.6;
      row.ny = 0.8;
      row.r1x = 0.1 + 0.05 * 2 + 0.01 * k;
      row.r1y = 0.1 + 0.05 * 3 + 0.01 * k;
      row.r2x = 0.1 + 0.05 * 4 + 0.01 * k;
      row.r2y = 0.1 + 0.05 * 5 + 0.01 * k;
      row.tMass = 0.1 + 0.05 * 6 + 0.01 * k;
      row.nMass = 0.1 + 0.05 * 7 + 0.01 * k;
      row.friction = 0.1 + 0.05 * 8 + 0.01 * k;
      row.bias = 0.1 + 0.05 * 9 + 0.01 * k;
      row.jn = 0.1 + 0.05 * 10 + 0.01 * k;
      row.jt = 0.1 + 0.05 * 11 + 0.01 * k;
      records[k] = row;
    }
    for (var r:int = 0; r < rounds; r += 64) {
      var v1x:Number = 0.5, v1y:Number = -1, w1:Number = 0.1, v2x:Number = -0.25, v2y:Number = 0.75, w2:Number = -0.2;
      for (k = 0; k < 64; k++) {
        row = records[k];
        var nx:Number = row.nx;
        var ny:Number = row.ny;
        var vx:Number = v2x - row.r2y * w2 - (v1x - row.r1y * w1);
        var vy:Number = v2y + row.r2x * w2 - (v1y + row.r1x * w1);
        var old:Number = row.jt;
        var j:Number = old - row.tMass * (vy * nx - vx * ny);
        var max:Number = row.friction * row.jn;
        if (j > max) j = max; else if (j < -max) j = -max;
        row.jt = j;
        j -= old;
        var jx:Number = -ny * j;
        var jy:Number = nx * j;
        v2x += jx; v2y += jy; v1x -= jx; v1y -= jy;
        w2 += (row.r2x * jy - row.r2y * jx) * 0.5;
        w1 -= (row.r1x * jy - row.r1y * jx) * 0.5;
        vx = v2x - row.r2y * w2 - (v1x - row.r1y * w1);
        vy = v2y + row.r2x * w2 - (v1y + row.r1x * w1);
        old = row.jn;
        j = old - row.nMass * (vx * nx + vy * ny - row.bias);
        if (j < 0) j = 0;
        row.jn = j;
        j -= old;
        jx = nx * j;
        jy = ny * j;
        v2x += jx; v2y += jy; v1x -= jx; v1y -= jy;
        w2 += (row.r2x * jy - row.r2y * jx) * 0.5;
        w1 -= (row.r1x * jy - row.r1y * jx) * 0.5;
      }
    }
    var sum:Number = 0;
    for (k = 0; k < 64; k++) sum += records[k].jn + records[k].jt;
    return sum;
  }
}

function now():Number { return new Date().time; }

function time(name:String, kernel:Function):void {
  kernel();
  var start:Number = now();
  var result:Number = kernel();
  var ms:Number = now() - start;
  trace(name, Math.round(ms * 10000000 / ROUNDS) / 10, result);
}

var kernels:Kernels = new Kernels();
time("loop", kernels.loop);
time("fileConst", kernels.fileConst);
time("fileVar", kernels.fileVar);
time("mathConst", kernels.mathConst);
time("ownStatic", kernels.ownStatic);
time("mathSqrt", kernels.mathSqrt);
time("mathRounding", kernels.mathRounding);
time("mathMinMax", kernels.mathMinMax);
time("mathTrig", kernels.mathTrig);
time("newVec3", kernels.newVec3);
time("newDefaults", kernels.newDefaults);
time("vectorIntExpr", kernels.vectorIntExpr);
time("vectorNumberExpr", kernels.vectorNumberExpr);
time("objectVectorExpr", kernels.objectVectorExpr);
time("intRemainder", kernels.intRemainder);
time("numberRemainder", kernels.numberRemainder);
time("bytesFloats", kernels.bytesFloats);
time("vectorLength", kernels.vectorLength);
time("objectEquals", kernels.objectEquals);
time("runtimeName", kernels.runtimeName);
time("defaultArguments", kernels.defaultArguments);
time("methodValue", kernels.methodValue);
time("localClosureCall", kernels.localClosureCall);
time("functionSlotCall", kernels.functionSlotCall);
time("deadCycles", kernels.deadCycles);
time("closureFieldCall", kernels.closureFieldCall);
time("computedStore", kernels.computedStore);
time("interfaceCall", kernels.interfaceCall);
time("isAsChecks", kernels.isAsChecks);
time("packageConst", kernels.packageConst);
time("vectorPush", kernels.vectorPush);
time("fieldOverrideCall", kernels.fieldOverrideCall);
time("smallMethod", kernels.smallMethod);
time("packageFunctionConst", packageFunctionConst);
time("vectorNumberSum", kernels.vectorNumberSum);
time("nodeMoves", kernels.nodeMoves);
time("returnedTemporary", kernels.returnedTemporary);
time("packageComputedConst", kernels.packageComputedConst);
time("wideRemainder", kernels.wideRemainder);
time("overriddenCalls", kernels.overriddenCalls);
time("newTypedVector", kernels.newTypedVector);
time("vectorShift", kernels.vectorShift);
time("smallVectorHolders", kernels.smallVectorHolders);
time("smallIntVectors", kernels.smallIntVectors);
time("triangleIndex", kernels.triangleIndex);
time("newSegment", kernels.newSegment);
time("inheritedCall", kernels.inheritedCall);
time("queueMove", kernels.queueMove);
time("engineSetTo", kernels.engineSetTo);
time("engineTransform", kernels.engineTransform);
time("overriddenJobCalls", kernels.overriddenJobCalls);
time("newDerived", kernels.newDerived);
time("lengthBoundLoop", kernels.lengthBoundLoop);
time("heldTemporary", kernels.heldTemporary);
time("intComparatorSort", kernels.intComparatorSort);
time("smallFramedCalls", kernels.smallFramedCalls);
time("packageVarCount", kernels.packageVarCount);
time("ballIntersect", kernels.ballIntersect);
time("ringWalk", kernels.ringWalk);
time("recursiveCalls", kernels.recursiveCalls);
time("deadLinkCycles", kernels.deadLinkCycles);
time("otherStatic", kernels.otherStatic);
time("vectorRows", kernels.vectorRows);
time("recordRows", kernels.recordRows);
time("keptDifference", kernels.keptDifference);
time("severalNames", kernels.severalNames);
time("finalCall", kernels.finalCall);
time("heldPastBranch", kernels.heldPastBranch);
time("superCall", kernels.superCall);
time("vectorMerge", kernels.vectorMerge);
time("fieldVectorLoop", kernels.fieldVectorLoop);
