// A worker runs this same program: it reads the values its parent shared with it, answers through a
// channel and then waits to be terminated. The parent sees its states, the values it got back (copies),
// and the errors of misuse.
import lumio.concurrent.Condition;
import lumio.concurrent.Mutex;
import lumio.system.MessageChannel;
import lumio.system.Worker;
import lumio.system.WorkerDomain;
import lumio.system.WorkerState;

function attempt(what:String, action:Function):void {
  try {
    trace(what, action());
  } catch (e:Error) {
    trace(what, e.errorID, e.message);
  }
}

// Sleeps in steps until the worker has reached the state.
function awaitState(worker:Worker, state:String):void {
  var mutex:Mutex = new Mutex();
  var pause:Condition = new Condition(mutex);
  mutex.lock();
  while (worker.state != state) pause.wait(5);
  mutex.unlock();
}

if (Worker.current.isPrimordial) {
  trace("supported", Worker.isSupported, WorkerDomain.isSupported);
  trace("main", Worker.current.state, Worker.current === Worker.current);
  var worker:Worker = WorkerDomain.current.createWorker(currentWorkerCode());
  trace("created", worker.state, worker.isPrimordial, WorkerDomain.current.listWorkers().length);

  var record:Object = {name: "record", list: [1, 2.5, true, null, "text"]};
  worker.setSharedProperty("record", record);
  worker.setSharedProperty("count", 7);
  worker.setSharedProperty("ratio", 0.25);
  worker.setSharedProperty("whole", 3.0);
  worker.setSharedProperty("flag", false);
  worker.setSharedProperty("parent", Worker.current);
  worker.setSharedProperty("gone", 1);
  worker.setSharedProperty("gone", undefined);
  trace("own copy", worker.getSharedProperty("record") !== worker.getSharedProperty("record"),
        worker.getSharedProperty("record").list.join(","), worker.getSharedProperty("missing"));
  trace("same worker object", worker.getSharedProperty("parent") === Worker.current);
  var replies:MessageChannel = worker.createMessageChannel(Worker.current);
  worker.setSharedProperty("replies", replies);

  worker.start();
  attempt("start again", function():* { worker.start(); return "started"; });
  // The worker's answers, in the order it sent them.
  for (var i:int = 0; i < 4; ++i) trace("reply", replies.receive(true));
  trace("running", worker.state, WorkerDomain.current.listWorkers().length);
  // Changing the received copy changes nothing in the worker.
  var echoed:Object = replies.receive(true);
  echoed.name = "changed";
  trace("echo", echoed.name, echoed.list.length);

  attempt("terminate main", function():* { return Worker.current.terminate(); });
  attempt("terminate", function():* { return worker.terminate(); });
  awaitState(worker, WorkerState.TERMINATED);
  trace("ended", worker.state, WorkerDomain.current.listWorkers().length);
  attempt("terminate ended", function():* { return worker.terminate(); });
  attempt("start ended", function():* { worker.start(); return "started"; });
  attempt("createWorker null", function():* { return WorkerDomain.current.createWorker(null); });
  attempt("channel to null", function():* { return Worker.current.createMessageChannel(null); });
} else {
  var toParent:MessageChannel = Worker.current.getSharedProperty("replies");
  var received:Object = Worker.current.getSharedProperty("record");
  toParent.send(received.name + " " + received.list.join(","));
  toParent.send([Worker.current.getSharedProperty("count"), Worker.current.getSharedProperty("ratio"),
                 Worker.current.getSharedProperty("whole"), Worker.current.getSharedProperty("flag"),
                 Worker.current.getSharedProperty("gone")].join(" "));
  toParent.send("state " + Worker.current.state + " " + Worker.current.isPrimordial);
  var parent:Worker = Worker.current.getSharedProperty("parent");
  toParent.send("parent " + parent.isPrimordial + " " + parent.state);
  toParent.send(received);
}
