// Values through byte streams whose objectEncoding is below 3 (AMF0): every kind of value, the exact
// bytes of an array, a string at the long-string edge, references and cycles, typed objects by
// alias, XML documents, and fresh reference tables for each writeObject.
package {
  import lumio.display.MovieClip;
  import lumio.net.registerClassAlias;
  import lumio.utils.ByteArray;
  import lumio.xml.XMLDocument;

  public class object_encoding extends MovieClip {
    public function object_encoding() {
      registerClassAlias("test.Point", Point2);
      var values:Array = [undefined, null, true, false, 7, -7, 2.5, -0, NaN, Infinity, "", "text \u00e9\u4e2d",
                          [1, "two", [3]], {a: 1, b: "x"}, new Date(86400000), new Date(NaN)];
      for each (var value:* in values) show(roundTrip(value, 0));

      // The bytes of a dense array of two strings.
      trace("array bytes", hex(written(["a", "b"], 0)));
      // Functions travel as undefined and are left out of objects; clips are undefined too.
      trace("function", hex(written(function():void {}, 0)), hex(written({f: function():void {}, n: 1}, 0)));
      trace("clip", hex(written(this, 0)));
      trace("namespace", hex(written(new Namespace("u"), 0)));

      // 65,535 UTF-8 bytes are a string, 65,536 a long string.
      var edge:String = repeat("x", 65535);
      trace("short edge", written(edge, 0)[0], roundTrip(edge, 0).length);
      trace("long edge", written(edge + "y", 0)[0], roundTrip(edge + "y", 0).length);

      // A shared object is written once and then referenced, also in a cycle.
      var shared:Object = {name: "s"};
      var pair:Array = [shared, shared];
      var back:Array = roundTrip(pair, 0);
      trace("shared", back[0] === back[1], back[0].name, hex(written(pair, 0)));
      var loop:Object = {};
      loop.self = loop;
      var loopBack:Object = roundTrip(loop, 0);
      trace("cycle", loopBack.self === loopBack);

      // Typed objects by alias: sealed members, then dynamic ones for dynamic classes.
      var point:Point2 = new Point2();
      point.x = 3;
      point.y = 4;
      var pointBack:* = roundTrip(point, 0);
      trace("typed", pointBack is Point2, pointBack.x, pointBack.y);

      // An XML document travels as its text and comes back as a new document, shared ones by reference.
      var doc:XMLDocument = new XMLDocument("<a b=\"1\"><c>t</c></a>");
      trace("xml bytes", hex(written(doc, 0)));
      var docBack:* = roundTrip(doc, 0);
      trace("xml", docBack is XMLDocument, docBack === doc, docBack, docBack.firstChild.attributes.b);
      var docs:Array = roundTrip([doc, doc, {d: doc}, shared, shared], 0);
      trace("xml shared", docs[0] === docs[1], docs[2].d === docs[0], docs[3] === docs[4], docs[3].name);

      // Encodings 1 and 2 are AMF0 as well; each call has tables of its own.
      ByteArray.defaultObjectEncoding = 1;
      var stream:ByteArray = new ByteArray();
      ByteArray.defaultObjectEncoding = 3;
      trace("encoding", stream.objectEncoding);
      stream.writeObject(shared);
      stream.writeObject(shared);
      stream.position = 0;
      var first:Object = stream.readObject();
      var second:Object = stream.readObject();
      trace("separate calls", first.name, second.name, first === second, stream.bytesAvailable);

      // A setter that cuts the stream short while it is read: the next read finds the end of the bytes.
      registerClassAlias("test.Cutter", Cutter);
      var cut:ByteArray = written(new Cutter(), 0);
      cut.position = 0;
      Cutter.source = cut;
      try {
        cut.readObject();
        trace("cut read");
      } catch (e:Error) {
        trace("cut", e.errorID, cut.length == cut.position);
      }
      Cutter.source = null;

      // Input that ends early or references nothing.
      for each (var bad:Array in [[0x02, 0xFF, 0xFF, 0x61], [0x0A, 0x7F, 0xFF, 0xFF, 0xFF, 0x05], [0x07, 0x00, 0x00],
                                  [0x00, 0x3F], [0x0F, 0x00, 0x00, 0x00, 0x05, 0x3C], [0x0F, 0xFF, 0xFF, 0xFF, 0xFF],
                                  [0x0F, 0x00, 0x00, 0x00]]) {
        var input:ByteArray = new ByteArray();
        input.objectEncoding = 0;
        for each (var b:int in bad) input.writeByte(b);
        input.position = 0;
        try {
          input.readObject();
          trace("read", hex(input));
        } catch (e:Error) {
          trace(hex(input), e.errorID);
        }
      }
    }

    private static function written(value:*, encoding:uint):ByteArray {
      var bytes:ByteArray = new ByteArray();
      bytes.objectEncoding = encoding;
      bytes.writeObject(value);
      return bytes;
    }

    private static function roundTrip(value:*, encoding:uint):* {
      var bytes:ByteArray = written(value, encoding);
      bytes.position = 0;
      var back:* = bytes.readObject();
      if (bytes.bytesAvailable != 0) trace("left over", bytes.bytesAvailable);
      return back;
    }

    private static function show(value:*):void {
      var text:String;
      if (value is Date) text = "Date " + value.time;
      else if (value is Array) text = "Array " + describe(value);
      else if (value != null && typeof value == "object") text = "Object " + describe(value);
      else text = typeof value + " " + (value === 0 && 1 / value < 0 ? "-0" : String(value));
      trace(text);
    }

    private static function describe(value:Object):String {
      var names:Array = [];
      for (var name:String in value) names.push(name);
      names.sort();
      var parts:Array = [];
      for each (var n:String in names) {
        var item:* = value[n];
        parts.push(n + "=" + (item is Array ? "[" + describe(item) + "]" : String(item)));
      }
      return parts.join(",");
    }

    private static function hex(bytes:ByteArray):String {
      var text:String = "";
      for (var i:uint = 0; i < bytes.length; ++i) {
        var digits:String = bytes[i].toString(16);
        text += (digits.length == 1 ? "0" : "") + digits;
      }
      return text;
    }

    private static function repeat(text:String, count:int):String {
      var parts:Array = [];
      for (var i:int = 0; i < count; ++i) parts.push(text);
      return parts.join("");
    }
  }
}

package {
  public class Point2 {
    public var x:Number = 0;
    public var y:Number = 0;
  }
}

package {
  import lumio.utils.ByteArray;

  public class Cutter {
    // The stream being read, cut at its position when count is set.
    public static var source:ByteArray;
    private var count_:int = 1;
    public function get count():int { return count_; }
    public function set count(value:int):void {
      count_ = value;
      if (source != null) source.length = source.position;
    }
  }
}
