// A background worker made from embedded movie bytes (the same code, which takes the worker's part when
// it is not the primordial worker) and the events that cross between the two: "workerState" for the
// worker's start and end, "channelMessage" and "channelState" for its channels. The worker traces
// nothing (its output would interleave); it answers over a channel, and the main worker waits for each
// answer, so that every event is posted before the first frame delivers them, in a fixed order.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.EventDispatcher;
  import lumio.system.MessageChannel;
  import lumio.system.Worker;
  import lumio.system.WorkerDomain;

  public class worker_events extends MovieClip {
    private var worker:Worker;
    private var toWorker:MessageChannel;
    private var fromWorker:MessageChannel;
    private var loopback:MessageChannel;
    private var inbox:MessageChannel;
    private var outbox:MessageChannel;

    public function worker_events() {
      if (Worker.current.isPrimordial) runMain(); else runWorker();
    }

    private function runMain():void {
      // Messages announced while nobody listens become events when the first listener comes: these two
      // are announced first, and the first "workerState" listener call adds the loopback's listener.
      loopback = Worker.current.createMessageChannel(Worker.current);
      loopback.send(1);
      loopback.send(2);
      worker = WorkerDomain.current.createWorker(new WorkerBytes());
      toWorker = Worker.current.createMessageChannel(worker);
      fromWorker = worker.createMessageChannel(Worker.current);
      trace("dispatchers", worker is EventDispatcher, toWorker is EventDispatcher, String(toWorker));
      worker.setSharedProperty("inbox", toWorker);
      worker.setSharedProperty("outbox", fromWorker);
      worker.addEventListener("workerState", function(event:Event):void {
        trace("event", event.type);
        if (!loopback.hasEventListener("channelMessage")) listenOnLoopback();
      });
      fromWorker.addEventListener("channelMessage", function(event:Event):void {
        trace("event", event.type, fromWorker.messageAvailable);
      });
      fromWorker.addEventListener("channelState", function(event:Event):void {
        trace("event", event.type, fromWorker.state);
      });
      trace("before start", worker.state);
      worker.start();
      expectError("start again", function():void { worker.start(); });
      trace("got", fromWorker.receive(true));
      toWorker.send("ping");
      trace("got", fromWorker.receive(true));
      toWorker.close();
      trace("got", fromWorker.receive(true));
      trace("closed by main", toWorker.state);
      trace("terminate", worker.terminate());
      // The state reads "terminated" only once the worker has told its listeners.
      while (worker.state != "terminated") {}
      trace("after terminate", worker.state);
      checkDirectionsAndCapture();
      trace("constructed");
    }

    private function listenOnLoopback():void {
      trace("adding loopback listener");
      loopback.addEventListener("channelMessage", function(event:Event):void {
        trace("loopback", event.type, loopback.receive());
      });
      trace("loopback listener added");
    }

    private function checkDirectionsAndCapture():void {
      expectError("send on the receiving end", function():void { fromWorker.send(1); });
      expectError("receive on the sending end", function():void { toWorker.receive(); });
      expectError("terminate the primordial worker", function():void { Worker.current.terminate(); });
      expectError("send on a closed channel", function():void { toWorker.send(1); });
      var listener:Function = function(event:Event):void {};
      toWorker.addEventListener("channelState", listener, true);
      toWorker.removeEventListener("channelState", listener, true);
      trace("capture listener stays", toWorker.hasEventListener("channelState"));
    }

    private static function expectError(what:String, action:Function):void {
      try {
        action();
        trace(what, "raised nothing");
      } catch (error:Error) {
        trace(what, error.errorID, error.message);
      }
    }

    private function runWorker():void {
      inbox = Worker.current.getSharedProperty("inbox");
      outbox = Worker.current.getSharedProperty("outbox");
      inbox.addEventListener("channelMessage", function(event:Event):void {
        var value:* = inbox.receive();
        if (value !== undefined) outbox.send("pong to " + value);
      });
      inbox.addEventListener("channelState", function(event:Event):void {
        outbox.send("inbox " + inbox.state);
        outbox.close();
      });
      outbox.send("ready " + Worker.current.isPrimordial + " " + Worker.current.state);
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class WorkerBytes extends ByteArray {}
}
