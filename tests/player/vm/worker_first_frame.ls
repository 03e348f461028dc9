// On the headless host's virtual clock a worker's first frame is part of the frame that started it: a
// worker started from a frame handler has run its document class by the next frame, and its message is
// there without a wait. A worker whose document class waits for its master (a blocking receive) holds
// no frame: the master's frames go on, and the message it sends at its third frame frees it (its answer
// is then waited for: a freed worker runs beside the master's frames). The
// workers trace nothing; they answer over channels (the same code, taking a worker's part when it is not
// the primordial worker; the "role" property says which).
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.system.MessageChannel;
  import lumio.system.Worker;
  import lumio.system.WorkerDomain;

  public class worker_first_frame extends MovieClip {
    private var frames:int = 0;
    private var eager:Worker;
    private var fromEager:MessageChannel;
    private var waiting:Worker;
    private var toWaiting:MessageChannel;
    private var fromWaiting:MessageChannel;

    public function worker_first_frame() {
      if (!Worker.current.isPrimordial) {
        runWorker();
        return;
      }
      // Started before the first frame: it waits for a message the master sends at its third frame.
      waiting = WorkerDomain.current.createWorker(new FirstFrameWorkerBytes());
      toWaiting = Worker.current.createMessageChannel(waiting);
      fromWaiting = waiting.createMessageChannel(Worker.current);
      waiting.setSharedProperty("role", "waiting");
      waiting.setSharedProperty("inbox", toWaiting);
      waiting.setSharedProperty("outbox", fromWaiting);
      waiting.start();
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private function onFrame(event:Event):void {
      frames++;
      if (frames == 1) {
        eager = WorkerDomain.current.createWorker(new FirstFrameWorkerBytes());
        fromEager = eager.createMessageChannel(Worker.current);
        eager.setSharedProperty("role", "eager");
        eager.setSharedProperty("outbox", fromEager);
        eager.start();
      } else if (frames == 2) {
        trace("frame 2: eager worker answered", fromEager.messageAvailable, fromEager.receive());
        trace("frame 2: waiting worker answered", fromWaiting.messageAvailable);
        eager.terminate();
      } else if (frames == 3) {
        toWaiting.send("go");
      } else if (frames == 4) {
        trace("frame 4: waiting worker answered", fromWaiting.receive(true));
        waiting.terminate();
        removeEventListener(Event.ENTER_FRAME, onFrame);
      }
    }

    private function runWorker():void {
      var outbox:MessageChannel = Worker.current.getSharedProperty("outbox");
      if (Worker.current.getSharedProperty("role") == "eager") {
        outbox.send("ready " + Worker.current.state);
        return;
      }
      var inbox:MessageChannel = Worker.current.getSharedProperty("inbox");
      outbox.send("freed by " + inbox.receive(true));
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class FirstFrameWorkerBytes extends ByteArray {}
}
