// lsc:no-strict: this test reads properties that the classes do not declare, on purpose.
// Object: calling and constructing the class, own and enumerable property queries on objects and
// primitives, isPrototypeOf, the text forms, and the prototype functions.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e);
  }
}

// Calling and constructing: a value that is neither null nor undefined comes back unchanged.
var box:Object = {k: 1};
trace(Object(5) === 5, new Object(5) === 5, typeof Object("s"), Object(box) === box, new Object(box, 1, 2) === box);
for each (var nothing:* in [null, undefined]) {
  var made:Object = Object(nothing);
  var counted:int = 0;
  for (var key:String in made) counted++;
  trace("fresh from", nothing, made !== null, counted, Object.getPrototypeOf == undefined, new Object(nothing) !== made);
}
trace("no argument:", typeof Object(), typeof new Object(), Object.length);

// hasOwnProperty: declared public members of primitives' classes count, LS3 methods do not.
trace("string:", "abc".hasOwnProperty("length"), "abc".hasOwnProperty("charAt"), "abc".hasOwnProperty("0"));
trace("number:", (5).hasOwnProperty("toString"), (5.5).hasOwnProperty("constructor"), true.hasOwnProperty("valueOf"));
var named:Object = {"null": 1};
trace("null names:", named.hasOwnProperty(null), named.hasOwnProperty(undefined), named.hasOwnProperty(), {}.hasOwnProperty(null));

class Shape {
  public var sides:int = 3;
  public function get area():Number { return 1; }
  public function describe():String { return "shape"; }
  private var hidden:int = 1;
  public static var count:int = 0;
}
dynamic class Blob extends Shape {}
Shape.prototype.inherited = "from prototype";
var shape:Shape = new Shape();
var blob:Blob = new Blob();
blob.extra = 1;
trace("sealed:", shape.hasOwnProperty("sides"), shape.hasOwnProperty("area"), shape.hasOwnProperty("describe"),
      shape.hasOwnProperty("hidden"), shape.hasOwnProperty("inherited"), shape.hasOwnProperty("count"), shape.inherited);
trace("dynamic:", blob.hasOwnProperty("sides"), blob.hasOwnProperty("extra"), blob.hasOwnProperty("inherited"),
      blob.hasOwnProperty("toString"), Shape.hasOwnProperty("count"), Shape.hasOwnProperty("prototype"));

// propertyIsEnumerable: dynamic properties only; a namespace answers for uri and prefix.
var ns:Namespace = new Namespace("p", "http://p");
trace("namespace:", ns.propertyIsEnumerable("uri"), ns.propertyIsEnumerable("prefix"), ns.propertyIsEnumerable("x"));
trace("primitives:", "abc".propertyIsEnumerable("length"), "abc".propertyIsEnumerable("0"), (5).propertyIsEnumerable("x"),
      false.propertyIsEnumerable("x"));
trace("objects:", box.propertyIsEnumerable("k"), box.propertyIsEnumerable("toString"), shape.propertyIsEnumerable("sides"),
      blob.propertyIsEnumerable("extra"), [1].propertyIsEnumerable(0), [1].propertyIsEnumerable("length"));

// setPropertyIsEnumerable hides a dynamic property from for-in; primitives and sealed objects refuse.
var visible:Object = {a: 1, b: 2, c: 3};
visible.setPropertyIsEnumerable("b", false);
visible.setPropertyIsEnumerable("absent", false);
var seen:Array = [];
for (var name:String in visible) seen.push(name);
seen.sort();
trace("hidden b:", seen.join(","), visible.propertyIsEnumerable("b"), visible.b, "absent" in visible);
visible.setPropertyIsEnumerable("b", true);
seen = [];
for (name in visible) seen.push(name);
seen.sort();
trace("shown again:", seen.join(","));
attempt("on 5", function():* { var five:* = 5; five.setPropertyIsEnumerable("a", false); return "no error"; });
attempt("on a text", function():* { var text:* = "t"; text.setPropertyIsEnumerable("length", false); return "no error"; });
attempt("on a sealed object", function():* { shape.setPropertyIsEnumerable("sides", false); return "no error"; });

// isPrototypeOf follows the prototype links, primitives included.
trace("isPrototypeOf:", Object.prototype.isPrototypeOf(5), Number.prototype.isPrototypeOf(5), String.prototype.isPrototypeOf(5),
      Shape.prototype.isPrototypeOf(blob), Blob.prototype.isPrototypeOf(shape), Object.prototype.isPrototypeOf(null),
      Object.prototype.isPrototypeOf(undefined), Object.prototype.isPrototypeOf(), box.isPrototypeOf(box));

// Text forms.
var toText:Function = Object.prototype.toString;
trace(toText.call(3.5), toText.call(3), toText.call("s"), toText.call(true), toText.call(ns), toText.call(Array),
      toText.call(Shape), toText.call(shape), toText.call([]), toText.call(box), String(box), box.toLocaleString());
trace("same function:", Object.prototype.toString === Object.prototype.toLocaleString, box.valueOf() === box,
      Object.prototype.valueOf.call(5) === 5);

// Object.prototype enumerates nothing; the prototype chain ends there.
var protoNames:int = 0;
for (name in Object.prototype) protoNames++;
trace("Object.prototype:", protoNames, Object.prototype.hasOwnProperty("toString"),
      Object.prototype.propertyIsEnumerable("toString"));
