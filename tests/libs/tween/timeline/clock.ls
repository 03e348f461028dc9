// A timeline on the virtual clock (24 frames a second): two tweens in sequence after a label, a pause
// point at the label between them that a later frame resumes from, completion once at the end, then
// reversed play back to the start at the doubled speed of timeScale(2), stopped again by the pause
// point, with the children rendered backwards and "onReverseComplete" at 0.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;

  import com.glidekit.GlideMax;
  import com.glidekit.GlideTimeline;
  import com.glidekit.core.Animation;
  import com.glidekit.easing.Linear;

  public class clock extends Sprite {
    private var lines:Array = [];
    private var frame:int = 0;
    private var a:Object = {x: 0};
    private var b:Object = {x: 0};
    private var tl:GlideTimeline;

    private function note(text:String):Function {
      return function(...args):void { lines.push(text); };
    }

    public function clock() {
      tl = new GlideTimeline({onComplete: note("complete"), onReverseComplete: note("reverse complete")});
      tl.addLabel("go", 0.125);
      tl.add([new GlideMax(a, 0.25, {x: 6, ease: Linear.ease, onComplete: note("a done")}),
              new GlideMax(b, 0.25, {x: 6, ease: Linear.ease, onStart: note("b starts")})], "go", "sequence", 0.125);
      tl.addPause("go+=0.25", note("paused at the pause point"));
      trace("duration", tl.duration(), "labels go", tl.getLabelTime("go"), "children start", tl.getChildren()[0]._startTime,
            tl.getChildren()[1]._startTime, tl.getChildren()[2]._startTime);
      Animation.ticker.addEventListener("tick", onTick);
    }

    private function onTick(event:Event):void {
      frame++;
      if (frame == 14) {
        tl.resume();
        lines.push("resume");
      } else if (frame == 26) {
        tl.reverse();
        tl.timeScale(2);
        lines.push("reverse at double speed");
      } else if (frame == 33) {
        tl.resume();
        lines.push("resume backwards");
      }
      trace("frame", frame, "time", tl.time().toFixed(3), "paused", tl.paused(), "a", a.x.toFixed(2), "b", b.x.toFixed(2),
            lines.join(", "));
      lines.length = 0;
    }
  }
}
