// Calls through interface types, which compiled code makes directly to the receiver's method of the
// name: native arguments and results of every form, a void call, an implementation inherited from a
// base class and one overridden below it, one call site meeting several classes in turn, a method of
// a base interface called through the derived one, an optional parameter left out, an exception
// thrown through the call, and a null receiver.
interface Walker {
  function step(count:int, length:Number, fast:Boolean, label:String):String;
  function follow(other:Walker):Walker;
  function total():Number;
  function reset():void;
  function scaled(by:int, extra:int = 10):int;
}
interface Runner extends Walker {
  function sprint():uint;
}
class Plain implements Walker {
  public var walked:Number = 0;
  public var name:String;
  public function Plain(name:String) { this.name = name; }
  public function step(count:int, length:Number, fast:Boolean, label:String):String {
    walked += count * length * (fast ? 2 : 1);
    return name + ":" + label + ":" + walked;
  }
  public function follow(other:Walker):Walker { return other != null ? other : this; }
  public function total():Number { return walked; }
  public function reset():void { walked = 0; }
  public function scaled(by:int, extra:int = 10):int { return by * 3 + extra; }
}
class Inherited extends Plain {
  public function Inherited() { super("inherited"); }
}
class Overriding extends Plain implements Runner {
  public function Overriding() { super("overriding"); }
  override public function total():Number { return -walked; }
  public function sprint():uint { return 4000000000; }
  override public function reset():void { throw new Error("no reset for " + name); }
}

var walkers:Vector.<Walker> = new <Walker>[new Plain("plain"), new Inherited(), new Overriding(), new Plain("again")];
var lines:Array = [];
for (var round:int = 0; round < 3; round++) {
  for each (var w:Walker in walkers) lines.push(w.step(round + 1, 0.25, round == 1, "r" + round));
}
trace(lines.join(" "));
var sum:Number = 0;
for each (w in walkers) sum += w.total();
trace(sum, walkers[0].follow(walkers[1]) === walkers[1], walkers[2].follow(null) === walkers[2]);
trace(walkers[0].scaled(2), walkers[0].scaled(2, 1), walkers[2].scaled(-5));
var runner:Runner = new Overriding();
trace(runner.sprint(), runner.step(2, 1.5, true, "run"), runner.total());
walkers[0].reset();
trace(walkers[0].total());
try {
  runner.reset();
} catch (e:Error) {
  trace("caught", e.message);
}
var nobody:Walker = null;
try {
  nobody.total();
} catch (e:TypeError) {
  trace("null receiver", e.errorID);
}
