// Text fields whose font is no bitmap font, drawn by the engine's own text field into one texture:
// the quad's size is the native field's measure plus 4 pixels, placed by the alignment (truncated
// toward zero when centred); a texture scale of 2 holds twice the pixels at the same size in points;
// empty text adds nothing; shrinking to fit stops at 5 points.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Rectangle;
  import lumio.text.TextField;
  import lumio.text.TextFormat;

  import skylark.core.Skylark;
  import skylark.display.Stage;
  import skylark.rendering.Painter;

  public class truetype extends Sprite {
    public function truetype() {
      Skylark.withPainter(new Stage(64, 64), new Painter(stage.stage3Ds[0]));
      stage.stage3Ds[0].addEventListener(Event.CONTEXT3D_CREATE, onContext);
      stage.stage3Ds[0].requestContext3D("auto", "standard");
    }

    // The native field's measure of the text at that size, as the compositor sizes its bitmap.
    private static function measure(text:String, size:Number, width:Number = 400, height:Number = 100):Array {
      var field:lumio.text.TextField = new lumio.text.TextField();
      field.defaultTextFormat = new lumio.text.TextFormat("Verdana", size);
      field.width = width;
      field.height = height;
      field.multiline = true;
      field.wordWrap = true;
      field.text = text;
      return [int(Math.ceil(field.textWidth) + 4), int(Math.ceil(field.textHeight) + 4)];
    }

    private function onContext(event:Event):void {
      var size:Array = measure("Lumio", 12);
      trace("bitmap of the measure", size[0] > 4, size[1] > 4);
      for each (var align:Array in [["left", "top"], ["center", "center"], ["right", "bottom"]]) {
        var format:skylark.text.TextFormat = new skylark.text.TextFormat("Verdana", 12, 0, align[0], align[1]);
        var field:skylark.text.TextField = new skylark.text.TextField(200, 40, "Lumio", format);
        var bounds:Rectangle = field.textBounds;
        var x:int = align[0] == "left" ? 0 : align[0] == "center" ? int((200 - size[0]) / 2) : 200 - size[0];
        var y:int = align[1] == "top" ? 0 : align[1] == "center" ? int((40 - size[1]) / 2) : 40 - size[1];
        trace(align.join(" "), "size as measured", bounds.width == size[0] && bounds.height == size[1],
              "place", bounds.x == x && bounds.y == y);
        field.dispose();
      }
      var empty:skylark.text.TextField = new skylark.text.TextField(200, 40, "");
      trace("empty text", empty.textBounds.width, empty.textBounds.height);
      var blank:skylark.text.TextField = new skylark.text.TextField(200, 40, " ");
      trace("a blank measures at least the 4 pixels", blank.textBounds.width >= 4, blank.textBounds.height >= 4);

      var long:String = "Shrinking to fit stops at five points whatever the start size is";
      var shrunk:skylark.text.TextField = new skylark.text.TextField(30, 12, long,
          new skylark.text.TextFormat("Verdana", 12, 0, "left", "top"));
      shrunk.autoScale = true;
      var bounds:Rectangle = shrunk.textBounds;
      var atFive:Array = measure(long, 5, 30, 12);
      trace("shrunk to 5 points", bounds.width == atFive[0] && bounds.height == atFive[1],
            "smaller than at 6", bounds.height < measure(long, 6, 30, 12)[1]);
    }
  }
}
