// A script override of a native that declares its parameter Number receives the value itself, and
// may keep it: values computed for two calls stay apart after the calls return.
import lumio.utils.ByteArray;

class Keeper extends ByteArray {
  public var kept:Array = [];
  override public function writeDouble(v:Number):void { kept.push(v); }
}

function put(b:ByteArray, x:Number):* { return b.writeDouble(x * 2); }

var keeper:Keeper = new Keeper();
put(keeper, 1.5);
put(keeper, 3.25);
for (var i:int = 0; i < 3; i++) put(keeper, i + 0.5);
trace(keeper.kept);

// The native itself still takes the value as a number.
var bytes:ByteArray = new ByteArray();
put(bytes, 1.25);
bytes.position = 0;
trace(bytes.length, bytes.readDouble());
