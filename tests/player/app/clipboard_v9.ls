// A clipboard made by content of version 9 raises no error for null values: a null format is refused,
// null data is stored as null, and a null handler is taken. Content of a later version raises 2007 for
// each (the clipboard test).
package {
  import lumio.desktop.Clipboard;
  import lumio.desktop.ClipboardFormats;
  import lumio.display.MovieClip;

  public class clipboard_v9 extends MovieClip {
    public function clipboard_v9() {
      var own:Clipboard = new Clipboard();
      trace("version", own.lmvVersion);
      var calls:Array = [
        ["setData null format", function():* { return own.setData(null, "x"); }],
        ["setData text", function():* { return own.setData(ClipboardFormats.TEXT_FORMAT, "kept"); }],
        ["setData null text", function():* { return own.setData(ClipboardFormats.TEXT_FORMAT, null); }],
        ["getData text", function():* { return own.getData(ClipboardFormats.TEXT_FORMAT); }],
        ["setData null custom", function():* { return own.setData("game:score", null); }],
        ["getData custom", function():* { return own.getData("game:score"); }],
        ["setDataHandler null", function():* { return own.setDataHandler(ClipboardFormats.HTML_FORMAT, null); }]];
      for each (var call:Array in calls) {
        try {
          trace(call[0], "->", call[1]());
        } catch (e:Error) {
          trace(call[0], "!", e.errorID, e.message);
        }
      }
    }
  }
}
