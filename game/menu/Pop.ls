// The menu's pop: a window, a strip or a medal grows from small past its resting scale and settles on
// it; popping out it grows a little first, then shrinks and disappears when that tween completes.
package pondwick.core {
  import com.glidekit.GlideLite;

  public class Pop {
    public static const TIME:Number = 0.1;
    public static const OVERSHOOT:Number = 1.08;

    // Pops start from 0.4 and end at 0.2 unless told otherwise.
    // target: anything with scaleX and scaleY (a display object of either display list).
    public static function popIn(target:Object, restScale:Number = 1, startScale:Number = 0.4):void {
      target.scaleX = target.scaleY = startScale;
      GlideLite.to(target, TIME, {scaleX: restScale * OVERSHOOT, scaleY: restScale * OVERSHOOT, delay: 0});
      GlideLite.to(target, TIME, {scaleX: restScale, scaleY: restScale, delay: TIME});
    }

    // onGone(target) runs when the shrinking ends; by default the target becomes invisible then.
    public static function popOut(target:Object, restScale:Number = 1, endScale:Number = 0.2,
                                  onGone:Function = null):void {
      GlideLite.to(target, TIME, {scaleX: restScale * OVERSHOOT, scaleY: restScale * OVERSHOOT, delay: 0});
      GlideLite.to(target, TIME, {scaleX: endScale, scaleY: endScale, delay: TIME,
                                  onComplete: onGone != null ? onGone : hide, onCompleteParams: [target]});
    }

    private static function hide(target:Object):void { target.visible = false; }
  }
}
