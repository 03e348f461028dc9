// The root timelines on the virtual clock: made by the first animation (seconds from the player's
// time then, frames from 0), advanced once a frame before "tick"; a tween made between frames starts
// at the root's time of the last frame plus its delay; "useFrames" counts frames; children render in
// the order they were added, and one that disables itself during its render does not stop the walk.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.utils.getTimer;

  import com.glidekit.GlideLite;
  import com.glidekit.core.Animation;
  import com.glidekit.core.SimpleTimeline;
  import com.glidekit.easing.Linear;

  public class timing extends Sprite {
    private var seconds:Object = {x: 0};
    private var frames:Object = {x: 0};
    private var late:Object = {x: 0};
    private var order:Array = [];
    private var first:GlideLite;

    public function timing() {
      trace("before any animation: roots", Animation._rootTimeline, Animation._rootFramesTimeline,
            "frame", Animation._rootFrame);
      var now:Number = getTimer() / 1000;
      new Animation(10);
      var root:SimpleTimeline = Animation._rootTimeline;
      var framesRoot:SimpleTimeline = Animation._rootFramesTimeline;
      trace("roots made: seconds start is the player time", root._startTime == now, "frames start",
            framesRoot._startTime, "frame", Animation._rootFrame, "active", root._active, framesRoot._active,
            "parents", root._timeline, framesRoot._timeline, "isActive", root.isActive());
      new Animation(1);
      trace("the second animation keeps them", Animation._rootTimeline == root);

      GlideLite.to(seconds, 0.25, {x: 100, ease: Linear.ease});
      var counted:GlideLite = GlideLite.to(frames, 4, {x: 4, ease: Linear.ease, useFrames: true, delay: 2});
      trace("frames tween on the frames root", counted.timeline == framesRoot, "starts at frame", counted._startTime);

      // Added in the order a, b, c although b starts first: the roots keep insertion order.
      first = GlideLite.to({x: 0}, 1, {x: 1, delay: 0.01, onUpdate: note, onUpdateParams: ["a"]});
      GlideLite.to({x: 0}, 1, {x: 1, onUpdate: note, onUpdateParams: ["b"]});
      GlideLite.to({x: 0}, 1, {x: 1, delay: 0.01, onUpdate: note, onUpdateParams: ["c"]});
      var names:Array = [];
      for (var child:Animation = root._first; child != null; child = child._next) {
        if (child is GlideLite) names.push(child.vars.onUpdateParams ? child.vars.onUpdateParams[0] : "-");
      }
      trace("root order", names.join(" "));

      Animation.ticker.addEventListener("tick", onTick);
    }

    private function note(name:String):void {
      order.push(name);
      // a disables itself in its own render on the third frame: b and c still render.
      if (name == "a" && Animation._rootFrame == 3) first.kill();
    }

    private function onTick(event:Event):void {
      var root:SimpleTimeline = Animation._rootTimeline;
      trace("frame", Animation._rootFrame, "seconds", root._time.toFixed(3), "x", seconds.x.toFixed(2),
            "frames x", frames.x, "late x", late.x.toFixed(2), "order", order.join(" "));
      order.length = 0;
      if (Animation._rootFrame == 2) {
        var made:GlideLite = GlideLite.to(late, 0.1, {x: 1, ease: Linear.ease, delay: 0.02});
        trace("made between frames: starts at the last frame's time plus its delay",
              made._startTime == root._time + 0.02);
      }
    }
  }
}
