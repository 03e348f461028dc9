// Drag and drop: the drag manager checks its arguments and answers for the drag it started, which no
// input line moves, so it runs on with the sprite that accepted it and the first allowed action (the
// drag events are in drag_events); the HTML view of a clipboard maps MIME types to formats, checks the
// data it is given and names the allowed drop effects by the drag options.
package {
  import lumio.desktop.Clipboard;
  import lumio.desktop.ClipboardFormats;
  import lumio.desktop.JSClipboard;
  import lumio.desktop.NativeDragActions;
  import lumio.desktop.NativeDragManager;
  import lumio.desktop.NativeDragOptions;
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.filesystem.File;

  public class drag_drop extends MovieClip {
    private static function attempt(label:String, call:Function):void {
      try {
        var result:* = call();
        trace(label, "->", result is Array ? "[" + result.join(",") + "]" : result);
      } catch (e:Error) {
        trace(label, "!", e.name, e.errorID, e.message);
      }
    }

    public function drag_drop() {
      trace(NativeDragActions.COPY, NativeDragActions.MOVE, NativeDragActions.LINK, NativeDragActions.NONE);
      var options:NativeDragOptions = new NativeDragOptions();
      trace(options);
      var source:Sprite = new Sprite();
      var carried:Clipboard = new Clipboard();
      carried.setData(ClipboardFormats.TEXT_FORMAT, "dragged");
      attempt("doDrag", function():* { NativeDragManager.doDrag(source, carried, null, null, options); return "started"; });
      attempt("doDrag without a clipboard", function():* { NativeDragManager.doDrag(source, null); });
      attempt("acceptDragDrop without a target", function():* { NativeDragManager.acceptDragDrop(null); });
      NativeDragManager.acceptDragDrop(source);
      NativeDragManager.dropAction = NativeDragActions.COPY;
      trace("supported", NativeDragManager.isSupported, "dragging", NativeDragManager.isDragging, "initiator",
            NativeDragManager.dragInitiator, "drop action", NativeDragManager.dropAction, "clipboard alive", carried.alive);

      var html:JSClipboard = new JSClipboard(true, true);
      trace(JSClipboard.TEXT_TYPE, JSClipboard.URI_LIST_TYPE, JSClipboard.BITMAP_TYPE, JSClipboard.FILE_LIST_TYPE);
      trace("effects", html.effectAllowed, html.dropEffect, html.dragOptions);
      html.dragOptions.allowMove = false;
      trace("copy and link", html.effectAllowed);
      html.effectAllowed = "linkMove";
      trace("linkMove", html.effectAllowed, html.dragOptions);
      html.effectAllowed = "sideways";
      html.dropEffect = "move";
      trace("after a wrong name and a move", html.effectAllowed, html.dropEffect);
      html.dropEffect = "sideways";
      trace("a wrong drop effect is ignored", html.dropEffect);

      var cases:Array = [
        [JSClipboard.TEXT_TYPE, "plain"], [JSClipboard.TEXT_TYPE, 3], [JSClipboard.HTML_TYPE, "<b>x</b>"],
        [JSClipboard.URI_LIST_TYPE, "http://a.example/\r\nhttp://b.example/"],
        [JSClipboard.URI_LIST_TYPE, "# comment\nhttp://a.example/"], [JSClipboard.BITMAP_TYPE, "no bitmap"],
        [JSClipboard.BITMAP_TYPE, new BitmapData(1, 1)], [JSClipboard.FILE_LIST_TYPE, []],
        [JSClipboard.FILE_LIST_TYPE, ["no file"]], [JSClipboard.FILE_LIST_TYPE, [File.applicationDirectory]],
        [JSClipboard.FILE_LIST_TYPE, {only: File.applicationDirectory}],
        ["game/score", "7"]];
      for each (var entry:Array in cases) {
        attempt("setData " + entry[0], function():* { return html.setData(entry[0], entry[1]); });
      }
      trace("types", html.types.join(","));
      trace("text", html.getData(JSClipboard.TEXT_TYPE), "url", html.getData(JSClipboard.URI_LIST_TYPE));
      trace("uris", JSClipboard.urisFromURIList("#c\r\nhttp://a/\nhttp://b/\r\n").join(" "));

      var readOnly:JSClipboard = new JSClipboard(false, false, html.clipboard);
      trace("read only: setData", readOnly.setData(JSClipboard.TEXT_TYPE, "other"), "effects", readOnly.effectAllowed,
            readOnly.dropEffect, readOnly.dragOptions);
      readOnly.clearData(JSClipboard.TEXT_TYPE);
      trace("clearData leaves", readOnly.getData(JSClipboard.TEXT_TYPE));
      readOnly.clearAllData();
      trace("clearAllData leaves", readOnly.types.length, "formats");
    }
  }
}
