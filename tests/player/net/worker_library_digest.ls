// A background worker's loads by digest go to its master's library cache: the main worker fetches
// text.txt by its digest from a loopback server (port in worker_library_digest.port beside the movie),
// which stores it; the worker (the same code, taking the worker's part when it is not the primordial
// worker) then loads that digest from a URL the server does not have and reads the cached copy. The
// worker traces nothing; it answers over a channel, and the main worker waits for each answer with a
// blocking receive.
package {
  import lumio.display.MovieClip;
  import lumio.events.Event;
  import lumio.events.IOErrorEvent;
  import lumio.net.URLLoader;
  import lumio.net.URLRequest;
  import lumio.net.URLStream;
  import lumio.system.MessageChannel;
  import lumio.system.Worker;
  import lumio.system.WorkerDomain;

  public class worker_library_digest extends MovieClip {
    // The SHA-256 of text.txt, as sha256sum gives it.
    private static const kTextDigest:String = "a2f881a0a7c55716e590510c9f578f4be5641d09ecd6b01308a0243bda2af78c";

    private var held:Array = [];
    private var worker:Worker;
    private var toWorker:MessageChannel;
    private var fromWorker:MessageChannel;
    private var inbox:MessageChannel;
    private var outbox:MessageChannel;

    public function worker_library_digest() {
      if (Worker.current.isPrimordial) runMain(); else runWorker();
    }

    private function runMain():void {
      worker = WorkerDomain.current.createWorker(new WorkerBytes());
      toWorker = Worker.current.createMessageChannel(worker);
      fromWorker = worker.createMessageChannel(Worker.current);
      worker.setSharedProperty("inbox", toWorker);
      worker.setSharedProperty("outbox", fromWorker);
      worker.start();
      // The worker says when it holds its channels.
      fromWorker.receive(true);
      var portLoader:URLLoader = new URLLoader();
      held.push(portLoader);
      portLoader.addEventListener(Event.COMPLETE, function(event:Event):void {
        var server:String = "http://127.0.0.1:" + portLoader.data;
        load(server + "/text.txt", function(text:String):void {
          trace("main", text);
          toWorker.send(server + "/gone/library.lmz");
          trace("worker", fromWorker.receive(true));
          worker.terminate();
          trace("done");
        });
      });
      portLoader.load(new URLRequest("worker_library_digest.port"));
    }

    private function runWorker():void {
      inbox = Worker.current.getSharedProperty("inbox");
      outbox = Worker.current.getSharedProperty("outbox");
      outbox.send("ready");
      inbox.addEventListener("channelMessage", function(event:Event):void {
        load(String(inbox.receive()), function(text:String):void { outbox.send(text); });
      });
    }

    // Loads url by the digest of text.txt; answer gets what the load gave.
    private function load(url:String, answer:Function):void {
      var stream:URLStream = new URLStream();
      held.push(stream);
      var request:URLRequest = new URLRequest(url);
      request.digest = kTextDigest;
      stream.addEventListener(IOErrorEvent.IO_ERROR, function(event:IOErrorEvent):void {
        answer("ioError " + event.errorID);
      });
      stream.addEventListener(Event.COMPLETE, function(event:Event):void {
        answer("complete " + stream.bytesAvailable + " " + JSON.stringify(stream.readUTFBytes(stream.bytesAvailable)));
      });
      stream.load(request);
    }
  }
}

package {
  import lumio.utils.ByteArray;

  public class WorkerBytes extends ByteArray {}
}
