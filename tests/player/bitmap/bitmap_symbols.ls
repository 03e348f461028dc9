// Classes bound to the movie's bitmap characters: a BitmapData class takes the character's pixels
// whatever size it asks for, and its changes stay its own; a Bitmap class shows its character's
// pixels, unless given a BitmapData; the timeline places a bitmap bound to a BitmapData class as a
// Bitmap showing an object of that class. A Bitmap class placed for a shape is refused (2079); a
// Bitmap or BitmapData class bound to a shape marks the movie invalid (2136), so those come last.
// A bitmap character too large to decode gives no BitmapData (2015) and no Bitmap (1000). The corner
// pixels are ImageMagick's reading of the PNG files (the transparent one through premultiplication).
package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;
  import lumio.display.MovieClip;
  import vexcore.getQualifiedClassName;

  public class bitmap_symbols extends MovieClip {
    public function bitmap_symbols() {
      addFrameScript(0, firstFrame);
    }

    private static function hex(value:uint):String {
      return value.toString(16).toUpperCase();
    }

    private static function describe(label:String, data:BitmapData):void {
      trace(label + ": " + getQualifiedClassName(data) + " " + data.width + "x" + data.height +
            " transparent " + data.transparent + " corners " + hex(data.getPixel32(0, 0)) + " " +
            hex(data.getPixel32(12, 10)));
    }

    private function firstFrame():void {
      var art:ArtPixels = new ArtPixels(100, 200);
      describe("new ArtPixels(100, 200)", art);
      art.setPixel32(0, 0, 0xFF102030);
      trace("changed: " + hex(art.getPixel32(0, 0)) + ", a second one: " + hex(new ArtPixels(1, 1).getPixel32(0, 0)));
      describe("its clone", art.clone());

      var shown:ArtBitmap = new ArtBitmap();
      describe("new ArtBitmap()", shown.bitmapData);
      trace("its size: " + shown.width + "x" + shown.height);
      var given:ArtBitmap = new ArtBitmap(new BitmapData(2, 3, false, 0x123456));
      describe("new ArtBitmap(2x3)", given.bitmapData);
      var plain:Bitmap = new Bitmap();
      trace("new Bitmap(): " + plain.bitmapData);

      trace("children: " + numChildren);
      for (var i:int = 0; i < numChildren; i++) {
        var child:Object = getChildAt(i);
        trace(i + ": " + getQualifiedClassName(child));
        if (child is Bitmap) describe("  shows", Bitmap(child).bitmapData);
      }

      var makers:Array = [
        function():Object { var b:BitmapData = new BrokenPixels(); return b.width + "x" + b.height; },
        function():Object { return new BrokenBitmap().bitmapData.getPixel32(0, 0); },
        function():Object { return new ShapeBitmap(); },
        function():Object { return new WrongPixels(1, 1); }];
      for (var j:int = 0; j < makers.length; j++) {
        try {
          trace("made " + makers[j]());
        } catch (e:Error) {
          trace(e);
        }
      }
    }
  }
}

package {
  import lumio.display.BitmapData;

  public class ArtPixels extends BitmapData {
    public function ArtPixels(width:int, height:int) {
      super(width, height);
    }
  }
}

package {
  import lumio.display.Bitmap;
  import lumio.display.BitmapData;

  public class ArtBitmap extends Bitmap {
    public function ArtBitmap(data:BitmapData = null) {
      super(data);
    }
  }
}

package {
  import lumio.display.Bitmap;

  public class ShapeBitmap extends Bitmap {}
}

package {
  import lumio.display.BitmapData;

  public class WrongPixels extends BitmapData {
    public function WrongPixels(width:int, height:int) {
      super(width, height);
    }
  }
}

package {
  import lumio.display.BitmapData;

  public class BrokenPixels extends BitmapData {
    public function BrokenPixels() {
      super(4, 4);
    }
  }
}

package {
  import lumio.display.Bitmap;

  public class BrokenBitmap extends Bitmap {}
}
