// Class aliases, typed objects, externalizable classes, the serialiser's stream objects and the
// dynamic property writer.
import lumio.utils.ByteArray;
import lumio.errors.EOFError;
import lumio.errors.IOError;
import lumio.errors.MemoryError;
import lumio.utils.IDataInput;
import lumio.utils.IDataOutput;
import lumio.utils.IExternalizable;
import lumio.net.registerClassAlias;
import lumio.net.getClassByAlias;
import lumio.net.ObjectEncoding;
import lumio.net.IDynamicPropertyWriter;
import lumio.net.IDynamicPropertyOutput;

function errorText(e:Error):String {
  var kind:String = e is EOFError ? "EOFError" : e is IOError ? "IOError" : e is MemoryError ? "MemoryError" :
      e is RangeError ? "RangeError" : e is TypeError ? "TypeError" : e is ArgumentError ? "ArgumentError" :
      e is ReferenceError ? "ReferenceError" : "Error";
  return kind + " " + e.message;
}

function hex(bytes:ByteArray):String {
  var digits:String = "0123456789abcdef";
  var text:String = "";
  for (var i:int = 0; i < bytes.length; i++) {
    var b:int = bytes[i];
    text += (i > 0 ? " " : "") + digits.charAt(b >> 4) + digits.charAt(b & 15);
  }
  return text;
}

function attempt(label:String, f:Function):void {
  try {
    f();
    trace(label + ": ok");
  } catch (e:Error) {
    trace(label + ": " + errorText(e));
  }
}

function roundTrip(value:*):* {
  var bytes:ByteArray = new ByteArray();
  bytes.writeObject(value);
  bytes.position = 0;
  return bytes.readObject();
}

class Point {
  public var x:int;
  public var y:int;
  public const kind:String = "point";
  [Transient] public var cache:int = 5;
  private var hidden:int = 3;
  private var _label:String = "p";
  public function get label():String { return _label; }
  public function set label(value:String):void { _label = value; }
  public function get readOnly():int { return 1; }
}

dynamic class Bag {
  public var size:int;
}

class Pair implements IExternalizable {
  public var a:int;
  public var b:int;
  public function writeExternal(output:IDataOutput):void {
    saved = output;
    output.writeInt(a);
    output.endian = "littleEndian";
    output.writeInt(b);
    output.writeObject(0.5);
  }
  public function readExternal(input:IDataInput):void {
    a = input.readInt();
    input.endian = "littleEndian";
    b = input.readInt();
    trace("inside readExternal: " + input.readObject() + " endian " + input.endian + " available " + input.bytesAvailable);
  }
}
var saved:IDataOutput;

class Other {
  public var a:int;
}

class OnlyOne implements IDynamicPropertyWriter {
  public function writeDynamicProperties(obj:Object, output:IDynamicPropertyOutput):void {
    output.writeDynamicProperty("chosen", obj.chosen);
  }
}

// Argument checks.
attempt("register null, null", function():void { registerClassAlias(null, null); });
attempt("register null alias", function():void { registerClassAlias(null, Point); });
attempt("register empty alias", function():void { registerClassAlias("", Point); });
attempt("get null", function():void { getClassByAlias(null); });
attempt("get empty", function():void { getClassByAlias(""); });
attempt("get unknown", function():void { getClassByAlias("no.such.Alias"); });

// A typed object without alias is written anonymously, with its public read-write members only.
var p:Point = new Point();
p.x = 1;
p.y = -2;
p.label = "q";
var bytes:ByteArray = new ByteArray();
bytes.writeObject(p);
trace(hex(bytes));
bytes.position = 0;
var plain:Object = bytes.readObject();
trace(plain is Point, plain.x, plain.y, plain.label, plain.kind, plain.cache, plain.readOnly);

// With an alias the class comes back.
registerClassAlias("test.Point", Point);
trace(getClassByAlias("test.Point") == Point);
bytes = new ByteArray();
bytes.writeObject(p);
trace(hex(bytes));
bytes.position = 0;
var typed:Point = bytes.readObject() as Point;
trace(typed != null, typed.x, typed.y, typed.label, typed.cache);
// One class description, written once, serves the second object.
var two:Array = roundTrip([p, new Point()]);
trace(two[0] is Point, two[1] is Point, two[1].label);

// The same alias for another class: the first class is written anonymously again.
registerClassAlias("test.Point", Other);
trace(getClassByAlias("test.Point") == Other);
trace(roundTrip(p) is Point, roundTrip(p) is Other);
// A second alias for one class: written with the latest, read back under both.
registerClassAlias("test.Bag1", Bag);
registerClassAlias("test.Bag2", Bag);
var bag:Bag = new Bag();
bag.size = 3;
bag.extra = "e";
bytes = new ByteArray();
bytes.writeObject(bag);
trace(hex(bytes));
var bagBack:Bag = roundTrip(bag) as Bag;
trace(bagBack.size, bagBack.extra);
trace(getClassByAlias("test.Bag1") == Bag, getClassByAlias("test.Bag2") == Bag);

// Externalizable classes need an alias, then write themselves.
attempt("externalizable without alias", function():void { new ByteArray().writeObject(new Pair()); });
registerClassAlias("test.Pair", Pair);
var pair:Pair = new Pair();
pair.a = 1;
pair.b = 2;
bytes = new ByteArray();
bytes.writeObject(pair);
trace(hex(bytes));
bytes.position = 0;
var pairBack:Pair = bytes.readObject() as Pair;
trace(pairBack.a, pairBack.b, bytes.bytesAvailable);
attempt("kept ObjectOutput", function():void { saved.writeInt(1); });
// The externalizable form aliased to a class that is not externalizable.
registerClassAlias("test.Pair", Other);
bytes.position = 0;
attempt("not externalizable", function():void { bytes.readObject(); });

// A dynamic property writer chooses the dynamic properties written.
var chooser:OnlyOne = new OnlyOne();
trace(ObjectEncoding.dynamicPropertyWriter);
ObjectEncoding.dynamicPropertyWriter = chooser;
trace(ObjectEncoding.dynamicPropertyWriter == chooser);
var chosen:Object = roundTrip({chosen: 1, other: 2});
trace(chosen.chosen, chosen.other);
ObjectEncoding.dynamicPropertyWriter = null;
trace(ObjectEncoding.dynamicPropertyWriter);
chosen = roundTrip({chosen: 1, other: 2});
trace(chosen.chosen, chosen.other);
