// Reads by name of plain objects (instances of Object itself: literals, new Object(), JSON.parse's
// objects) at untyped sites: own properties, missing ones, the prototype chain as it changes, values
// that are no objects, methods of the prototype read as values, names of a namespace, and the same
// sites on receivers of other kinds in between.
namespace extra = "http://example.org/extra";

class Fields {
  public var id:int = 11;
  public function get name():String { return "getter name"; }
}
dynamic class Open {
  public var id:String = "declared id";
}

function readId(o:*):* { return o.id; }
function readName(o:*):* { return o.name; }
function readShared(o:*):* { return o.shared; }

var literal:Object = {id: 1, name: "literal", nothing: null, empty: undefined};
var made:Object = new Object();
made.id = 2;
var parsed:Object = JSON.parse('{"id": 3, "name": "parsed", "nested": {"id": 4}}');
var receivers:Array = [literal, made, parsed, parsed.nested, new Fields(), new Open(), {}, [7]];
var ids:Array = [];
var names:Array = [];
for (var round:int = 0; round < 2; round++) {
  for (var i:int = 0; i < receivers.length; i++) {
    ids.push(String(readId(receivers[i])));
    names.push(String(readName(receivers[i])));
  }
}
trace("ids:", ids.join(","));
trace("names:", names.join(","));
trace("null and undefined values:", literal.nothing, literal.empty, "nothing" in literal, "empty" in literal);

// The prototype chain: a property added to Object.prototype after the reads above, shadowed by an own
// property, found again once the own one is deleted, gone once the prototype's is deleted.
trace("before:", readShared(literal), readShared(parsed));
Object.prototype.shared = "from the prototype";
trace("added:", readShared(literal), readShared(parsed), readShared(made));
literal.shared = "own";
trace("shadowed:", readShared(literal), readShared(parsed));
delete literal.shared;
trace("own deleted:", readShared(literal));
delete Object.prototype.shared;
trace("prototype's deleted:", readShared(literal), readShared(parsed));

// Methods of the prototype read as values call with the object as receiver when called on it.
function readHasOwn(o:*):* { return o.hasOwnProperty; }
function readToString(o:*):* { return o.toString; }
var hasOwn:* = readHasOwn(literal);
trace("prototype methods:", hasOwn is Function, readToString(made) is Function, literal.hasOwnProperty("id"),
      parsed.toString());
// An own property of that name hides the prototype's.
var shadowing:Object = {hasOwnProperty: "own value"};
trace("own value hides the method:", readHasOwn(shadowing), readHasOwn(literal) is Function);

// A property added after a site has read the object, and one changed in between.
var growing:Object = {};
var seen:Array = [];
for (var step:int = 0; step < 3; step++) {
  seen.push(String(readId(growing)));
  growing.id = step * 10;
}
trace("growing:", seen.join(","), readId(growing));

// A name of another namespace is no dynamic property: refused on a plain object.
function readExtra(o:*):* { return o.extra::id; }
try {
  trace("extra:", readExtra(literal));
} catch (e:ReferenceError) {
  trace("extra refused", e.errorID);
}
