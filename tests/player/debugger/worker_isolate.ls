// A movie that starts a background worker while a debugging tool is connected: the worker's player
// joins the session as an isolate of its own, which the tool talks to, and leaves it when the main
// worker ends it (debugging_tool.py prints what it saw).
package {
  import lumio.display.MovieClip;
  import lumio.system.MessageChannel;
  import lumio.system.Worker;
  import lumio.system.WorkerDomain;

  public class worker_isolate extends MovieClip {
    public function worker_isolate() {
      if (Worker.current.isPrimordial) runMain(); else runWorker();
    }

    private function runMain():void {
      var worker:Worker = WorkerDomain.current.createWorker(new WorkerIsolateBytes());
      var answers:MessageChannel = worker.createMessageChannel(Worker.current);
      worker.setSharedProperty("answers", answers);
      worker.start();
      trace("main heard:", answers.receive(true));
      worker.terminate();
      while (worker.state != "terminated") {}
      trace("worker", worker.state);
    }

    private function runWorker():void {
      var answers:MessageChannel = Worker.current.getSharedProperty("answers");
      answers.send("hello from the worker");
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class WorkerIsolateBytes extends ByteArray {}
}
