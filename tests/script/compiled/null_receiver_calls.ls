// Calls on receivers that may be null (a parameter, a field read), of small methods compiled into
// their callers and of a larger one, with the receiver used again after the call: a null receiver
// raises its error at the first call, after what came before it and before anything after it, and a
// receiver that is an object runs every call and every later use as before.

final class Counter {
  public var n:int = 0;
  public var next:Counter = null;
  public function bump(by:int):int { n += by; return n; }
  public function peek():int { return n; }
  public function chain(log:Array):int {
    var total:int = 0;
    for (var c:Counter = this; c != null; c = c.next) {
      log.push("at " + c.n);
      total += c.n;
    }
    return total;
  }
}

class Base {
  public var hits:int = 0;
  public function hit():int { return ++hits; }
}

class Derived extends Base {
  override public function hit():int { hits += 10; return hits; }
}

function read(c:Counter):int { return c.peek(); }

function uses(c:Counter, log:Array):String {
  log.push("before");
  var a:int = c.bump(1);
  log.push("between");
  var b:int = c.bump(2);
  log.push("after");
  return a + " " + b + " " + c.n + " " + read(c) + " " + c.chain(log);
}

function throughField(holder:Counter, log:Array):String {
  var c:Counter = holder.next;
  log.push("read");
  var total:int = c.chain(log);
  return total + " " + c.bump(5) + " " + c.peek();
}

function overridden(b:Base, log:Array):String {
  log.push("called");
  var first:int = b.hit();
  return first + " " + b.hit() + " " + b.hits;
}

function caught(log:Array, f:Function):String {
  try {
    return String(f());
  } catch (e:TypeError) {
    return "TypeError " + e.errorID;
  }
  return "";
}

function show(name:String, f:Function):void {
  var log:Array = [];
  var result:String = caught(log, function ():* { return f(log); });
  trace(name + ":", result, "|", log.join(", "));
}

var head:Counter = new Counter();
head.n = 3;
head.next = new Counter();
head.next.n = 4;

show("object", function (log:Array):* { return uses(head, log); });
show("null", function (log:Array):* { return uses(null, log); });
show("field object", function (log:Array):* { return throughField(head, log); });
show("field null", function (log:Array):* { return throughField(head.next, log); });
show("base", function (log:Array):* { return overridden(new Base(), log); });
show("derived", function (log:Array):* { return overridden(new Derived(), log); });
show("base null", function (log:Array):* { return overridden(null, log); });
