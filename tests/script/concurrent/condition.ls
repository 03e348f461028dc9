// Condition on one worker: the ownership errors, timeouts (nobody can notify), and the mutex's lock
// count kept across a wait.
import lumio.concurrent.Condition;
import lumio.concurrent.Mutex;
import lumio.errors.IllegalOperationError;

function attempt(what:String, action:Function):void {
  try {
    trace(what, action());
  } catch (e:Error) {
    trace(what, e is IllegalOperationError ? "IllegalOperationError" : e is ArgumentError ? "ArgumentError" : "Error",
          e.errorID, e.message);
  }
}

trace(Condition.isSupported);
var m:Mutex = new Mutex();
var c:Condition = new Condition(m);
trace(c.mutex === m, c.mutex === c.mutex);
attempt("null mutex", function():* { return new Condition(null); });

// Without the mutex: every operation is refused.
attempt("notify", function():* { c.notify(); return "done"; });
attempt("notifyAll", function():* { c.notifyAll(); return "done"; });
attempt("wait", function():* { return c.wait(0); });
// A bad timeout is refused before ownership is checked.
attempt("wait -2", function():* { return c.wait(-2); });

m.lock();
// Nobody waits: notifications do nothing.
attempt("notify", function():* { c.notify(); return "done"; });
attempt("notifyAll", function():* { c.notifyAll(); return "done"; });
// Nobody can notify on one worker, so every timed wait runs out: true.
attempt("wait 0", function():* { return c.wait(0); });
attempt("wait 1.2", function():* { return c.wait(1.2); });
attempt("wait NaN", function():* { return c.wait(NaN); });
attempt("wait -1.5", function():* { return c.wait(-1.5); });
attempt("wait -Infinity", function():* { return c.wait(-Infinity); });
// The lock count survives a wait: two locks need two unlocks afterwards.
m.lock();
attempt("wait 1", function():* { return c.wait(1); });
m.unlock();
m.unlock();
attempt("unlock", function():* { m.unlock(); return "done"; });
attempt("wait after unlock", function():* { return c.wait(0); });
