// A focused field draws its selection black under inverted glyphs, an editable field its caret; a
// field without the focus draws neither.
package {
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.geom.Rectangle;
  import lumio.text.TextField;
  import lumio.text.TextFormat;

  public class field_highlight extends MovieClip {
    public function field_highlight() {
      var entry:TextField = new TextField();
      entry.type = "input";
      entry.background = true;
      entry.defaultTextFormat = new TextFormat(null, 40);
      entry.text = "hello";
      entry.width = 150;
      entry.height = 60;
      addChild(entry);
      var e:Rectangle = entry.getCharBoundaries(1);
      var l:Rectangle = entry.getCharBoundaries(2);
      // Above the ink of "e", the caret's column before "e", and the ink of the first "l".
      var points:Array = [[e.x + e.width / 2, e.y + 1], [e.x, e.y + e.height / 2], [l.x + l.width / 2, l.y + l.height / 2]];
      show("unfocused", entry, points, 1, 3);
      stage.focus = entry;
      show("selection", entry, points, 1, 3);
      show("caret", entry, points, 1, 1);
      entry.type = "dynamic";
      show("dynamic caret", entry, points, 1, 1);
      stage.focus = null;
      show("focus out", entry, points, 1, 3);
    }

    private function show(label:String, entry:TextField, points:Array, begin:int, end:int):void {
      entry.setSelection(begin, end);
      var image:BitmapData = new BitmapData(150, 60, false, 0x808080);
      image.draw(entry);
      var out:Array = [];
      for each (var p:Array in points) out.push(image.getPixel(p[0], p[1]).toString(16));
      trace(label, out.join(" "));
    }
  }
}
