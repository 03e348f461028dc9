// Properties reached by a name computed at run time (o[name]) on plain objects and on the values
// beside them: names made by concatenation, names that read as numbers, names the prototype answers,
// names of Object's own methods, absent names; a dynamic class with declared members, a sealed class,
// arrays, and a value that is no object.
dynamic class Bag {
  public var declared:int = 7;
  public function method():String { return "method"; }
}

class Sealed {
  public var field:String = "field";
}

function show(value:*):String {
  if (value is Function) return "function";
  return typeof value + ":" + value;
}

function keysOf(o:Object):String {
  var names:Array = [];
  for (var k:String in o) names.push(k + "=" + o[k]);
  names.sort();
  return names.join(" ");
}

var names:Array = ["x", "y", "alpha", "x" + "y", String(10), "-1", "1.5", "007", "hasOwnProperty", "toString",
                   "constructor", "inherited", "absent", ""];
Object.prototype.inherited = "from the prototype";

var plain:Object = {};
var literal:Object = {x: 1, y: 2};
var bag:Bag = new Bag();
var values:Array = [];
for (var i:int = 0; i < names.length - 2; i++) {
  var name:String = names[i];
  if (name == "inherited" || name == "hasOwnProperty" || name == "toString" || name == "constructor") continue;
  plain[name] = i;
  literal[name] = i * 10;
  bag[name] = "b" + i;
}
trace(keysOf(plain));
trace(keysOf(literal));
trace(keysOf(bag));
for each (name in names) {
  values.push(name + ":" + show(plain[name]) + "," + show(literal[name]) + "," + show(bag[name]));
}
trace(values.join("\n"));
// A name that reads as a number is the same property as the number.
trace(plain[10], plain["10"], plain[1.5], plain[-1], plain[7], plain["007"]);
// Replacing, deleting and adding again.
var key:String = "al" + "pha";
plain[key] += 100;
trace(plain.alpha, delete plain[key], plain[key], plain.hasOwnProperty(key));
plain[key] = "back";
trace(plain.alpha, plain.hasOwnProperty("alpha"));
// Declared members through a computed name, and a method's closure.
trace(bag["declared"], bag["method"](), bag.method === bag["method"]);
bag["declared"] = "12";
trace(bag.declared);
// A sealed class takes no new properties; its declared ones answer.
var sealed:Sealed = new Sealed();
trace(sealed["field"]);
try {
  sealed["other"] = 1;
} catch (e:ReferenceError) {
  trace("ReferenceError " + e.errorID);
}
// Arrays: indexes, their length, and other names.
var list:Array = [1, 2, 3];
list["1"] = "one";
list["name"] = "list";
trace(list.length, list[1], list["name"], list["length"]);
// A value that is no object.
var nothing:Object = null;
try {
  nothing["x"] = 1;
} catch (e:TypeError) {
  trace("TypeError " + e.errorID);
}
try {
  trace(nothing["x"]);
} catch (e:TypeError) {
  trace("TypeError " + e.errorID);
}
trace(show("text"["length"]), show((5)["toString"]));
