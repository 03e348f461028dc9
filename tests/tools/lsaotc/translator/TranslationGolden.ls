// The block of the translator's golden test (TranslationGoldenTest.cpp): a few methods, each
// showing one kind of translation.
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
