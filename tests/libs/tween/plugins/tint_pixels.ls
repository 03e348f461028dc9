// A rectangle tinted half-way towards red on the frame clock: a timeline of frames tweens its tint
// over 20 frames and pauses at frame 10, so every later frame shows it at ratio 0.5 (the pictures are
// checked against cairo by check_tint_pixels.py). Beside it a second rectangle is blurred by the same
// timeline. The trace gives the colour transform of the first and the blur read back from the
// second's filters.
package {
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.filters.BlurFilter;

  import com.glidekit.GlideMax;
  import com.glidekit.GlideTimeline;
  import com.glidekit.core.Animation;
  import com.glidekit.easing.Linear;

  public class tint_pixels extends Sprite {
    private var rectangle:Shape = new Shape();
    private var blurred:Shape = new Shape();
    private var frame:int = 0;

    public function tint_pixels() {
      rectangle.graphics.beginFill(0x2060A0);
      rectangle.graphics.drawRect(0, 0, 200, 100);
      rectangle.x = 40;
      rectangle.y = 30;
      addChild(rectangle);
      blurred.graphics.beginFill(0x208040);
      blurred.graphics.drawRect(0, 0, 100, 100);
      blurred.x = 320;
      blurred.y = 30;
      addChild(blurred);
      var tl:GlideTimeline = new GlideTimeline({useFrames: true});
      tl.to(rectangle, 20, {tint: 0xFF0000, ease: Linear.ease});
      tl.to(blurred, 20, {blurFilter: {blurX: 16, blurY: 8, quality: 3}, ease: Linear.ease}, 0);
      tl.addPause(10);
      GlideMax.ticker.addEventListener("tick", onTick);
    }

    private function onTick(event:Event):void {
      frame++;
      if (frame != 5 && frame != 11) return;
      var blur:BlurFilter = blurred.filters[0];
      trace("frame", frame, "tint", rectangle.transform.colorTransform, "blur", blur.blurX, blur.blurY, blur.quality,
            "filters", blurred.filters.length);
    }
  }
}
