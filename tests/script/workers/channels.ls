// Message channels between two workers: order across the queue's growth, queue limits, closing with
// messages still queued, the direction errors, and a Mutex and a shareable ByteArray shared through a
// channel.
import lumio.concurrent.Condition;
import lumio.concurrent.Mutex;
import lumio.system.MessageChannel;
import lumio.system.Worker;
import lumio.system.WorkerDomain;
import lumio.utils.ByteArray;

function attempt(what:String, action:Function):void {
  try {
    trace(what, action());
  } catch (e:Error) {
    trace(what, e.errorID, e.message);
  }
}

if (Worker.current.isPrimordial) {
  var worker:Worker = WorkerDomain.current.createWorker(currentWorkerCode());
  var toWorker:MessageChannel = Worker.current.createMessageChannel(worker);
  var fromWorker:MessageChannel = worker.createMessageChannel(Worker.current);
  worker.setSharedProperty("toWorker", toWorker);
  worker.setSharedProperty("fromWorker", fromWorker);
  trace("states", toWorker.state, fromWorker.state, toWorker.messageAvailable);
  attempt("receive on the sending end", function():* { return toWorker.receive(); });
  attempt("send on the receiving end", function():* { fromWorker.send(1); return "sent"; });
  trace("nothing queued", fromWorker.receive());

  // 17 messages before the worker runs: they come back in order.
  for (var i:int = 0; i < 17; ++i) toWorker.send(i);
  worker.start();
  trace("echoed", fromWorker.receive(true));

  // A limit of 0 returns once the worker has taken the message.
  toWorker.send("wait for me", 0);
  trace("taken", toWorker.messageAvailable, fromWorker.receive(true));

  // The same Mutex twice arrives as one object; the worker holds it until told to let go.
  var lock:Mutex = new Mutex();
  toWorker.send(lock);
  toWorker.send(lock);
  trace("worker", fromWorker.receive(true));
  trace("tryLock while the worker holds it", lock.tryLock());
  toWorker.send("unlock");
  lock.lock();
  trace("locked after the worker let go", fromWorker.receive(true));
  lock.unlock();

  // A shareable ByteArray shows the worker's writes; a plain one is copied.
  var shared:ByteArray = new ByteArray();
  shared.shareable = true;
  shared.writeUTFBytes("abc");
  var copied:ByteArray = new ByteArray();
  copied.writeUTFBytes("abc");
  toWorker.send(shared);
  toWorker.send(copied);
  trace("worker", fromWorker.receive(true));
  trace("bytes", shared[0], copied[0], shared.length, copied.length);

  // Closed with two messages queued: closing until the second one is received. The worker waits at a
  // gate the main program holds until the channel is closed.
  var gate:Mutex = new Mutex();
  gate.lock();
  toWorker.send(gate);
  trace("worker", fromWorker.receive(true));
  toWorker.send("one");
  toWorker.send("two");
  toWorker.close();
  trace("after close", toWorker.state);
  attempt("send on a closing channel", function():* { toWorker.send(3); return "sent"; });
  toWorker = null;
  gate.unlock();
  trace("worker", fromWorker.receive(true));
  trace("worker", fromWorker.receive(true));
  fromWorker.close();
  attempt("receive on a closed channel", function():* { return fromWorker.receive(); });
  trace("terminated", worker.terminate());
} else {
  var input:MessageChannel = Worker.current.getSharedProperty("toWorker");
  var output:MessageChannel = Worker.current.getSharedProperty("fromWorker");
  var all:Array = [];
  for (var n:int = 0; n < 17; ++n) all.push(input.receive(true));
  output.send(all.join(","));
  output.send("got " + input.receive(true));

  var first:Mutex = input.receive(true);
  var second:Mutex = input.receive(true);
  first.lock();
  output.send("same mutex " + (first === second) + ", locked");
  input.receive(true);
  first.unlock();
  output.send("unlocked");

  var bytes:ByteArray = input.receive(true);
  var copy:ByteArray = input.receive(true);
  bytes[0] = 120;
  copy[0] = 121;
  output.send("wrote " + bytes.shareable + " " + copy.shareable);

  var gate:Mutex = input.receive(true);
  output.send("at the gate");
  gate.lock();
  output.send(input.receive(true) + " " + input.state);
  output.send(input.receive(true) + " " + input.state);
  gate.unlock();
}
