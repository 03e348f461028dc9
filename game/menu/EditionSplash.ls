// The edition splash that runs once at start in the editions made for a publisher or a firm: on a white
// cover the edition's logo, the health notice and the studio's splash picture fade in and out one after
// the other, then the end step runs. The menu puts the cover and the lock up before, and lifts the lock
// in its end step; the cover stays until the next screen fade takes it over.
package pondwick.core {
  import skylark.display.DisplayObject;
  import skylark.display.DisplayObjectContainer;
  import com.glidekit.GlideLite;

  public class EditionSplash {
    // Every picture sits in the middle of the design area; the logo is drawn larger.
    public static const CENTRE_X:int = 960;
    public static const CENTRE_Y:int = 540;
    public static const LOGO_SCALE:Number = 1.25;
    public static const FADE_TIME:Number = 0.5;
    // The fades, all started at once and told apart by their delays: [picture (0 logo, 1 health notice,
    // 2 studio splash), target alpha, delay in seconds].
    public static const FADES:Array = [[0, 1, 0], [0, 0, 3], [1, 1, 3.5], [1, 0, 9.5], [2, 1, 10], [2, 0, 11.5]];
    public static const LENGTH:Number = 12;
    // A debug run shows nothing and goes to the end step this soon.
    public static const DEBUG_LENGTH:Number = 0.3;

    // Shows [logo, health notice, studio splash] on `layer` (above what it holds) and calls `endStep` when
    // the sequence is over; with `isDebug` only the end step, after a short delay.
    public static function play(layer:DisplayObjectContainer, pictures:Array, isDebug:Boolean,
                                endStep:Function):void {
      if (isDebug) {
        GlideLite.delayedCall(DEBUG_LENGTH, endStep);
        return;
      }
      for (var i:int = 0; i < pictures.length; ++i) {
        var picture:DisplayObject = pictures[i];
        picture.x = CENTRE_X;
        picture.y = CENTRE_Y;
        picture.alpha = 0;
        if (i == 0) picture.scaleX = picture.scaleY = LOGO_SCALE;
        layer.addChild(picture);
      }
      for each (var fade:Array in FADES) {
        GlideLite.to(pictures[fade[0]], FADE_TIME, {alpha: fade[1], delay: fade[2]});
      }
      GlideLite.delayedCall(LENGTH, endStep);
    }

    // The end step's clearing: the pictures leave the layer, kept for nothing else to dispose.
    public static function clear(pictures:Array):void {
      for each (var picture:DisplayObject in pictures) picture.removeFromParent(false);
    }
  }
}
