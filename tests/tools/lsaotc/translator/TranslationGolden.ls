// The block of the translator's golden test (TranslationGoldenTest.cpp): a few methods, each
// showing one kind of translation.
import vex2.intrinsics.memory.*;
class Point {
  public var x:int;
  public function Point(x:int) { this.x = x; }
}
// Arithmetic on typed values.
function scaled(a:int, b:Number):Number { return a * b + 1; }
// A loop, with its back edge.
function sum(n:int):int {
  var total:int = 0;
  for (var i:int = 0; i < n; i++) total += i;
  return total;
}
// A property read and a call.
function shifted(p:Point):int { return sum(p.x) - 2; }
var result:Number = scaled(shifted(new Point(4)), 0.5);
// A parameter the body never names: boxed only for the record of an observed call.
function unused(p:Point):int { return 3; }
// A cast to a class (its value needs no coercion after it), null comparisons of class-typed values
// and an element of a Vector of objects.
function firstX(items:Vector.<Point>, any:*):int {
  var p:Point = any as Point;
  if (p == null) p = items[0];
  return p != null ? p.x : -1;
}
// Global memory: loads in a loop over the body's view of the memory, and a store and a load after
// a call, which may have replaced the memory.
function memory(n:int):int {
  var total:int = 0;
  for (var at:int = 0; at < n; at += 4) total += li32(at);
  si8(sum(total), 0);
  return total + li8(0);
}
// Identity tests of class-typed values (their words compared), and a chained store whose temporary
// register is killed without boxing the value it held.
function same(p:Point, q:Point, r:Point):Boolean { return p === q || p == r; }
function chained(p:Point, n:Number):int {
  var k:int = p.x = n + 1;
  return k;
}
// A call of an interface method: the receiver's method of the name, called directly.
interface Shape { function area(scale:Number):Number; }
class Square implements Shape {
  public var side:Number = 2;
  public function area(scale:Number):Number { return side * side * scale; }
}
function measured(s:Shape):Number { return s.area(0.5); }
// A Vector field read into a local of its own type (no coercion: the value is that Vector or null)
// and its elements read below the length in place.
class Samples {
  public var values:Vector.<Number> = null;
  public var points:Vector.<Point> = null;
}
function total(s:Samples):Number {
  var v:Vector.<Number> = s.values;
  var t:Number = 0;
  for (var i:int = 0; i < v.length; i++) t += v[i];
  return t;
}
// A loop whose test reads a field's Vector length, over that Vector's elements, with a call in its
// body: its poll runs at the test's label, so the test's reads of the field and the length are the
// body's first reads too.
function stepped(s:Samples):int {
  var t:int = 0;
  for (var i:int = 0; i < s.points.length; i++) t += shifted(s.points[i]);
  return t;
}
// Another class's static variable and constant: the class object found by its name (noted once the
// class is made, then kept for the call), the variable read at its offset and the constant a literal.
class Tuning {
  public static const STEPS:int = 3;
  public static var epsilon:Number = 1e-8;
}
class Near {
  public function close(d:Number):Boolean { return d * Tuning.STEPS < Tuning.epsilon || d < -Tuning.epsilon; }
}
// Read once: through the class's note at the read, with no local kept for the call.
class Far {
  public function far(d:Number):Boolean { return d > Tuning.epsilon; }
}
// Arguments that fill the integer argument registers: the body reads the core through its
// environment, as the core passed after them would travel on the stack, and its entries pass the
// call on without it.
function last(a:Point, b:Point, c:Point, d:Point, e:Point):int { return shifted(a) + e.x; }
