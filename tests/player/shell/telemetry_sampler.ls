// A root movie whose detailed metrics start the stack sampler (the settings enable it). Once the
// client is connected it spins for a while in a named function, then at the bottom of a 200-frame
// recursion, so that the samples show both stacks; the client checks what the samples carry. The
// spins count turns, not time: the test host's clock stands still within a frame, while the
// sampler's ticks come every real millisecond.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.profiler.Telemetry;

  public class telemetry_sampler extends MovieClip {
    private var done:Boolean = false;
    private var steps:int = 0;

    public function telemetry_sampler() {
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    // A call at each turn: its call-stack record is where the due samples are taken.
    private function step():void {
      steps++;
    }

    private function spinInNamedFunction(turns:int):void {
      for (var i:int = 0; i < turns; i++) step();
    }

    private function descend(depth:int):void {
      if (depth > 1) {
        descend(depth - 1);
      } else {
        spinInNamedFunction(600000);
      }
    }

    private function onFrame(event:Event):void {
      if (done || !Telemetry.connected) return;
      done = true;
      spinInNamedFunction(2000000);
      descend(200);
      trace("spun", steps > 0);
    }
  }
}
