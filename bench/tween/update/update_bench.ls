// The tweening library's frame work: N tweens (1,000, then 10,000) of x, y and alpha on plain objects,
// counted in frames with three eases and lengths of 200 to 599 frames, made and then advanced through
// the root frames timeline for 600 frames, by which every one has ended. Each kernel prints its name,
// milliseconds and a checksum (the objects' final values); the same sources run on Node through
// bench/ls_to_js.
import lumio.utils.getTimer;

import com.glidekit.GlideLite;
import com.glidekit.core.Animation;
import com.glidekit.easing.Ease;
import com.glidekit.easing.Linear;
import com.glidekit.easing.Power1;
import com.glidekit.easing.Power2;

class UpdateBench {
  public static const FRAMES:int = 600;

  // The minimal standard generator: its products stay exact in a double.
  private var seed:Number = 1;

  public function random(bound:int):int {
    seed = (seed * 16807) % 2147483647;
    return int(seed % bound);
  }

  public function run(count:int):void {
    var eases:Array = [Linear.easeNone, Power1.easeOut, Power2.easeInOut];
    var targets:Vector.<Object> = new Vector.<Object>();
    var start:int = getTimer();
    for (var i:int = 0; i < count; i++) {
      var target:Object = {x: random(1000), y: random(1000), alpha: 1};
      targets.push(target);
      GlideLite.to(target, 200 + random(400), {x: random(1000), y: random(1000), alpha: random(100) / 100,
                                               ease: eases[i % 3] as Ease, useFrames: true});
    }
    var made:int = getTimer();
    for (var frame:int = 0; frame < FRAMES; frame++) Animation._updateRoot();
    var end:int = getTimer();
    var sum:Number = 0;
    for each (var done:Object in targets) sum += done.x + done.y + done.alpha;
    trace("create" + count, made - start, count);
    trace("update" + count, end - made, Math.round(sum * 1000));
  }
}

var bench:UpdateBench = new UpdateBench();
bench.run(1000);
bench.run(10000);
