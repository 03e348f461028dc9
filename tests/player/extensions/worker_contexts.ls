// Extension contexts belong to the main player: in a background worker both static operations throw
// IllegalOperationError 3731, getExtensionDirectory before it looks at its argument. The worker answers
// over a channel.
package {
  import lumio.display.MovieClip;
  import lumio.external.ExtensionContext;
  import lumio.system.MessageChannel;
  import lumio.system.Worker;
  import lumio.system.WorkerDomain;

  public class worker_contexts extends MovieClip {
    public function worker_contexts() {
      if (Worker.current.isPrimordial) runMain(); else runWorker();
    }

    private function runMain():void {
      var worker:Worker = WorkerDomain.current.createWorker(new WorkerContextBytes());
      var answers:MessageChannel = worker.createMessageChannel(Worker.current);
      worker.setSharedProperty("answers", answers);
      worker.start();
      for (var i:int = 0; i < 4; ++i) trace(answers.receive(true));
      trace("main context:", ExtensionContext.createExtensionContext("com.lumio.test.ext", "main") != null);
    }

    private function runWorker():void {
      var answers:MessageChannel = Worker.current.getSharedProperty("answers");
      answers.send(attempt("worker context", function():* { return ExtensionContext.createExtensionContext("com.lumio.test.ext", "main"); }));
      answers.send(attempt("worker unknown context", function():* { return ExtensionContext.createExtensionContext("none", "main"); }));
      answers.send(attempt("worker directory", function():* { return ExtensionContext.getExtensionDirectory("com.lumio.test.ext"); }));
      answers.send(attempt("worker null directory", function():* { return ExtensionContext.getExtensionDirectory(null); }));
    }

    private static function attempt(what:String, action:Function):String {
      try {
        return what + " " + action();
      } catch (error:Error) {
        return what + " " + Object(error).constructor + " " + error.errorID + " " + error.message;
      }
      return null;
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class WorkerContextBytes extends ByteArray {}
}
