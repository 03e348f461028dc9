// Calls through the generic entry of a method: each argument is coerced to its declared type (values
// already of the type pass as they are), missing optional ones take their defaults, `arguments` sees
// the coerced values, counts are checked before anything runs, and results convert to the declared
// return type. Calls go through untyped references so that no call is bound early.

function forms(a:int, b:uint, c:Number, d:Boolean, s:String, o:Object, x:*):String {
  return [a, b, c, d, s, o, x].join(",");
}
var call:Function = forms;
trace("as given:", call(-5, 7, 0.5, true, "s", 3, "x"));
trace("converted:", call("12", -1, "2.5", 0, 5, undefined, undefined));
trace("wrapped:", call(4294967297, 4294967296.5, -0, "", null, null, null));
trace("doubles:", call(2147483648, 2.7, 1e300, NaN, true, "o", 1.5));

class Point {
  public var x:int;
  public function Point(x:int) { this.x = x; }
}
class Other {}
function takesPoint(p:Point):String { return p == null ? "no point" : "point " + p.x; }
var pointCall:Function = takesPoint;
trace("class argument:", pointCall(new Point(3)), pointCall(null), pointCall(undefined));
try {
  pointCall(new Other());
} catch (e:TypeError) {
  trace("wrong class", e.errorID);
}

function seesArguments(a:int, o:Object, s:String):String {
  return arguments.length + ":" + arguments[0] + ":" + arguments[1] + ":" + arguments[2];
}
var argumentsCall:Function = seesArguments;
trace("arguments:", argumentsCall("7", undefined, 12), argumentsCall(1.9, 2, null));

function withDefaults(a:int, b:Number = 1.5, c:String = "c", d:Boolean = true):String {
  return a + "/" + b + "/" + c + "/" + d;
}
var defaultsCall:Function = withDefaults;
trace("defaults:", defaultsCall(1), defaultsCall(2, "3"), defaultsCall(3, 4, 5), defaultsCall(4, 5, 6, 0));

// More parameters than fit the entry's inline argument words.
function wide(a:int, b:int, c:int, d:int, e:int, f:int, g:int, h:int, i:int, j:Number = 0.25, ...more):String {
  return (a + b + c + d + e + f + g + h + i + j) + " rest " + more.length;
}
var wideCall:Function = wide;
trace("wide:", wideCall(1, 2, 3, 4, 5, 6, 7, 8, 9), wideCall(1, 2, 3, 4, 5, 6, 7, 8, "9", 10, 11, 12));

try {
  call(1, 2);
} catch (e:ArgumentError) {
  trace("too few", e.errorID);
}
function fixed(a:int):int { return a; }
var fixedCall:Function = fixed;
try {
  fixedCall(1, 2);
} catch (e:ArgumentError) {
  trace("too many", e.errorID);
}

// Results take the declared return type.
function asInt(v:*):int { return v; }
function asUint(v:*):uint { return v; }
function asNumber(v:*):Number { return v; }
function asBoolean(v:*):Boolean { return v; }
function asString(v:*):String { return v; }
function asPoint(v:*):Point { return v; }
var results:Array = [asInt(3.7), asInt("-8"), asUint(-1), asNumber("1e3"), asNumber(undefined), asBoolean(""),
                     asBoolean("no"), asString(5), asString(null), asString(undefined), asPoint(null)];
trace("results:", results.join(","));
try {
  asPoint(new Other());
} catch (e:TypeError) {
  trace("wrong result class", e.errorID);
}
