// Instances that compiled `new` makes in place for classes with plain instances, beside classes whose
// instances a builtin base makes (Error, Array, Dictionary): each one's class, prototype chain (a
// method and a value added to the prototype at run time reach instances made before and after), dynamic
// properties, slot defaults and constructor arguments, many made in a loop that stay whole, and
// classes of three sizes made in turn.
import lumio.utils.Dictionary;

dynamic class Plain {
  public var count:int = 3;
  public var label:String = "plain";
  public var link:Plain;
  public function Plain(link:Plain = null) { this.link = link; }
}

dynamic class Derived extends Plain {
  public var extra:Number = 0.5;
  public function Derived(link:Plain) { super(link); count += 10; }
}

class Failure extends Error {
  public var code:int = 7;
  public function Failure(message:String) { super(message); }
}

dynamic class Row extends Array {
  public var tag:String = "row";
  public function Row() { super(); push(1, 2); }
}

class Table extends Dictionary {
  public var size:int = 0;
  public function Table() { super(true); }
}

function describe(o:Object):String {
  return [o is Plain, o is Derived, o is Error, o is Array, o is Dictionary, o.constructor === Plain,
          Plain.prototype.isPrototypeOf(o)].join(",");
}

var before:Plain = new Plain();
Plain.prototype.shout = function ():String { return this.label.toUpperCase(); };
Plain.prototype.shared = 42;
var after:Derived = new Derived(before);
trace("plain", describe(before), before.count, before.label, before.link, before.shout(), before.shared);
trace("derived", describe(after), after.count, after.extra, after.link === before, after.shout(), after.shared);
before.dynamicValue = "dynamic";
trace("dynamic", before.dynamicValue, after.hasOwnProperty("dynamicValue"), before.hasOwnProperty("count"));
var failure:Failure = new Failure("went wrong");
trace("failure", describe(failure), failure.message, failure.code, failure.name, failure is Failure);
var row:Row = new Row();
row.push(3);
trace("row", describe(row), row.length, row.join("-"), row.tag);
var table:Table = new Table();
table[before] = "held";
trace("table", describe(table), table[before], table.size);

var chain:Plain = null;
for (var i:int = 0; i < 600; i++) chain = (i & 1) == 0 ? new Plain(chain) : new Derived(chain);
var length:int = 0;
var counts:int = 0;
for (var p:Plain = chain; p != null; p = p.link) {
  length++;
  counts += p.count;
}
trace("chain", length, counts, chain.shout(), chain is Derived);

// Classes of three sizes made in turn, by `new` of the class and through a Class value: each keeps
// its own way of making its instances, which must not mix their sizes, tables or prototypes.
class Small {
  public var a:Number = 1;
}
class Wide {
  public var a:Number = 2;
  public var b:Number = 3;
  public var c:Number = 4;
  public var d:Number = 5;
  public var e:Number = 6;
  public var f:Number = 7;
  public var g:Number = 8;
  public var h:Number = 9;
  public var name:String = "wide";
  public function sum():Number { return a + b + c + d + e + f + g + h; }
}
var kinds:Array = [Small, Wide, Plain];
var made:Array = [];
for (var k:int = 0; k < 300; k++) {
  var kind:Class = kinds[k % 3];
  made.push(new kind());
  made.push(k % 2 == 0 ? new Small() : new Wide());
}
var smalls:int = 0;
var wides:Number = 0;
var plains:int = 0;
for each (var o:Object in made) {
  if (o is Small) smalls += Small(o).a;
  else if (o is Wide) wides += Wide(o).sum() + Wide(o).name.length;
  else if (o is Plain) plains += Plain(o).count + (Plain.prototype.isPrototypeOf(o) ? 1 : 0);
}
trace("kinds", made.length, smalls, wides, plains, Object(made[4]).shout());
