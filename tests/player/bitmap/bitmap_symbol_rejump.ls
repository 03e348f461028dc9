// A placed bitmap bound to a BitmapData class, changed by script, is removed by the next frame; a jump
// back to its frame places it again as a new Bitmap over a new object of that class, showing the
// character's own pixels (ImageMagick's reading of the PNG, premultiplied), not the changed ones.
package {
  import lumio.display.Bitmap;
  import lumio.display.MovieClip;
  import vexcore.getQualifiedClassName;

  public class bitmap_symbol_rejump extends MovieClip {
    private var visits:int = 0;
    private var firstShown:Bitmap;

    public function bitmap_symbol_rejump() {
      addFrameScript(0, placedFrame, 1, removedFrame);
    }

    private function placedFrame():void {
      visits++;
      var shown:Bitmap = getChildAt(0) as Bitmap;
      trace("visit " + visits + ": " + getQualifiedClassName(shown) + " showing " +
            getQualifiedClassName(shown.bitmapData) + " " + shown.bitmapData.width + "x" +
            shown.bitmapData.height + " corner " + shown.bitmapData.getPixel32(0, 0).toString(16).toUpperCase());
      if (visits == 1) {
        firstShown = shown;
        shown.bitmapData.setPixel32(0, 0, 0xFF102030);
        trace("changed to " + shown.bitmapData.getPixel32(0, 0).toString(16).toUpperCase());
      } else {
        trace("a new Bitmap " + (shown != firstShown) + ", a new BitmapData " +
              (shown.bitmapData != firstShown.bitmapData) + ", the old one keeps its change " +
              firstShown.bitmapData.getPixel32(0, 0).toString(16).toUpperCase());
        stop();
      }
    }

    private function removedFrame():void {
      trace("removed: " + numChildren + " children");
      gotoAndStop(1);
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
