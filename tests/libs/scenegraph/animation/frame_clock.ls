// A juggler advanced on every native frame by the time the player's clock moved since the last
// one: a linear tween moves a sprite 240 points a second for one second, a delayed call fires once
// half a second in, and a call repeats three times every quarter second. Each frame prints the
// clock's milliseconds since the start (frame k at k/24 s, in whole milliseconds) and what the juggler
// did. The steps are whole milliseconds over 1000, and their sum after twelve frames lies just below
// 0.5, so the delayed call fires a frame after 500 ms while the repeating call, whose interval
// starts afresh at each call, does not. A call repeating every half second forever runs as often as
// the long step of a player sent to the background for 150 frames covers, in that one step.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.utils.getTimer;

  import skylark.animation.Juggler;
  import skylark.display.Sprite;

  public class frame_clock extends lumio.display.Sprite {
    private var juggler:Juggler = new Juggler();
    private var node:skylark.display.Sprite = new skylark.display.Sprite();
    private var start:int;
    private var last:int;
    private var fired:Array = [];
    private var frames:int;
    private var ticks:int;

    public function frame_clock() {
      start = last = getTimer();
      juggler.tween(node, 1, {x: 240, onComplete: function():void { fired.push("tween done"); }});
      juggler.delayCall(function(label:String):void { fired.push(label); }, 0.5, "delayed");
      var repeats:int = 0;
      juggler.repeatCall(function():void { fired.push("repeat " + ++repeats); }, 0.25, 3);
      juggler.repeatCall(function():void { ++ticks; }, 0.5);
      trace("fps", stage.frameRate);
      addEventListener(Event.ENTER_FRAME, onEnterFrame);
    }

    // The first 26 frames each, then only a step longer than a frame.
    private function onEnterFrame(event:Event):void {
      var now:int = getTimer();
      var step:int = now - last;
      var ticksBefore:int = ticks;
      juggler.advanceTime(step / 1000);
      last = now;
      if (++frames <= 26) {
        trace(now - start, "ms: x", node.x.toFixed(6), "elapsed", juggler.elapsedTime, fired.join(", "));
      } else if (step > 42) {
        trace("a step of", step, "ms: the half-second call ran", ticks - ticksBefore, "times in it,",
              ticks, "in all over", now - start, "ms");
      }
      fired.length = 0;
    }
  }
}
