// A call that subclasses override, made once per call of its method over receivers of eight classes
// in changing orders (one inheriting the base method, one overriding an override through super),
// and over receivers of one class; and the same site run at the same time by a worker
// over instances of its own, whose classes have tables of their own.
import lumio.system.MessageChannel;
import lumio.system.Worker;
import lumio.system.WorkerDomain;

class Step {
  public function apply(x:int):int { return x + 1; }
}
class Double extends Step { override public function apply(x:int):int { return x * 2; } }
class Negate extends Step { override public function apply(x:int):int { return -x; } }
class Square extends Step { override public function apply(x:int):int { return x * x % 1000; } }
class Third extends Step { override public function apply(x:int):int { return int(x / 3); } }
class Inherits extends Step {}
class Offset extends Step {
  private var by:int;
  public function Offset(by:int) { this.by = by; }
  override public function apply(x:int):int { return x + by; }
}
class Offset2 extends Offset {
  public function Offset2() { super(7); }
  override public function apply(x:int):int { return super.apply(x) * 3; }
}

function applyOnce(step:Step, x:int):int { return step.apply(x); }

function allSteps():Vector.<Step> {
  var steps:Vector.<Step> = new Vector.<Step>();
  steps.push(new Step(), new Double(), new Negate(), new Square(), new Third(), new Inherits(),
             new Offset(5), new Offset2());
  return steps;
}

// Each pattern folds x through applyOnce, one call per step; the text lists every tenth value.
function run(steps:Vector.<Step>, rounds:int):String {
  var x:int = 1;
  var text:String = "";
  var count:int = steps.length;
  for (var i:int = 0; i < rounds; i++) {
    var which:int = i % 3 == 0 ? i % count : i % 3 == 1 ? (count - 1 - i % count) : (i >> 2) % count;
    x = applyOnce(steps[which], x) % 100000;
    if (i % 10 == 0) text += x + " ";
  }
  return text + x;
}

if (Worker.current.isPrimordial) {
  var worker:Worker = WorkerDomain.current.createWorker(currentWorkerCode());
  var replies:MessageChannel = worker.createMessageChannel(Worker.current);
  worker.setSharedProperty("replies", replies);
  worker.start();
  trace("main", run(allSteps(), 120));
  trace("main again", run(allSteps(), 120));
  trace("one class", run(Vector.<Step>([new Offset2()]), 12));
  trace("worker", replies.receive(true));
} else {
  var toMain:MessageChannel = Worker.current.getSharedProperty("replies");
  var result:String = "";
  for (var round:int = 0; round < 20; round++) result = run(allSteps(), 120);
  toMain.send(result);
}
