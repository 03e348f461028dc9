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
