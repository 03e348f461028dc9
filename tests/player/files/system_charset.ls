// File.systemCharset names the system's text encoding (here a Shift-JIS locale) by a name of the
// player's charset table, so that text written in that charset comes out in the system's encoding and
// reads back unchanged.
package {
  import lumio.display.Sprite;
  import lumio.filesystem.File;
  import lumio.utils.ByteArray;

  public class system_charset extends Sprite {
    public function system_charset() {
      var charset:String = File.systemCharset;
      trace("charset", charset, "asked again", File.systemCharset == charset);

      var bytes:ByteArray = new ByteArray();
      bytes.writeMultiByte("\u65E5\u672C A", charset);
      var hex:Array = [];
      for (var i:int = 0; i < bytes.length; i++) hex.push(bytes[i].toString(16));
      trace("bytes", hex.join(" "));
      bytes.position = 0;
      trace("read back", escape(bytes.readMultiByte(bytes.length, charset)));
    }
  }
}
