// A program that runs its own code in a worker and hears back from it.
import lumio.system.MessageChannel;
import lumio.system.Worker;
import lumio.system.WorkerDomain;

function square(n:int):int {
  return n * n;
}

if (Worker.current.isPrimordial) {
  var worker:Worker = WorkerDomain.current.createWorker(currentWorkerCode());
  var fromWorker:MessageChannel = worker.createMessageChannel(Worker.current);
  worker.setSharedProperty("fromWorker", fromWorker);
  worker.start();
  trace("worker says", fromWorker.receive(true));
} else {
  var back:MessageChannel = Worker.current.getSharedProperty("fromWorker");
  back.send("square " + square(7));
}
