// exportRoot on the virtual clock (24 frames a second): the root's tweens move into the exported
// timeline without a jump while delayed calls stay on the root (and run while it is paused); with
// omitDelayedCalls false they move too, and pausing the exports of both roots stops everything until
// they resume.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;

  import com.glidekit.GlideMax;
  import com.glidekit.GlideTimeline;
  import com.glidekit.core.Animation;
  import com.glidekit.easing.Linear;

  public class export extends Sprite {
    private var lines:Array = [];
    private var frame:int = 0;
    private var seconds:Object = {x: 0};
    private var frames:Object = {x: 0};
    private var first:GlideTimeline;
    private var everything:GlideTimeline;
    private var everyFrame:GlideTimeline;

    private function note(text:String):Function {
      return function(...args):void { lines.push(text); };
    }

    public function export() {
      GlideMax.to(seconds, 2, {x: 48, ease: Linear.ease});
      GlideMax.to(frames, 48, {x: 48, ease: Linear.ease, useFrames: true});
      GlideMax.delayedCall(0.3, note("delayed call left on the root"));
      Animation.ticker.addEventListener("tick", onTick);
    }

    private function onTick(event:Event):void {
      frame++;
      if (frame == 3) {
        first = GlideTimeline.exportRoot();
        var onRoot:int = 0;
        for (var child:Animation = Animation._rootTimeline._first; child != null; child = child._next) onRoot++;
        lines.push("exported: " + first.getChildren().length + " moved, " + onRoot + " on the root");
      } else if (frame == 4) {
        first.pause();
        lines.push("paused the export");
      } else if (frame == 10) {
        first.resume();
        lines.push("resumed");
      } else if (frame == 12) {
        GlideMax.delayedCall(0.1, note("delayed call exported with the rest"));
        everything = GlideTimeline.exportRoot(null, false);
        everyFrame = GlideTimeline.exportRoot({useFrames: true}, false);
        everything.pause();
        everyFrame.pause();
        lines.push("both roots exported with delayed calls and paused");
      } else if (frame == 18) {
        everything.resume();
        everyFrame.resume();
        lines.push("resumed both");
      }
      trace("frame", frame, "seconds x", seconds.x.toFixed(2), "frames x", frames.x.toFixed(2), lines.join(", "));
      lines.length = 0;
    }
  }
}
