// The document class of a background worker's movie: it greets through its own worker's shared
// properties, and answers the message the creating worker left for it. Its movie then plays on the
// worker's run loop: at its third frame it reports whether its timer has ticked meanwhile.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.TimerEvent;
  import lumio.system.Worker;
  import lumio.utils.Timer;

  public class WorkerMain extends Sprite {
    private var frames:int = 0;
    private var ticks:int = 0;
    private var timer:Timer = new Timer(5);

    public function WorkerMain() {
      var self:Worker = Worker.current;
      self.setSharedProperty("greeting", "worker primordial " + self.isPrimordial + ", supported " + Worker.isSupported);
      var question:* = self.getSharedProperty("question");
      self.setSharedProperty("answer", question == undefined ? "no question" : "answer to " + question);
      timer.addEventListener(TimerEvent.TIMER, function(event:TimerEvent):void { ++ticks; });
      timer.start();
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      if (++frames != 3) return;
      Worker.current.setSharedProperty("played", "frame 3, timer ticked " + (ticks > 0));
      removeEventListener(Event.ENTER_FRAME, onFrame);
      timer.stop();
    }
  }
}
