// Optional parameters with defaults, rest parameters, the arguments object, argument count
// errors and argument coercion to declared types.
function greet(name:String, greeting:String = "hello", times:int = 1):String {
  var s:String = "";
  for (var i:int = 0; i < times; i++) s += greeting + " " + name + ";";
  return s;
}
trace(greet("a"), greet("b", "hi"), greet("c", "yo", 2));
function sum(first:Number, ...rest):Number {
  var total:Number = first;
  for (var i:int = 0; i < rest.length; i++) total += rest[i];
  return total;
}
trace(sum(1), sum(1, 2, 3), sum(0.5, 0.25));
function count():int { return arguments.length; }
trace(count(), count(1, 2, 3));
function typed(n:int, flag:Boolean, text:String):String { return n + "/" + flag + "/" + text; }
var loose:Function = typed;
trace(loose("7", 1, 5), loose(3.9, "", null));
try {
  loose(1);
} catch (e:ArgumentError) {
  trace("too few", e.errorID);
}
try {
  loose(1, true, "x", 4);
} catch (e:ArgumentError) {
  trace("too many", e.errorID);
}
function nothing(a:int = 5):int { return a; }
trace(nothing(), nothing(undefined));
// Ten declared parameters (the later ones checked by their types): whole numbers beyond the int and
// uint ranges, negatives for uint and fractions for int are coerced, whether only the last arguments
// need it or all do, called directly and through a Function value (whichever way each call runs, the
// output is the same); results are coerced to the return type.
function many(a:int, b:uint, c:Number, d:int, e:uint, f:Number, g:int, h:uint, i:int, j:uint):String {
  return [a, b, c, d, e, f, g, h, i, j].join(",");
}
var manyRef:Function = many;
for (var round:int = 0; round < 2; round++) {
  trace(many(1, 2, 3, 4, 5, 6, 7, 8, 9, 10));
  trace(many(1, 2, 3, 4, 5, 6, 7, 8, 3000000000, -1));
  trace(many(3000000000, -1, 0.5, 2.5, 4294967296, -0, -2147483649, 1.5, 3000000000, -1));
  trace(manyRef(3000000000, -1, 0.5, 2.5, 4294967296, -0, -2147483649, 1.5, 3000000000, -1));
}
function half(n:Number):int { return n / 2; }
function asUint(n:int):uint { return n; }
trace(half(5), half(-5), half(6000000000), asUint(-1), asUint(7));
// -0 reaches a Number parameter as -0, called directly or through a Function value, both when it
// passes unchanged and when it goes through the coercion that an earlier argument (2.5 to an int)
// starts; an int parameter takes it as 0.
function reciprocal(x:Number):Number { return 1 / x; }
var reciprocalRef:Function = reciprocal;
trace(reciprocal(-0), reciprocal(0), reciprocalRef(-0));
function reciprocals(k:int, x:Number, n:int):String { return k + " " + 1 / x + " " + 1 / n; }
var reciprocalsRef:Function = reciprocals;
trace(reciprocals(2.5, -0, -0), reciprocalsRef(2.5, -0, -0));
