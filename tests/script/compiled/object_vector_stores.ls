// Elements of Vector.<C>, which compiled code reads as values of C and stores in place: a value
// proven of the element class, of a subclass or null needs no check, any other value is coerced
// (TypeError #1034 for one of another class, text for Vector.<String>); stores below the length,
// at it (an append, refused by a fixed vector), beyond it, at negative and fractional indexes, and
// through a Vector.<*> that holds a Vector.<C>. Elements read back go on to calls that take and
// return class-typed values. A push of one value is appended in place when the value needs no
// conversion (null, the element class or a subclass); any other value, a fixed vector and a push of
// several values take the general push, where a value that cannot convert throws before anything of
// its own is appended.
class Vec2 {
  public var x:Number;
  public var y:Number;
  public function Vec2(x:Number, y:Number) {
    this.x = x;
    this.y = y;
  }
  public function add(other:Vec2):Vec2 { return other == null ? this : new Vec2(x + other.x, y + other.y); }
  public function nothing():Vec2 { return null; }
  public function toString():String { return "(" + x + "," + y + ")"; }
}

class Vec3 extends Vec2 {
  public var z:Number;
  public function Vec3(x:Number, y:Number, z:Number) {
    super(x, y);
    this.z = z;
  }
  override public function toString():String { return "(" + x + "," + y + "," + z + ")"; }
}

class Other {
  public function toString():String { return "other"; }
}

// Stores with the value's type known (proven) or not (loose), by int and by Number index.
function storeProven(v:Vector.<Vec2>, k:int, value:Vec2):void { v[k] = value; }
function storeLoose(v:Vector.<Vec2>, k:int, value:*):void { v[k] = value; }
function storeAt(v:Vector.<Vec2>, k:Number, value:Vec3):void { v[k] = value; }
function storeUint(v:Vector.<Vec2>, k:uint, value:Vec2):void { v[k] = value; }

function attempt(label:String, v:Vector.<Vec2>, k:Number, value:*):void {
  try {
    if (value is Vec3) storeAt(v, k, value);
    else if (value is Vec2 && k >= 0) storeUint(v, k, value);
    else storeLoose(v, k, value);
    trace(label, "stored", v.length);
  } catch (e:Error) {
    trace(label, e.errorID);
  }
}

var points:Vector.<Vec2> = new Vector.<Vec2>();
for (var i:int = 0; i < 4; i++) storeProven(points, i, new Vec2(i, -i));
storeAt(points, 1, new Vec3(7, 8, 9));
storeProven(points, 2, null);
points[3] = points[0].add(points[1]);
trace("points", points.length, points.join(" "));
trace("read back", points[1].add(points[3]), points[0].nothing(), points[1].add(points[2]));

storeLoose(points, 0, new Vec3(1, 2, 3));
attempt("other class", points, 0, new Other());
attempt("text", points, 0, "p");
attempt("undefined", points, 0, undefined);
trace("after refused", points[0]);
attempt("append", points, 4, new Vec2(4, 4));
attempt("append by Number", points, 5, new Vec3(5, 5, 5));
attempt("beyond", points, 9, new Vec2(0, 0));
attempt("beyond by Number", points, 9, new Vec3(0, 0, 0));
attempt("negative", points, -1, new Other());
attempt("fraction", points, 0.5, new Vec3(0, 0, 0));
trace("points now", points.length, points.join(" "));
var fixed:Vector.<Vec2> = new Vector.<Vec2>(2, true);
storeProven(fixed, 1, new Vec2(5, 5));
attempt("fixed append", fixed, 2, new Vec2(0, 0));
attempt("fixed append loose", fixed, 2, null);
trace("fixed", fixed.length, fixed[0], fixed[1]);

var texts:Vector.<String> = new Vector.<String>();
var value:* = 12.5;
texts[0] = value;
texts[1] = null;
var o:Object = new Other();
texts[2] = o;
trace("texts", texts.length, texts[0], texts[1], texts[2], texts[0] is String);

function storeAny(v:Vector.<*>, k:int, value:*):void {
  try {
    v[k] = value;
  } catch (e:TypeError) {
    trace("through Vector.<*>", e.errorID);
  }
}
var anyVector:Vector.<*> = new Vector.<Vec2>();
storeAny(anyVector, 0, new Vec2(1, 1));
storeAny(anyVector, 1, "text");
trace("any", anyVector.length, anyVector[0]);

var sum:Number = 0;
var grid:Vector.<Vec2> = new Vector.<Vec2>(100);
for (var r:int = 0; r < 50; r++) {
  for (var c:int = 0; c < 100; c++) {
    grid[c] = (c & 1) == 0 ? new Vec2(c, r) : new Vec3(r, c, 1);
    sum += grid[c].add(grid[c]).x;
  }
}
trace("loop", sum);

function pushProven(v:Vector.<Vec2>, value:Vec2):uint { return v.push(value); }
function pushLoose(v:Vector.<Vec2>, value:*):uint { return v.push(value); }
function pushObject(v:Vector.<Object>, value:*):uint { return v.push(value); }
function pushAny(v:Vector.<*>, value:*):uint { return v.push(value); }
function attemptPush(label:String, v:Vector.<Vec2>, value:*):void {
  try {
    trace(label, pushLoose(v, value), v.length);
  } catch (e:Error) {
    trace(label, e.errorID, v.length);
  }
}
var pushed:Vector.<Vec2> = new Vector.<Vec2>();
trace("push", pushProven(pushed, new Vec2(1, 1)), pushProven(pushed, new Vec3(2, 2, 2)), pushProven(pushed, null),
      pushLoose(pushed, undefined), pushLoose(pushed, new Vec3(3, 3, 3)), pushed.push(new Vec2(4, 4), null));
attemptPush("push other class", pushed, new Other());
attemptPush("push text", pushed, "p");
try {
  pushed.push(new Vec2(5, 5), new Other(), new Vec2(6, 6));
} catch (e:TypeError) {
  trace("push of several, the second refused", e.errorID, pushed.length);
}
trace("pushed", pushed.length, pushed.join(" "));
var fixedPushed:Vector.<Vec2> = new Vector.<Vec2>(1, true);
try {
  pushProven(fixedPushed, new Vec2(0, 0));
} catch (e:RangeError) {
  trace("push fixed", e.errorID, fixedPushed.length);
}
var objects:Vector.<Object> = new Vector.<Object>();
trace("push objects", pushObject(objects, new Other()), pushObject(objects, 3), pushObject(objects, undefined),
      objects.join(" "));
var anything:Vector.<*> = new Vector.<*>();
trace("push anything", pushAny(anything, new Vec2(1, 2)), pushAny(anything, undefined), anything[1]);
var many:Vector.<Vec2> = new Vector.<Vec2>();
var pushedSum:Number = 0;
for (var p:int = 0; p < 3000; p++) {
  pushProven(many, (p % 3) == 0 ? null : (p & 1) == 0 ? new Vec2(p, 1) : new Vec3(p, 2, 3));
  if ((p % 500) == 499) many.length = many.length >> 1;
}
for each (var point:Vec2 in many) if (point != null) pushedSum += point.x + point.y;
trace("many pushed", many.length, pushedSum);

// Pushes of proven values after shifts (element 0 moved up the storage): into the room after the
// elements, and into a full storage, where the growth closes the gap; the vector the only holder.
var queue:Vector.<Vec2> = new Vector.<Vec2>();
var lengths:Array = [];
for (var q:int = 0; q < 7; q++) lengths.push(pushProven(queue, new Vec2(q, 0)));
var taken:Array = [];
for (var s:int = 0; s < 3; s++) taken.push(queue.shift());
for (var t:int = 7; t < 14; t++) lengths.push(pushProven(queue, (t & 1) == 0 ? new Vec3(t, 1, 1) : null));
trace("queue", lengths.join(" "), taken.join(" "), queue.length, queue.join(" "));
