// Small methods that only read and write their receiver's fields are copied into their compiled
// callers, which then find the method's environment only on the copy's rare path, where an observer
// watches the call. What a script sees must not change: the same results with and without an
// observer, every observed call counted for the method it is (also a final method that a subclass
// inherits), and a null receiver failing at the call with its caller in the stack trace.
import lumio.sampler.*;

package observedcopies {
  public class Flags {
    public var bits:int;
    public var total:Number = 0;

    public final function raise(mask:int):void { bits = bits | mask; }
    public final function lower(mask:int):void { bits = bits & ~mask; }
    public final function add(amount:Number):Number {
      total = total + amount;
      return total;
    }

    // Calls on its own receiver, which is never null.
    public final function cycle(i:int):int {
      raise(1 << (i & 7));
      lower(1 << ((i + 3) & 7));
      add(i);
      return bits;
    }
  }

  public class NamedFlags extends Flags {
    public var name:String;
    public function NamedFlags(name:String) { this.name = name; }
  }

  // Calls on a parameter that may be null.
  public function run(f:Flags, rounds:int):String {
    var mix:int = 0;
    for (var i:int = 0; i < rounds; i++) {
      f.raise(1 << (i & 7));
      mix = (mix * 31 + f.cycle(i)) & 0xffffff;
      f.lower(1 << ((i + 5) & 7));
    }
    return f.bits + " " + f.add(0.5) + " " + mix;
  }
}

import observedcopies.*;

function firstLines(e:Error):String { return e.getStackTrace().split("\n").slice(0, 3).join(" | "); }

function runNull():void {
  try {
    run(null, 1);
  } catch (e:TypeError) {
    trace("null receiver:", e.errorID, firstLines(e));
  }
}

// Whether the sampler watched these calls depends on the mode; it watches every call once its
// functions are used, below.
trace("unwatched", run(new Flags(), 1000), run(new NamedFlags("a"), 1000));
runNull();

// The calls counted while it watches: every call of each method, through either class.
const counted:Flags = new Flags();
const countedNamed:NamedFlags = new NamedFlags("b");
const names:Array = ["raise", "lower", "add", "cycle"];
function counts():Array {
  var all:Array = [];
  for each (var name:String in names) all.push(getInvocationCount(counted, new QName("", name)));
  return all;
}
const before:Array = counts();
trace("watched", run(counted, 1000), run(countedNamed, 1000));
const after:Array = counts();
for (var i:int = 0; i < names.length; i++) trace("calls of", names[i], after[i] - before[i]);
runNull();
