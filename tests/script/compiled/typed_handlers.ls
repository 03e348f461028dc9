// Typed values around exception handlers: int and Number locals changed inside a try keep their
// values in the catch and after it, a handler that catches an int and a Number, handlers inside
// typed loops, and a throw from a call bound to a dispatch slot.
// The interpreter's output is the reference for both modes.

class Checker {
  public function check(n:int):int {
    if (n % 3 == 0) throw new RangeError("multiple of three: " + n);
    return n * 2;
  }
}

function localsSurvive():void {
  var count:int = 0;
  var total:Number = 0.5;
  var flag:Boolean = false;
  try {
    count = 41;
    total += 2;
    flag = true;
    throw new Error("stop");
  } catch (e:Error) {
    count++;
    total *= 2;
    trace("in catch:", count, total, flag, e.message);
  }
  count += 1;
  trace("after:", count, total, flag);
}

function typedCatches():void {
  for (var i:int = 0; i < 4; i++) {
    try {
      if (i == 1) throw 7;
      if (i == 2) throw 2.5;
      if (i == 3) throw "text";
      trace("no throw", i);
    } catch (n:int) {
      trace("int caught:", n + 1);
    } catch (x:Number) {
      trace("Number caught:", x * 2);
    } catch (other:*) {
      trace("other caught:", other);
    }
  }
}

function loopWithHandler():int {
  var checker:Checker = new Checker();
  var sum:int = 0;
  var failures:int = 0;
  for (var i:int = 1; i <= 10; i++) {
    try {
      sum += checker.check(i);
    } catch (e:RangeError) {
      failures++;
    }
  }
  trace("sum:", sum, "failures:", failures);
  return sum - failures;
}

function nested(depth:int):int {
  var level:int = depth;
  try {
    if (depth == 0) throw new Error("bottom");
    level += nested(depth - 1);
  } catch (e:Error) {
    level = -100;
  } finally {
    level++;
  }
  return level;
}

localsSurvive();
typedCatches();
trace("loop:", loopWithHandler());
trace("nested:", nested(3));
