// Text in named charsets through readMultiByte and writeMultiByte. The expected bytes were made once
// with glibc iconv (-f UTF-8 -t ENCODING) and ICU uconv for the same texts; each text is written and
// compared with them, and they are read back into the text.
package {
  import lumio.display.MovieClip;
  import lumio.utils.ByteArray;

  public class charsets extends MovieClip {
    public function charsets() {
      var table:Array = [
        // charset name, text, bytes, tool that made them
        ["shift_jis", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8", "93fa967b8cea82cc8365834c83588367", "iconv"],
        ["gb18030", "\u4e2d\u6587 \u2603 \ud840\udc00", "d6d0cec4208137a3302095328236", "iconv"],
        ["windows-1252", "caf\u00e9 \u20ac \u201cquoted\u201d", "636166e92080209371756f74656494", "iconv"],
        ["LATIN1", "na\u00efve", "6e61ef7665", "iconv"],
        ["koi8-r", "\u041f\u0440\u0438\u0432\u0435\u0442", "f0d2c9d7c5d4", "iconv"],
        ["big5", "\u7e41\u9ad4\u4e2d\u6587", "c163c5e9a4a4a4e5", "iconv"],
        ["UTF-16BE", "A\u00e9\u4e2d", "004100e94e2d", "iconv"],
        ["utf-16", "A\u00e9\u4e2d", "4100e9002d4e", "iconv"],
        ["euc-kr", "\ud55c\uad6d\uc5b4", "c7d1b1b9beee", "uconv"],
        ["euc-jp", "\u65e5\u672c\u8a9e", "c6fccbdcb8ec", "uconv"],
        ["ibm037", "Hello, World", "c8859393966b40e696999384", "uconv"],
        ["macintosh", "\u00e9 \u00fc", "8e209f", "uconv"],
        ["cyrillic", "\u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430", "bad8e0d8dbdbd8e6d0", "uconv"]
      ];
      for each (var row:Array in table) {
        var written:String = hex(write(row[1], row[0]));
        var back:String = read(bytes(row[2]), row[2].length / 2, row[0]);
        trace(row[0], written == row[2] ? "writes" : "writes " + written, back == row[1] ? "reads" : "reads " + escape(back));
      }

      // Characters the charset lacks are question marks; unknown names are Mac Roman.
      trace("ascii", hex(write("\u00e9", "us-ascii")), hex(write("\u00e9", "x-unknown")), read(bytes("8e"), 1, "x-unknown") == "\u00e9");
      // Names in any ASCII case.
      trace("names", hex(write("\u00e9", "ISO-8859-1")), hex(write("\u00e9", "iso-8859-1")), hex(write("\u00e9", "Latin1")));
      // Text ends at the first zero byte; the rest is consumed.
      var zero:ByteArray = bytes("410042");
      trace("zero", read(zero, 3, "utf-8"), zero.bytesAvailable, read(bytes("41004200"), 4, "windows-1252"));
      // UTF-16 takes whole units only: the odd byte stays.
      var odd:ByteArray = bytes("410042");
      trace("odd", read(odd, 3, "UTF-16"), odd.bytesAvailable);
      // Too few bytes: EOFError, nothing consumed.
      var short:ByteArray = bytes("4142");
      try {
        short.readMultiByte(3, "shift_jis");
      } catch (e:Error) {
        trace("short", e.errorID, short.position);
      }
    }

    private static function write(text:String, charSet:String):ByteArray {
      var out:ByteArray = new ByteArray();
      out.writeMultiByte(text, charSet);
      return out;
    }

    // Reads count bytes from the start of the array and leaves its position after them.
    private static function read(input:ByteArray, count:uint, charSet:String):String {
      input.position = 0;
      return input.readMultiByte(count, charSet);
    }

    private static function bytes(digits:String):ByteArray {
      var out:ByteArray = new ByteArray();
      for (var i:int = 0; i < digits.length; i += 2) out.writeByte(parseInt(digits.substr(i, 2), 16));
      out.position = 0;
      return out;
    }

    private static function hex(input:ByteArray):String {
      var text:String = "";
      for (var i:uint = 0; i < input.length; ++i) {
        var digits:String = input[i].toString(16);
        text += (digits.length == 1 ? "0" : "") + digits;
      }
      return text;
    }
  }
}
