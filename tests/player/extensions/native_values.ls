// Values through the native interface of the test extension: each reader against each kind of value,
// values made natively, objects constructed, properties written and read, methods called, arrays and
// vectors, a ByteArray and a BitmapData changed in place, and the codes of wrong kinds and pointers.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.external.ExtensionContext;
  import lumio.geom.Point;
  import lumio.utils.ByteArray;

  public class native_values extends Sprite {
    private var context:ExtensionContext;
    // Native writes reach a protected member of the object's class by its plain name.
    protected var secret:String = "unset";

    public function native_values() {
      context = ExtensionContext.createExtensionContext("com.lumio.test.ext", "main");
      readers();
      made();
      objects();
      arrays();
      memory();
    }

    private function attempt(label:String, name:String, ...args):void {
      try {
        trace(label + ": " + context.call.apply(context, [name].concat(args)));
      } catch (error:Error) {
        trace(label + ": " + Object(error).constructor + " " + error.errorID + " " + error.message);
      }
    }

    private function readers():void {
      var values:Array = [3, 3.0, 3.5, -0.0, 2147483647, 2147483648, -2147483648, -2147483649, NaN, true, false, "text é", "",
                          null, undefined, {}];
      for each (var value:* in values) attempt("describe " + value, "describe", value);
      attempt("describe nothing", "describe");
      attempt("echo string", "echo", "same");
      attempt("echo object", "echo", context);
      attempt("echo undefined", "echo", undefined);
      attempt("echo null", "echo", null);
    }

    private function made():void {
      var values:Array = context.call("makeValues") as Array;
      for (var i:int = 0; i < values.length; ++i) trace("made " + i + ": " + values[i] + " " + typeof values[i]);
    }

    private function objects():void {
      var point:Object = context.call("construct", "lumio.geom::Point", 3, 4);
      trace("constructed " + (point is Point) + " " + point.x + "," + point.y);
      attempt("construct missing", "construct", "no.such::Class");
      attempt("construct throwing", "construct", "lumio.display::BitmapData", -1, -1);
      attempt("write declared", "writeProperty", point, "x", 9);
      trace("written x " + point.x);
      attempt("write undeclared on sealed", "writeProperty", point, "colour", 1);
      var dynamicObject:Object = {};
      attempt("write on dynamic", "writeProperty", dynamicObject, "colour", "red");
      trace("dynamic colour " + dynamicObject.colour);
      attempt("write read-only", "writeProperty", point, "length", 1);
      attempt("write protected", "writeProperty", this, "secret", "set natively");
      trace("protected " + secret);
      attempt("write on number", "writeProperty", 5, "x", 1);
      attempt("read length", "readProperty", point, "length");
      attempt("read string length", "readProperty", "four", "length");
      attempt("read missing on sealed", "readProperty", point, "colour");
      attempt("read missing on dynamic", "readProperty", dynamicObject, "size");
      attempt("call method", "callMethod", point, "add", new Point(1, 1));
      attempt("call string method", "callMethod", "a-b", "split", "-");
      attempt("call missing method", "callMethod", point, "noSuchMethod");
      attempt("call missing on dynamic", "callMethod", {}, "noSuchMethod");
      attempt("call throwing method", "callMethod", new BitmapData(2, 2), "getPixel32", "no", "number", "x");
    }

    private function arrays():void {
      var array:Array = [1, 2, 3];
      attempt("array", "arrayOps", array);
      trace("array after " + array);
      var vector:Vector.<int> = new <int>[1, 2, 3];
      attempt("vector", "arrayOps", vector);
      trace("vector after " + vector);
      var fixed:Vector.<Number> = new Vector.<Number>(3, true);
      attempt("fixed vector", "arrayOps", fixed);
      attempt("not an array", "arrayOps", {length: 3});
    }

    private function memory():void {
      var bytes:ByteArray = new ByteArray();
      bytes.writeByte(1);
      bytes.writeByte(254);
      bytes.writeByte(0x7f);
      attempt("invert bytes", "invertBytes", bytes);
      bytes.position = 0;
      trace("inverted " + bytes.readUnsignedByte() + " " + bytes.readUnsignedByte() + " " + bytes.readUnsignedByte());
      attempt("invert a string", "invertBytes", "text");
      var bitmap:BitmapData = new BitmapData(3, 2, true, 0);
      attempt("fill bitmap", "fillBitmap", bitmap, 0x80400000);
      trace("pixel " + bitmap.getPixel32(0, 0).toString(16) + " " + bitmap.getPixel32(2, 1).toString(16));
      var opaque:BitmapData = new BitmapData(2, 2, false, 0xffffff);
      attempt("fill opaque", "fillBitmap", opaque, 0xff0000ff);
      trace("opaque pixel " + opaque.getPixel32(1, 1).toString(16));
      var disposed:BitmapData = new BitmapData(2, 2);
      disposed.dispose();
      attempt("fill disposed", "fillBitmap", disposed, 0);
      attempt("left locked", "leaveLocked", bitmap);
      attempt("after left locked", "describe", 1);
      attempt("wrong kinds", "wrongKinds");
    }
  }
}
