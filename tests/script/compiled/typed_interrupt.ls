// A worker spinning in loops over native ints and Numbers (no call, no allocation) is still stopped
// by terminate(): every loop back edge polls for the pending interrupt. The parent waits for the
// worker to say it is looping, terminates it and sees it end.
import lumio.concurrent.Condition;
import lumio.concurrent.Mutex;
import lumio.system.MessageChannel;
import lumio.system.Worker;
import lumio.system.WorkerDomain;
import lumio.system.WorkerState;

function spinInts():int {
  var n:int = 0;
  while (n >= 0) n = (n + 1) & 0xFFFF;
  return n;
}

function spinNumbers(limit:Number):Number {
  var x:Number = 0;
  for (var i:uint = 0; x < limit; i++) x = (x + i) % 1000;
  return x;
}

function awaitState(worker:Worker, state:String):void {
  var mutex:Mutex = new Mutex();
  var pause:Condition = new Condition(mutex);
  mutex.lock();
  while (worker.state != state) pause.wait(5);
  mutex.unlock();
}

if (Worker.current.isPrimordial) {
  for each (var kind:String in ["ints", "numbers"]) {
    var worker:Worker = WorkerDomain.current.createWorker(currentWorkerCode());
    var replies:MessageChannel = worker.createMessageChannel(Worker.current);
    worker.setSharedProperty("replies", replies);
    worker.setSharedProperty("kind", kind);
    worker.start();
    trace("worker says", replies.receive(true));
    trace("terminate", worker.terminate());
    awaitState(worker, WorkerState.TERMINATED);
    trace("ended", kind, worker.state);
  }
} else {
  var toParent:MessageChannel = Worker.current.getSharedProperty("replies");
  var what:String = Worker.current.getSharedProperty("kind");
  toParent.send("looping over " + what);
  if (what == "ints") trace("never", spinInts());
  else trace("never", spinNumbers(Infinity));
}
