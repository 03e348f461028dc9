// A rectangle tinted half-way towards red on the frame clock: a timeline of frames tweens its tint
// over 20 frames and pauses at frame 10, so every later frame shows it at ratio 0.5 (the pictures are
// checked against cairo by check_tint_pixels.py). The trace gives the colour transform it holds.
package {
  import lumio.display.Shape;
  import lumio.display.Sprite;
  import lumio.events.Event;

  import com.glidekit.GlideMax;
  import com.glidekit.GlideTimeline;
  import com.glidekit.core.Animation;
  import com.glidekit.easing.Linear;

  public class tint_pixels extends Sprite {
    private var rectangle:Shape = new Shape();
    private var frame:int = 0;

    public function tint_pixels() {
      rectangle.graphics.beginFill(0x2060A0);
      rectangle.graphics.drawRect(0, 0, 200, 100);
      rectangle.x = 40;
      rectangle.y = 30;
      addChild(rectangle);
      var tl:GlideTimeline = new GlideTimeline({useFrames: true});
      tl.to(rectangle, 20, {tint: 0xFF0000, ease: Linear.ease});
      tl.addPause(10);
      GlideMax.ticker.addEventListener("tick", onTick);
    }

    private function onTick(event:Event):void {
      frame++;
      if (frame == 5 || frame == 11) trace("frame", frame, "tint", rectangle.transform.colorTransform);
    }
  }
}
