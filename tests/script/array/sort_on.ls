// sortOn with one field, several fields, option arrays, missing fields and non-object elements.

function names(a:*):String {
  if (!(a is Array)) return String(a);
  var parts:Array = [];
  for (var i:uint = 0; i < a.length; i++) {
    var e:* = a[i];
    parts.push(e is Object && !(e is String) && !(e is Number) ? e.id : "(" + e + ")");
  }
  return parts.join(" ");
}

function people():Array {
  return [{id: "ann", age: 30, city: "Oslo"}, {id: "bob", age: 25, city: "bergen"},
          {id: "cid", age: 30, city: "Aalborg"}, {id: "dan", age: 4, city: "Oslo"}];
}

// One field: text order, numeric order, descending, case-insensitive, indexed, unique.
trace(names(people().sortOn("age")));
trace(names(people().sortOn("age", Array.NUMERIC)));
trace(names(people().sortOn("age", Array.NUMERIC | Array.DESCENDING)));
trace(names(people().sortOn("city")));
trace(names(people().sortOn("city", Array.CASEINSENSITIVE)));
var list:Array = people();
trace(list.sortOn("city", Array.RETURNINDEXEDARRAY | Array.CASEINSENSITIVE).join(","), names(list));
trace(people().sortOn("age", Array.UNIQUESORT), names(people().sortOn("id", Array.UNIQUESORT)));

// Several fields: the second breaks ties of the first; an options array gives each field its own.
trace(names(people().sortOn(["age", "city"], [Array.NUMERIC, Array.DESCENDING])));
trace(names(people().sortOn(["age", "id"], [Array.NUMERIC | Array.DESCENDING, 0])));
trace(names(people().sortOn(["city", "age"], Array.CASEINSENSITIVE)));
// An options array of another length: option word 0 for everything (text order of age).
trace(names(people().sortOn(["age"], [Array.NUMERIC, Array.DESCENDING])));
trace(names(people().sortOn("age", [Array.NUMERIC, Array.DESCENDING])));

// Objects that lack the field: one field compares undefined like any value; several fields put them last.
var some:Array = [{id: "p", x: 2}, {id: "q"}, {id: "r", x: 1}];
trace(names(some.sortOn("x")), names(some.sortOn("x", Array.NUMERIC)));
trace(names(some.sortOn(["x", "id"])), names(some.sortOn(["x", "id"], Array.DESCENDING)));

// Non-object elements come after the objects in either direction (before them for descending
// several-field sorts).
var withValues:Array = [{id: "b", v: 2}, 7, {id: "a", v: 1}, "s"];
trace(names(withValues.sortOn("v", Array.NUMERIC)));
trace(names(withValues.sortOn("v", Array.NUMERIC | Array.DESCENDING)));
trace(names(withValues.sortOn(["v", "id"], Array.NUMERIC)));
trace(names(withValues.sortOn(["v", "id"], Array.NUMERIC | Array.DESCENDING)));

// Fields read through getters, once per element for one field.
class Item {
  public static var reads:int = 0;
  private var _w:int;
  public var id:String;
  public function Item(id:String, w:int) { this.id = id; _w = w; }
  public function get w():int { reads++; return _w; }
}
var items:Array = [new Item("i3", 3), new Item("i1", 1), new Item("i2", 2), new Item("i0", 0)];
trace(names(items.sortOn("w", Array.NUMERIC)), "reads:", Item.reads);

// A field whose text conversion throws: the error arrives and the array stays as it was.
var thrower:Object = {id: "t0"};
thrower.toString = function():String { throw new Error("no text"); };
var trapped:Array = [{id: "z", k: thrower}, {id: "y", k: "b"}];
try {
  trapped.sortOn("k");
} catch (e:Error) {
  trace(e.message, names(trapped));
}

// Names that are neither texts nor arrays sort nothing; receivers that are not objects give undefined.
trace(names(people().sortOn(5)), names(people().sortOn(null)));
trace(Array.prototype.sortOn.call(5, "x"), names([].sortOn("x")));
