// A worker spinning in loops over native ints and Numbers (no call, no allocation), over a field's
// Vector whose length the loop's test reads (its poll runs at the test), or counting up to a long
// field Vector's length (compiled, a copy of the loop that polls where its counter reaches the poll's
// point), is still stopped by terminate(): every loop polls for the pending interrupt. The parent waits for the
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

class Spinner {
  public var items:Vector.<Spinner> = new Vector.<Spinner>();
  public var turns:int = 0;
  public function turn():void { turns = (turns + 1) & 0xFFFF; }
  public function turnAll():int {
    for (var i:int = 0; i < items.length; i++) items[i].turn();
    return turns;
  }
}

function spinFields():int {
  var spinner:Spinner = new Spinner();
  spinner.items.push(spinner);
  for (var i:int = 0; i < spinner.items.length; i = 0) spinner.items[i].turn();
  return spinner.turns;
}

function spinCounted():int {
  var spinner:Spinner = new Spinner();
  for (var k:int = 0; k < 100000; k++) spinner.items.push(spinner);
  var turns:int = 0;
  while (turns >= 0) turns = spinner.turnAll();
  return turns;
}

function awaitState(worker:Worker, state:String):void {
  var mutex:Mutex = new Mutex();
  var pause:Condition = new Condition(mutex);
  mutex.lock();
  while (worker.state != state) pause.wait(5);
  mutex.unlock();
}

if (Worker.current.isPrimordial) {
  for each (var kind:String in ["ints", "numbers", "fields", "counted"]) {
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
  else if (what == "numbers") trace("never", spinNumbers(Infinity));
  else if (what == "fields") trace("never", spinFields());
  else trace("never", spinCounted());
}
