// Mutex and Condition shared between two workers: a notification handed across, the same objects on
// receipt, a wait that times out, a worker terminated while it is blocked in lock (the lock stays
// usable), and a worker that terminates itself.
import lumio.concurrent.Condition;
import lumio.concurrent.Mutex;
import lumio.system.MessageChannel;
import lumio.system.Worker;
import lumio.system.WorkerDomain;
import lumio.system.WorkerState;

// Sleeps in steps until the worker has reached the state.
function awaitState(worker:Worker, state:String):void {
  var mutex:Mutex = new Mutex();
  var pause:Condition = new Condition(mutex);
  mutex.lock();
  while (worker.state != state) pause.wait(5);
  mutex.unlock();
}

function startWorker(role:String, mutex:Mutex, condition:Condition):Worker {
  var worker:Worker = WorkerDomain.current.createWorker(currentWorkerCode());
  worker.setSharedProperty("role", role);
  worker.setSharedProperty("mutex", mutex);
  worker.setSharedProperty("mutexAgain", mutex);
  worker.setSharedProperty("condition", condition);
  worker.setSharedProperty("replies", worker.createMessageChannel(Worker.current));
  worker.start();
  return worker;
}

if (Worker.current.isPrimordial) {
  var mutex:Mutex = new Mutex();
  var condition:Condition = new Condition(mutex);

  // The worker notifies while the main program waits with the mutex released. The wait is long: under
  // collector stress on a loaded machine the worker can take many seconds to start.
  mutex.lock();
  var notifier:Worker = startWorker("notifier", mutex, condition);
  trace("timed out", condition.wait(120000));
  trace("value", notifier.getSharedProperty("value"));
  mutex.unlock();
  var replies:MessageChannel = notifier.getSharedProperty("replies");
  trace("notifier", replies.receive(true));

  // Nobody notifies: the wait runs out.
  mutex.lock();
  trace("timed out", condition.wait(5));
  mutex.unlock();

  // Terminated while blocked in lock.
  mutex.lock();
  var blocked:Worker = startWorker("blocked", mutex, condition);
  var blockedReplies:MessageChannel = blocked.getSharedProperty("replies");
  trace("blocked", blockedReplies.receive(true));
  trace("terminated", blocked.terminate());
  awaitState(blocked, WorkerState.TERMINATED);
  mutex.unlock();
  trace("lock again", mutex.tryLock());
  mutex.unlock();

  // A worker that terminates itself ends its script at once.
  var quitter:Worker = startWorker("quitter", mutex, condition);
  var quitterReplies:MessageChannel = quitter.getSharedProperty("replies");
  trace("quitter", quitterReplies.receive(true));
  awaitState(quitter, WorkerState.TERMINATED);
  trace("nothing after", quitterReplies.messageAvailable);
} else {
  var role:String = Worker.current.getSharedProperty("role");
  var shared:Mutex = Worker.current.getSharedProperty("mutex");
  var toMain:MessageChannel = Worker.current.getSharedProperty("replies");
  var received:Condition = Worker.current.getSharedProperty("condition");
  if (role == "notifier") {
    shared.lock();
    Worker.current.setSharedProperty("value", 42);
    received.notify();
    shared.unlock();
    toMain.send("same mutex " + (Worker.current.getSharedProperty("mutexAgain") === shared) +
                ", condition's mutex " + (received.mutex === shared) + " " + (received.mutex === received.mutex));
  } else if (role == "blocked") {
    toMain.send("about to lock");
    shared.lock();
    toMain.send("never");
  } else {
    toMain.send("before");
    Worker.current.terminate();
    toMain.send("after");
  }
}
