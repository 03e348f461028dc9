// Device-font fields lay their text out at the scale they are shown at: a field on a stage the view
// shows sixteen times over, or under a parent scaled four times, measures its characters and lines
// on the device's pixels (each edge a whole device pixel), lays out again when the scale changes
// back, and off the stage at the unscaled size. The installed families are the device fonts scripts list.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.text.Font;
  import lumio.text.TextField;
  import lumio.text.TextFormat;

  public class device_scale extends MovieClip {
    public function device_scale() {
      var parent:Sprite = new Sprite();
      var field:TextField = new TextField();
      field.defaultTextFormat = new TextFormat("Verdana", 11);
      field.text = "Wave il";
      parent.addChild(field);
      trace("off the stage", describe(field, 1));
      addChild(parent);
      // The stage shown sixteen times over in the view, then pixel for pixel.
      trace("stage shown by 16", describe(field, 16));
      stage.scaleMode = "noScale";
      trace("on the stage", describe(field, 1));
      parent.scaleX = parent.scaleY = 4;
      trace("scaled by 4", describe(field, 4));
      parent.scaleY = 2;
      trace("scaled by 2 down", describe(field, 2));
      parent.scaleX = parent.scaleY = 1;
      trace("back to 1", describe(field, 1));
      listDeviceFonts();
    }

    // Each box's left edge and width, the line's width, height, ascent and descent, the text width,
    // and whether every box edge falls on a whole device pixel at the given scale.
    private function describe(field:TextField, scale:Number):String {
      var edges:Array = [];
      var whole:Boolean = true;
      for (var i:int = 0; i < field.length; i++) {
        var box:Object = field.getCharBoundaries(i);
        edges.push(box.x + "+" + box.width);
        whole = whole && box.x * scale == int(box.x * scale) && box.width * scale == int(box.width * scale);
      }
      var m:Object = field.getLineMetrics(0);
      return edges.join(" ") + " | " + [m.width, m.height, m.ascent, m.descent].join(" ") + " | " + field.textWidth +
             " | " + whole;
    }

    private function listDeviceFonts():void {
      var names:Array = [];
      var kinds:Object = {};
      for each (var f:Font in Font.enumerateFonts(true)) {
        if (f.fontType != "device") continue;
        names.push(f.fontName);
        kinds[f.fontStyle] = true;
      }
      var hidden:int = 0;
      for each (var name:String in names) if (name.charAt(0) == ".") hidden++;
      var known:Array = [];
      for each (var family:String in ["DejaVu Sans", "DejaVu Serif", "Liberation Mono", "Liberation Sans", "Verdana"]) {
        known.push(family + "=" + (names.indexOf(family) >= 0));
      }
      trace("device fonts", names.length > 10, hidden, known.join(" "));
      var styles:Array = [];
      for (var style:String in kinds) styles.push(style);
      trace("styles", styles.join(" "));
    }
  }
}
