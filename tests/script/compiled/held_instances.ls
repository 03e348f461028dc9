// Instances made by a small method or by the body itself and read only through their Number fields
// and methods that only read them, which compiled code keeps off the heap, beside the same
// instances escaping by every route (stored in a field, in a Vector, passed to a callee that keeps
// them, returned, captured by a closure, compared, read by a method a subclass overrides): each
// escaping one keeps its identity and fields. A maker's result taken straight by a reading method or
// by another maker (one that calls a reading method, Math.sqrt and a maker too) is held too; the
// other maker's instance, made from the fields it computes, is a new one each time and takes its
// class's slot defaults. A maker's int parameter converts its Number argument;
// a null argument of the maker or of a reading method reports the interpreter's error; while the
// sampler runs, the instance is made and sampled as the interpreter makes it. A register is held
// past branches and around loops too, where its maker's store reaches every read on every path (a
// maker that takes a held value included), and made where a path reaches a read without that store.
// An error on a rare path names the method it is raised in, as the interpreter's stack trace does.
import lumio.sampler.*;

class Vec3 {
  public var x:Number;
  public var y:Number;
  public var z:Number;
  public function Vec3(x:Number, y:Number, z:Number) {
    this.x = x;
    this.y = y;
    this.z = z;
  }
  public function minus(o:Vec3):Vec3 { return new Vec3(x - o.x, y - o.y, z - o.z); }
  public function scaled(s:Number):Vec3 { return new Vec3(x * s, y * s, -z / s); }
  public function shifted(n:int):Vec3 { return new Vec3(x + n, y, z); }
  public function dot(o:Vec3):Number { return x * o.x + y * o.y + z * o.z; }
  public function unit():Vec3 { return scaled(1 / Math.sqrt(dot(this))); }
  public function weight():Number { return x + 2; }
  public function text():String { return "(" + x + ", " + y + ", " + z + ")"; }
}

class Heavier extends Vec3 {
  public function Heavier(x:Number, y:Number, z:Number) { super(x, y, z); }
  override public function weight():Number { return x + 20; }
}

class Tagged {
  public var x:Number;
  public var tag:String = "tagged";
  public var count:int = 7;
  public function Tagged(x:Number) { this.x = x; }
  public function plus(o:Tagged):Tagged { return new Tagged(x + o.x); }
  public function half():Tagged { return new Tagged(x / 2); }
}

class Holder {
  public var kept:Vec3;
  public var list:Vector.<Vec3> = new Vector.<Vec3>();
  public function keep(v:Vec3):Vec3 {
    kept = v;
    return v;
  }
}

var a:Vec3 = new Vec3(3, 2, 1);
var b:Vec3 = new Vec3(1, 0.5, -0.25);
var direction:Vec3 = new Vec3(0, 0.6, 0.8);
var holder:Holder = new Holder();

// Held: read by its fields and by reading methods (itself as receiver, argument, or both).
function held(a:Vec3, b:Vec3, direction:Vec3):Number {
  var offset:Vec3 = a.minus(b);
  var along:Number = offset.dot(direction);
  var square:Number = offset.dot(offset);
  return along * 1000 + square + offset.x - offset.z + direction.dot(offset);
}

// Held, from a maker with a Number argument, a negation and a division (-0 and Infinity kept).
function scaledHeld(v:Vec3, s:Number):String {
  var scaled:Vec3 = v.scaled(s);
  return scaled.x + " " + scaled.y + " " + scaled.z + " " + (1 / scaled.z) + " " + scaled.dot(scaled);
}

// A maker's int parameter takes the Number argument converted (not held as it is).
function shiftedBy(v:Vec3, n:Number):Number {
  var shifted:Vec3 = v.shifted(n);
  return shifted.x * 100 + shifted.dot(shifted);
}

// Made by the body itself from ints and Numbers: held when read only by fields and readers.
function constructedHeld(n:int, b:Vec3):Number {
  var v:Vec3 = new Vec3(n, 0.5, -n);
  return v.x + v.y * 10 + v.dot(v) + b.dot(v);
}

function constructedKept(n:int):Boolean {
  var v:Vec3 = new Vec3(n, 0.5, -n);
  holder.kept = v;
  return holder.kept === v && v.z == -n && holder.kept.dot(v) == v.dot(v);
}

function storedInField(a:Vec3, b:Vec3):Boolean {
  var offset:Vec3 = a.minus(b);
  var square:Number = offset.dot(offset);
  holder.kept = offset;
  return holder.kept === offset && holder.kept.x == 2 && square == offset.dot(offset);
}

function storedInVector(a:Vec3, b:Vec3):Boolean {
  var offset:Vec3 = a.minus(b);
  holder.list.push(offset);
  return holder.list[holder.list.length - 1] === offset && offset.y == 1.5;
}

function passedToKeeper(a:Vec3, b:Vec3):Boolean {
  var offset:Vec3 = a.minus(b);
  var kept:Vec3 = holder.keep(offset);
  return kept === offset && holder.kept === offset && offset.dot(offset) == 2 * 2 + 1.5 * 1.5 + 1.25 * 1.25;
}

function returned(a:Vec3, b:Vec3):Vec3 {
  var offset:Vec3 = a.minus(b);
  var along:Number = offset.dot(a);
  return along > 0 ? offset : null;
}

function captured(a:Vec3, b:Vec3):Function {
  var offset:Vec3 = a.minus(b);
  return function ():Vec3 { return offset; };
}

function compared(a:Vec3, b:Vec3):String {
  var first:Vec3 = a.minus(b);
  var second:Vec3 = a.minus(b);
  return (first == second) + " " + (first === first) + " " + first.dot(second);
}

function overriddenReader(a:Vec3, b:Vec3):Number {
  var offset:Vec3 = a.minus(b);
  return offset.weight();
}

function asText(a:Vec3, b:Vec3):String {
  var offset:Vec3 = a.minus(b);
  return offset.text();
}

// Temporaries: read by a reading method, or taken by a maker whose instance goes on.
function temporaryRead(a:Vec3, b:Vec3):Number { return a.minus(b).dot(b) + new Vec3(1, 2, 3).dot(a); }
function towards(a:Vec3, b:Vec3, s:Number):Vec3 { return a.minus(b.scaled(s)); }
function taggedSum(t:Tagged, u:Tagged):Tagged { return t.plus(u.half()); }
function unitOf(a:Vec3, b:Vec3):Vec3 { return a.minus(b).unit(); }
function mixed(a:Vec3, b:Vec3):Vec3 { return a.scaled(2).minus(b.scaled(0.5)); }
function registerTaken(a:Vec3, b:Vec3):Vec3 {
  var offset:Vec3 = a.minus(b);
  return offset.scaled(2);
}

trace("held", held(a, b, direction), held(b, a, direction));
trace("scaled", scaledHeld(a, 2), scaledHeld(new Vec3(0, 1, 0), 3), scaledHeld(a, 0));
trace("shifted", shiftedBy(a, 2.75), shiftedBy(a, -1.5));
trace("constructed", constructedHeld(3, b), constructedHeld(-7, b), constructedKept(4), holder.kept.text());
trace("field", storedInField(a, b), holder.kept.text());
trace("vector", storedInVector(a, b), holder.list.length, holder.list[0].text());
trace("keeper", passedToKeeper(a, b), holder.kept.text());
var made:Vec3 = returned(a, b);
trace("returned", made.text(), made === returned(a, b), returned(a, b).x);
var getter:Function = captured(a, b);
trace("captured", getter() === getter(), getter().text());
trace("compared", compared(a, b));
trace("overridden", overriddenReader(a, b), overriddenReader(new Heavier(5, 0, 0), b));
trace("text", asText(a, b));

trace("temporary", temporaryRead(a, b), towards(a, b, 2).text(), towards(a, b, 0).text(),
      towards(a, b, 2) === towards(a, b, 2), holder.keep(towards(b, a, -1)) === holder.kept, holder.kept.text());
trace("temporaries", mixed(a, b).text(), registerTaken(a, b).text(), mixed(a, b) === mixed(a, b),
      unitOf(a, b).text(), unitOf(a, a).text());
var tagged:Tagged = taggedSum(new Tagged(3), new Tagged(5));
trace("temporary defaults", tagged.x, tagged.tag, tagged.count, tagged === taggedSum(new Tagged(3), new Tagged(5)));

// A null argument: the maker's or the reading method's error, as the call reports it.
for each (var pair:Array in [[null, b, direction], [a, null, direction], [a, b, null]]) {
  try {
    trace("null", held(pair[0], pair[1], pair[2]));
  } catch (e:TypeError) {
    trace("null error", e.errorID);
  }
  try {
    trace("null", towards(pair[0], pair[1], 1).text(), mixed(pair[0], pair[1]).text(), unitOf(pair[0], pair[1]).text());
  } catch (e:TypeError) {
    trace("null error", e.errorID);
  }
}
try {
  trace("null", constructedHeld(1, null));
} catch (e:TypeError) {
  trace("null error", e.errorID);
}

// Many in a loop, with collections running between them.
var sum:Number = 0;
for (var i:int = 0; i < 3000; i++) sum += held(new Vec3(i, 1, 2), b, direction);
trace("loop", sum);

// While sampling, every instance is made and announced as the interpreter makes it.
clearSamples();
startSampling();
var sampledSum:Number = held(a, b, direction) + held(b, a, direction) + constructedHeld(2, b) + towards(a, b, 2).x +
    mixed(a, b).x + unitOf(a, b).x;
pauseSampling();
var vectors:int = 0;
for each (var sample:Sample in getSamples()) {
  var newObject:NewObjectSample = sample as NewObjectSample;
  if (newObject != null && newObject.type == Vec3) vectors++;
}
trace("sampled", sampledSum, vectors);

// Past branches: reads in both arms, after the join and on every turn of a loop that makes it anew;
// a maker's result that takes a held value held as well.
function branched(a:Vec3, b:Vec3, n:Number):Number {
  var offset:Vec3 = a.minus(b);
  var total:Number = offset.x;
  if (n > 0) total += offset.dot(b);
  else total -= offset.dot(a) + b.dot(offset);
  for (var i:int = 0; i < 3; i++) {
    var step:Vec3 = offset.scaled(i + n);
    if (i == 1) continue;
    total += step.dot(offset) + step.z;
  }
  var unit:Vec3 = a.minus(b).unit();
  if (total > 0) return total + unit.x + unit.dot(b);
  return total - unit.y;
}

// A path that reaches a read without the maker's store: the read finds what the register held.
function partlyMade(a:Vec3, b:Vec3, n:Number):Number {
  var offset:Vec3 = null;
  if (n > 0) offset = a.minus(b);
  return offset.dot(b);
}

// Made again on the next turn of a loop before the read: each turn reads its own.
function remade(a:Vec3, b:Vec3):Number {
  var total:Number = 0;
  var last:Vec3 = a;
  for (var i:int = 0; i < 4; i++) {
    if (i > 0) total += last.x * i;
    last = b.scaled(i + 1);
  }
  return total + last.y;
}

trace("branched", branched(a, b, 1), branched(a, b, -2.5), branched(b, a, 0.5), remade(a, b));
for each (var reached:Number in [1, 0]) {
  try {
    trace("partly made", partlyMade(a, b, reached));
  } catch (e:TypeError) {
    trace("partly made error", e.errorID);
  }
}
for each (var nullPair:Array in [[null, b], [a, null]]) {
  try {
    trace("branched null", branched(nullPair[0], nullPair[1], 1));
  } catch (e:TypeError) {
    trace("branched null error", e.errorID);
  }
}
clearSamples();
startSampling();
var branchedSum:Number = branched(a, b, 1) + branched(a, b, -2.5);
pauseSampling();
var branchedVectors:int = 0;
for each (var branchedSample:Sample in getSamples()) {
  var branchedObject:NewObjectSample = branchedSample as NewObjectSample;
  if (branchedObject != null && branchedObject.type == Vec3) branchedVectors++;
}
trace("branched sampled", branchedSum, branchedVectors);

// A small body of held values and Math calls: an error on its rare path (a null argument) lists it in
// the stack trace.
function squareOf(a:Vec3, b:Vec3):Number {
  var offset:Vec3 = a.minus(b);
  return Math.sqrt(offset.dot(offset));
}
function aroundSquare(a:Vec3, b:Vec3):Number { return squareOf(a, b) + 1; }
for each (var tracePair:Array in [[null, b], [a, null]]) {
  try {
    trace("square", aroundSquare(tracePair[0], tracePair[1]));
  } catch (e:TypeError) {
    trace("square error", e.getStackTrace());
  }
}
trace("square", aroundSquare(a, b));
