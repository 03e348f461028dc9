// The clipboard: a private clipboard is read and written at any time and carries text only; the general
// clipboard is written only during a user's input and read only during a paste, while its formats may
// always be asked. Handlers make the text as it is read.
package {
  import lumio.desktop.Clipboard;
  import lumio.desktop.ClipboardFormats;
  import lumio.desktop.ClipboardTransferMode;
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.KeyboardEvent;
  import lumio.events.MouseEvent;
  import lumio.system.System;

  public class clipboard extends MovieClip {
    public function clipboard() {
      addFrameScript(0, firstFrame);
    }

    private static function attempt(label:String, call:Function):void {
      try {
        var result:* = call();
        trace(label, "->", result is Array ? "[" + result.join(",") + "]" : result);
      } catch (e:Error) {
        trace(label, "!", e.name, e.errorID, e.message);
      }
    }

    private function firstFrame():void {
      stop();
      trace(ClipboardFormats.TEXT_FORMAT, ClipboardFormats.FILE_PROMISE_LIST_FORMAT, ClipboardFormats.SERIALIZATION_PREFIX,
            ClipboardTransferMode.CLONE_PREFERRED, Clipboard.LIFETIME_ERROR, Clipboard.WRITE_ACCESS_ERROR);
      var general:Clipboard = Clipboard.generalClipboard;
      trace("one general clipboard", general == Clipboard.generalClipboard, general.supportsFilePromise, general.alive);

      // Outside a user's input the general clipboard may be neither written nor read.
      attempt("general formats", function():* { return general.formats; });
      attempt("general setData", function():* { return general.setData(ClipboardFormats.TEXT_FORMAT, "x"); });
      attempt("general setData null", function():* { return general.setData(ClipboardFormats.TEXT_FORMAT, null); });
      attempt("general getData", function():* { return general.getData(ClipboardFormats.TEXT_FORMAT); });
      attempt("general clear", function():* { general.clear(); return "cleared"; });
      attempt("general hasFormat", function():* { return general.hasFormat(ClipboardFormats.TEXT_FORMAT); });

      var own:Clipboard = new Clipboard();
      var cases:Array = [[ClipboardFormats.TEXT_FORMAT, "hello"], [ClipboardFormats.HTML_FORMAT, "<b>bold</b>"],
                         [ClipboardFormats.URL_FORMAT, "http://example.com/"], ["nimbra:unknown", "x"],
                         ["game:score", {points: 3}], [ClipboardFormats.FILE_PROMISE_LIST_FORMAT, []],
                         [ClipboardFormats.FILE_LIST_FORMAT, [1]], [null, "x"]];
      for each (var entry:Array in cases) {
        attempt("setData " + entry[0], function():* { return own.setData(entry[0], entry[1]); });
      }
      for each (entry in cases.slice(0, 5)) {
        attempt("getData " + entry[0], function():* { return own.getData(entry[0]); });
      }
      attempt("formats", function():* { return own.formats; });
      attempt("hasFormat html", function():* { return own.hasFormat(ClipboardFormats.HTML_FORMAT); });
      attempt("text, unknown mode", function():* { return own.getData(ClipboardFormats.TEXT_FORMAT, "sideways"); });
      attempt("custom, unknown mode", function():* { return own.getData("game:score", "sideways"); });
      attempt("custom, clone only", function():* { return own.getData("game:score", ClipboardTransferMode.CLONE_ONLY); });
      var disposed:BitmapData = new BitmapData(1, 1);
      disposed.dispose();
      attempt("disposed bitmap", function():* { return own.setData(ClipboardFormats.BITMAP_FORMAT, disposed); });
      attempt("clear", function():* { own.clear(); return own.formats; });
      attempt("text after clear", function():* { return own.getData(ClipboardFormats.TEXT_FORMAT); });

      // A text handler runs at each read and stores its result; one that throws leaves the text as it was.
      var made:int = 0;
      attempt("text handler", function():* {
        return own.setDataHandler(ClipboardFormats.TEXT_FORMAT, function():String { return "made " + made++; });
      });
      attempt("html handler", function():* { return own.setDataHandler(ClipboardFormats.HTML_FORMAT, function():* { return ""; }); });
      attempt("unmapped handler", function():* { return own.setDataHandler("nimbra:unknown", function():* { return ""; }); });
      attempt("null handler", function():* { return own.setDataHandler(ClipboardFormats.TEXT_FORMAT, null); });
      attempt("handled read", function():* { return own.getData(ClipboardFormats.TEXT_FORMAT); });
      attempt("handled read again", function():* { return own.getData(ClipboardFormats.TEXT_FORMAT); });
      var failing:Clipboard = new Clipboard();
      failing.setData(ClipboardFormats.TEXT_FORMAT, "kept");
      failing.setDataHandler(ClipboardFormats.TEXT_FORMAT, function():* { throw new Error("no text"); });
      attempt("failing handler", function():* { return failing.getData(ClipboardFormats.TEXT_FORMAT); });

      // The paste command goes to the focused object: the general clipboard may be read while it is handled.
      var target:Sprite = new Sprite();
      addChild(target);
      stage.focus = target;
      target.addEventListener(Event.PASTE, function(e:Event):void {
        attempt("paste getData", function():* { return general.getData(ClipboardFormats.TEXT_FORMAT); });
        attempt("paste html", function():* { return general.getData(ClipboardFormats.HTML_FORMAT); });
        attempt("paste setData", function():* { return general.setData(ClipboardFormats.TEXT_FORMAT, "pasted"); });
      });
      stage.addEventListener(KeyboardEvent.KEY_UP, function(e:KeyboardEvent):void {
        if (e.keyCode != 65) return;
        attempt("key setData", function():* { return general.setData(ClipboardFormats.TEXT_FORMAT, "key " + e.keyCode); });
        attempt("key formats", function():* { return general.formats; });
        attempt("private clear keeps general", function():* { new Clipboard().clear(); return general.formats; });
        attempt("key getData", function():* { return general.getData(ClipboardFormats.TEXT_FORMAT); });
      });
      stage.addEventListener(MouseEvent.MOUSE_UP, function(e:MouseEvent):void {
        attempt("mouse clear", function():* { general.clear(); return general.formats; });
        attempt("mouse setClipboard", function():* { System.setClipboard("shortcut"); return general.formats; });
        stage.focus = target;
      });
    }
  }
}
