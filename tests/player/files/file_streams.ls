// FileStream in the four modes on an existing and a missing file; typed writes in both byte orders read
// back as bytes (the expected bytes are Python's struct and codecs output); UTF and multibyte text,
// objects, positions, truncation, and the errors of closed streams, reads past the end and bad
// arguments with their ids.
package {
  import lumio.display.Sprite;
  import lumio.filesystem.File;
  import lumio.filesystem.FileMode;
  import lumio.filesystem.FileStream;
  import lumio.utils.ByteArray;

  public class file_streams extends Sprite {
    public function file_streams() {
      var dir:File = File.applicationStorageDirectory.resolvePath("streams");
      var stream:FileStream = new FileStream();

      // Typed writes, big-endian then little-endian.
      for each (var order:String in ["bigEndian", "littleEndian"]) {
        var typed:File = dir.resolvePath("typed-" + order + ".bin");
        stream.endian = order;
        stream.open(typed, FileMode.WRITE);
        stream.writeBoolean(true);
        stream.writeByte(-2);
        stream.writeShort(-12345);
        stream.writeInt(-123456789);
        stream.writeUnsignedInt(4000000000);
        stream.writeFloat(1.5);
        stream.writeDouble(-0.1);
        stream.writeUTF("héllo");
        stream.writeUTFBytes("€✓");
        stream.close();
        trace(order, hex(typed));
        stream.open(typed, FileMode.READ);
        trace(order, "read", stream.readBoolean(), stream.readByte(), stream.readShort(), stream.readInt(),
              stream.readUnsignedInt(), stream.readFloat(), stream.readDouble(), stream.readUTF(),
              stream.readUTFBytes(6), "left", stream.bytesAvailable);
        stream.close();
      }
      stream.endian = "bigEndian";

      // Multibyte text.
      var text:File = dir.resolvePath("text.bin");
      stream.open(text, FileMode.WRITE);
      stream.writeMultiByte("Grüße", "iso-8859-1");
      stream.writeMultiByte("日本", "shift_jis");
      stream.writeMultiByte("ß", "utf-8");
      stream.close();
      trace("multibyte", hex(text));
      stream.open(text, FileMode.READ);
      trace("multibyte read", stream.readMultiByte(5, "iso-8859-1"), stream.readMultiByte(4, "shift_jis"),
            stream.readMultiByte(2, "utf-8"));
      stream.close();

      // Objects.
      var objects:File = dir.resolvePath("objects.bin");
      stream.open(objects, FileMode.WRITE);
      stream.writeObject({level: 3, name: "cave", items: [1, "key", true]});
      stream.writeObject(null);
      stream.close();
      stream.open(objects, FileMode.READ);
      var saved:Object = stream.readObject();
      trace("object", saved.level, saved.name, saved.items.join(","), stream.readObject(), stream.bytesAvailable);
      stream.close();

      // The four modes on an existing file ("abcdef") and a missing one.
      for each (var mode:String in [FileMode.READ, FileMode.WRITE, FileMode.UPDATE, FileMode.APPEND]) {
        var existing:File = dir.resolvePath("mode-" + mode + ".txt");
        stream.open(existing, FileMode.WRITE);
        stream.writeUTFBytes("abcdef");
        stream.close();
        stream.open(existing, mode);
        var report:String = mode + ": position " + stream.position;
        report += " read " + attemptValue(function():* { return stream.readUTFBytes(2); });
        report += " write " + attemptValue(function():* { stream.writeUTFBytes("XY"); return "ok"; });
        stream.close();
        trace(report, "file", content(existing));
        var absent:File = dir.resolvePath("absent-" + mode + ".txt");
        trace(mode, "missing:", attemptValue(function():* { stream.open(absent, mode); stream.close(); return "opened"; }),
              "exists", absent.exists);
      }

      // Positions, truncation, large writes past the buffer.
      var big:File = dir.resolvePath("big.bin");
      var bytes:ByteArray = new ByteArray();
      for (var i:int = 0; i < 10000; i++) bytes.writeByte(i % 251);
      stream.open(big, FileMode.UPDATE);
      stream.writeBytes(bytes);
      stream.position = 4095;
      stream.writeInt(0x01020304);
      stream.position = 4094;
      trace("across boundary", stream.readUnsignedByte(), stream.readInt().toString(16), stream.readUnsignedByte(),
            "position", stream.position, "available", stream.bytesAvailable);
      stream.position = 20000;
      trace("past end available", stream.bytesAvailable);
      stream.writeByte(7);
      stream.position = 100;
      stream.truncate();
      var back:ByteArray = new ByteArray();
      stream.position = 0;
      stream.readBytes(back);
      trace("truncated", big.size, back.length, back[99], stream.position);
      stream.close();

      // Errors.
      stream.open(text, FileMode.READ);
      attempt("read past end", function():* { return stream.readUTFBytes(100); });
      trace("position after failed read", stream.position);
      attempt("write on read stream", function():* { stream.writeByte(1); });
      attempt("truncate read stream", function():* { stream.truncate(); });
      attempt("negative position", function():* { stream.position = -1; });
      attempt("bad endian", function():* { stream.endian = "middle"; });
      attempt("null endian", function():* { stream.endian = null; });
      attempt("bad encoding", function():* { stream.objectEncoding = 1; });
      attempt("null bytes", function():* { stream.readBytes(null); });
      attempt("null charSet", function():* { stream.readMultiByte(1, null); });
      stream.close();
      stream.close();  // closing twice is no error
      attempt("read closed", function():* { return stream.readByte(); });
      attempt("position closed", function():* { return stream.position; });
      attempt("available closed", function():* { return stream.bytesAvailable; });
      attempt("never opened", function():* { return new FileStream().readInt(); });
      attempt("bad mode", function():* { stream.open(text, "readwrite"); });
      attempt("null file", function():* { stream.open(null, FileMode.READ); });
      attempt("pathless file", function():* { stream.open(new File(), FileMode.READ); });
      attempt("directory", function():* { stream.open(dir, FileMode.READ); });
      attempt("append position", function():* { stream.open(text, FileMode.APPEND); stream.position = 0; });
      stream.close();
      trace("readAhead", stream.readAhead, "endian", stream.endian, "encoding", stream.objectEncoding);
      stream.readAhead = 10.7;
      trace("readAhead set", stream.readAhead);
      attempt("negative readAhead", function():* { stream.readAhead = -1; });
    }

    private static function hex(file:File):String {
      var stream:FileStream = new FileStream();
      stream.open(file, FileMode.READ);
      var out:String = "";
      while (stream.bytesAvailable > 0) {
        var value:uint = stream.readUnsignedByte();
        out += (value < 16 ? "0" : "") + value.toString(16);
      }
      stream.close();
      return out;
    }

    private static function content(file:File):String {
      var stream:FileStream = new FileStream();
      stream.open(file, FileMode.READ);
      var text:String = stream.readUTFBytes(stream.bytesAvailable);
      stream.close();
      return text;
    }

    private static function attemptValue(work:Function):String {
      try {
        return String(work());
      } catch (error:Error) {
        return String(error.errorID);
      }
      return null;
    }

    private static function attempt(label:String, work:Function):void {
      try {
        trace(label, "->", work());
      } catch (error:Error) {
        trace(label, "->", error.constructor, error.errorID, error.message);
      }
    }
  }
}
