// lsc:no-strict: this test passes a string to draw on purpose, to see it refused.
// BitmapData.draw from scripts: bitmaps and display objects rendered into a bitmap under a matrix, a
// colour transform, a blend mode and a clip, over the pixels it had; the refused sources.
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.geom.ColorTransform;
  import lumio.geom.Matrix;
  import lumio.geom.Rectangle;

  public class bitmapdata_draw extends MovieClip {
    public function bitmapdata_draw() {
      var pattern:BitmapData = new BitmapData(2, 2, false, 0xFFFF0000);
      pattern.setPixel(1, 1, 0x0000FF);
      var canvas:BitmapData = new BitmapData(6, 4, true, 0);
      canvas.draw(pattern, new Matrix(2, 0, 0, 1, 1, 1));
      show("scaled and moved", canvas);
      canvas.draw(pattern, null, new ColorTransform(1, 1, 1, 0.5), null, new Rectangle(0, 0, 1, 1));
      show("half alpha, clipped", canvas);
      canvas.draw(canvas, new Matrix(1, 0, 0, 1, 4, 0));
      show("into itself", canvas);
      var white:BitmapData = new BitmapData(2, 1, false, 0xFF808080);
      white.draw(new BitmapData(1, 1, false, 0xFF808080), null, null, "multiply");
      show("multiply", white);
      var grey:Shape = new Shape();
      grey.graphics.beginFill(0x808080);
      grey.graphics.drawRect(0, 0, 1, 1);
      var greyCanvas:BitmapData = new BitmapData(2, 1, false, 0xFF808080);
      greyCanvas.draw(grey, null, null, "multiply");
      show("shape multiplied", greyCanvas);

      var shape:Shape = new Shape();
      shape.graphics.beginFill(0x00FF00);
      shape.graphics.drawRect(0, 0, 2, 2);
      shape.x = 50;
      var sprite:Sprite = new Sprite();
      sprite.addChild(shape);
      var target:BitmapData = new BitmapData(4, 3, false, 0xFFFFFFFF);
      target.draw(shape, new Matrix(1, 0, 0, 1, 1, 1));
      show("shape without its own matrix", target);
      target.draw(sprite);
      show("sprite with the shape's matrix", target);
      target.draw(new Bitmap(pattern), new Matrix(1, 0, 0, 1, 2, 0));
      show("bitmap object", target);
      var dot:BitmapData = new BitmapData(1, 1, false, 0xFF000000);
      for each (var snapping:String in ["always", "never"]) {
        var snapped:BitmapData = new BitmapData(3, 1, false, 0xFFFFFFFF);
        snapped.draw(new Bitmap(dot, snapping), new Matrix(1, 0, 0, 1, 1.2, 0));
        show("pixel snapping " + snapping, snapped);
      }
      for each (var quality:String in ["low", "16x16", "8x8linear"]) {
        var sampled:BitmapData = new BitmapData(3, 1, false, 0xFFFFFFFF);
        sampled.drawWithQuality(new Bitmap(dot, "never"), new Matrix(1, 0, 0, 1, 1.2, 0), null, null, null, false, quality);
        show("quality " + quality, sampled);
      }
      attempt("quality auto", function ():String { target.drawWithQuality(dot, null, null, null, null, false, "autoHigh"); return "ok"; });
      attempt("quality upper case", function ():String { target.drawWithQuality(dot, null, null, null, null, false, "HIGH"); return "ok"; });
      attempt("draw null", function ():String { target.draw(null); return "ok"; });
      attempt("draw a string", function ():String { target.draw("text"); return "ok"; });
      attempt("draw bad blend", function ():String { target.draw(pattern, null, null, "blurry"); return "ok"; });
    }

    private static function show(label:String, bitmap:BitmapData):void {
      var rows:Array = [];
      for (var y:int = 0; y < bitmap.height; y++) {
        var list:Array = [];
        for (var x:int = 0; x < bitmap.width; x++) {
          var text:String = bitmap.getPixel32(x, y).toString(16).toUpperCase();
          while (text.length < 8) text = "0" + text;
          list.push(text);
        }
        rows.push(list.join(" "));
      }
      trace(label + ":\n  " + rows.join("\n  "));
    }

    private static function attempt(label:String, operation:Function):void {
      try {
        trace(label + ": " + operation());
      } catch (e:Error) {
        trace(label + ": " + e);
      }
    }
  }
}
