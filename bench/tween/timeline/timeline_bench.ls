// The tweening library's timelines: 1,000 timelines of 10 tweens each, counted in frames and played
// through the root frames timeline until every one has ended; then 10,000 running tweens gathered
// into one timeline by exportRoot, which is paused and resumed. Each kernel prints its name,
// milliseconds and a checksum (the objects' final values, or the animations the exported timeline
// holds); the same sources run on Node through bench/ls_to_js.
import lumio.utils.getTimer;

import com.glidekit.GlideLite;
import com.glidekit.GlideTimeline;
import com.glidekit.core.Animation;
import com.glidekit.easing.Linear;

class TimelineBench {
  // The minimal standard generator: its products stay exact in a double.
  private var seed:Number = 1;

  public function random(bound:int):int {
    seed = (seed * 16807) % 2147483647;
    return int(seed % bound);
  }

  public function playTimelines(count:int):void {
    var targets:Vector.<Object> = new Vector.<Object>();
    var start:int = getTimer();
    for (var i:int = 0; i < count; i++) {
      var target:Object = {x: random(1000), y: random(1000)};
      targets.push(target);
      var timeline:GlideTimeline = new GlideTimeline({useFrames: true});
      for (var step:int = 0; step < 10; step++) {
        timeline.to(target, 5 + random(20), {x: random(1000), y: random(1000), ease: Linear.easeNone});
      }
    }
    // Ten steps of at most 24 frames each: every timeline has ended after 240 frames.
    for (var frame:int = 0; frame < 241; frame++) Animation._updateRoot();
    var end:int = getTimer();
    var sum:Number = 0;
    for each (var done:Object in targets) sum += done.x + done.y;
    trace("timelines" + count, end - start, Math.round(sum));
  }

  public function exportAndPause(count:int):void {
    for (var i:int = 0; i < count; i++) {
      GlideLite.to({x: 0, y: 0}, 100 + random(100), {x: random(1000), y: random(1000), useFrames: true});
    }
    Animation._updateRoot();
    var start:int = getTimer();
    var exported:GlideTimeline = GlideTimeline.exportRoot({useFrames: true}, false);
    exported.pause();
    Animation._updateRoot();
    exported.resume();
    Animation._updateRoot();
    var end:int = getTimer();
    trace("export" + count, end - start, exported.getChildren(false).length);
  }
}

var bench:TimelineBench = new TimelineBench();
bench.playTimelines(1000);
bench.exportAndPause(10000);
