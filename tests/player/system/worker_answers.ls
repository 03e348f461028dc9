// What a background worker's player answers where only the master player acts: no touch or gesture
// support, no IME object, no game controllers, the clipboard and accessibility requests ignored, and System.exit ending the
// worker alone. The worker answers over a channel; the main worker waits for each answer.
package {
  import lumio.accessibility.Accessibility;
  import lumio.display.MovieClip;
  import lumio.system.MessageChannel;
  import lumio.system.System;
  import lumio.system.Worker;
  import lumio.system.WorkerDomain;
  import lumio.ui.GameInput;
  import lumio.ui.Multitouch;

  public class worker_answers extends MovieClip {
    public function worker_answers() {
      if (Worker.current.isPrimordial) runMain(); else runWorker();
    }

    private function runMain():void {
      trace("main", Multitouch.supportsTouchEvents, Multitouch.supportsGestureEvents, System.ime != null,
            GameInput.isSupported);
      var worker:Worker = WorkerDomain.current.createWorker(new WorkerBytes());
      var answers:MessageChannel = worker.createMessageChannel(Worker.current);
      worker.setSharedProperty("answers", answers);
      worker.start();
      for (var i:int = 0; i < 2; i++) trace("worker", answers.receive(true));
      while (worker.state != "terminated") {}
      trace("after exit", worker.state);
    }

    private function runWorker():void {
      var answers:MessageChannel = Worker.current.getSharedProperty("answers");
      answers.send([Multitouch.supportsTouchEvents, Multitouch.supportsGestureEvents, System.ime,
                    GameInput.isSupported, GameInput.numDevices, GameInput.getDeviceAt(0)].join(" "));
      var outcome:String = "ignored";
      try {
        System.setClipboard(null);
        Accessibility.updateProperties();
      } catch (error:Error) {
        outcome = "error " + error.errorID;
      }
      answers.send(outcome);
      System.exit(0);
      answers.send("not reached");
    }
  }

  import lumio.utils.ByteArray;

  // The worker's movie, embedded.
  public class WorkerBytes extends ByteArray {}
}
