// A StageText's properties and their refusals, its viewport, the selection of a multi-line one,
// drawViewPortToBitmapData (pixels only where the text is, placed by the alignment, a hidden field
// drawn too; a bitmap of another size refused) and dispose (then Error 3694 from everything but stage, viewPort and
// multiline).
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.text.StageText;
  import lumio.text.StageTextInitOptions;

  public class stagetext_properties extends MovieClip {
    public function stagetext_properties() {
      var field:StageText = new StageText();
      trace("defaults", field.text == "", field.fontSize, field.color, field.fontWeight, field.fontPosture,
            field.returnKeyLabel, field.textAlign, field.softKeyboardType, field.autoCapitalize, field.locale,
            field.editable, field.visible, field.multiline, field.restrict, field.maxChars, field.viewPort);

      field.color = 0x12345678;
      trace("color", field.color.toString(16));
      field.restrict = "";
      trace("restrict", field.restrict == "", typeof field.restrict);
      field.restrict = null;
      trace("restrict", field.restrict);
      field.text = "a\tb";
      trace("tab", field.text);
      field.softKeyboardType = "phone";
      trace("keyboard", field.softKeyboardType);

      // Each refused value names its property and leaves the value before in place.
      var refusals:Array = [["fontWeight", "BOLD"], ["fontPosture", "oblique"], ["returnKeyLabel", "enter"],
                            ["textAlign", "middle"], ["softKeyboardType", "dial"], ["autoCapitalize", "words"]];
      for each (var refusal:Array in refusals) {
        attempt(refusal[0], function():void { field[refusal[0]] = refusal[1]; });
        trace("  kept", field[refusal[0]]);
      }

      var rects:Array = [null, new Rectangle(8191, 0, 1, 10), new Rectangle(-8192, 0, 0, 10),
                         new Rectangle(0, 0, -1, 10), new Rectangle(0, 0, NaN, 10), new Rectangle(0, 8000, 10, 500),
                         new Rectangle(0, 0, Infinity, 10)];
      for each (var rect:Rectangle in rects) {
        attempt("viewPort " + rect, function():void { field.viewPort = rect; });
      }
      trace("viewPort", field.viewPort);

      // Viewport moves complete only on a stage, and only when the rectangle changes.
      field.addEventListener(Event.COMPLETE, function(e:Event):void { trace("complete", field.viewPort); });
      field.viewPort = new Rectangle(10, 20, 100, 30);
      field.stage = stage;
      field.viewPort = new Rectangle(10, 20, 100, 30);
      field.viewPort = new Rectangle(0, 0, 100, 30);

      // The whole field is drawn: pixels only where the text lies, on the side the alignment gives.
      var bitmap:BitmapData;
      field.text = "WWWW";
      field.fontSize = 16;
      for each (var align:String in ["left", "center", "right"]) {
        field.textAlign = align;
        bitmap = new BitmapData(100, 30, true, 0);
        field.drawViewPortToBitmapData(bitmap);
        var inked:Rectangle = bitmap.getColorBoundsRect(0xFF000000, 0, false);
        trace("drawn", align, inked.width > 20 && inked.height > 6, inked.x < 10, inked.x + inked.width > 90,
              Math.abs(inked.x + inked.width / 2 - 50) < 5, bitmap.getPixel32(inked.x, 0) == 0);
      }
      field.displayAsPassword = true;
      field.visible = false;
      bitmap = new BitmapData(100, 30, true, 0);
      field.drawViewPortToBitmapData(bitmap);
      trace("password", field.text, bitmap.getColorBoundsRect(0xFF000000, 0, false).width > 0);
      attempt("draw null", function():void { field.drawViewPortToBitmapData(null); });
      attempt("draw 99x30", function():void { field.drawViewPortToBitmapData(new BitmapData(99, 30)); });

      // A multi-line field keeps its selection; a single line reports none and selects only all of it.
      var lines:StageText = new StageText(new StageTextInitOptions(true));
      lines.text = "one\ntwo";
      lines.selectRange(5, 2);
      trace("multiline", lines.multiline, lines.selectionAnchorIndex, lines.selectionActiveIndex);
      lines.selectRange(-1, 100);
      trace("multiline", lines.selectionAnchorIndex, lines.selectionActiveIndex);
      field.selectRange(0, 4);
      trace("single", field.selectionAnchorIndex, field.selectionActiveIndex);

      field.dispose();
      trace("disposed", field.stage, field.viewPort, field.multiline);
      attempt("text", function():void { field.text; });
      attempt("dispose", function():void { field.dispose(); });
      attempt("assignFocus", function():void { field.assignFocus(); });
      attempt("draw null", function():void { field.drawViewPortToBitmapData(null); });
      attempt("draw", function():void { field.drawViewPortToBitmapData(new BitmapData(100, 30)); });
      attempt("viewPort", function():void { field.viewPort = new Rectangle(0, 0, 1, 1); });
    }

    private static function attempt(what:String, call:Function):void {
      try {
        call();
        trace(what, "accepted");
      } catch (e:Error) {
        trace(what, e.name, e.errorID, e.message);
      }
    }
  }
}
