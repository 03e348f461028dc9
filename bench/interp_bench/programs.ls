// The interpreter benchmark programs; programs.js holds the same programs in JavaScript. Each
// bench_* function does one unit of work and answers a value the harness checks.
package {
  public function fib(n:int):int {
    return n < 2 ? n : fib(n - 1) + fib(n - 2);
  }
  public function bench_fib():int {
    return fib(20);
  }

  public function bench_typedLoop():int {
    var sum:int = 0;
    for (var i:int = 0; i < 100000; i++) {
      sum = (sum + i * i) & 0xFFFFFF;
    }
    return sum;
  }

  public class Point {
    public var x:Number;
    public var y:Number;
    public function Point(x:Number, y:Number) {
      this.x = x;
      this.y = y;
    }
    public function lengthSquared():Number {
      return x * x + y * y;
    }
  }
  public function bench_properties():Number {
    var p:Point = new Point(0, 0);
    var total:Number = 0;
    for (var i:int = 0; i < 20000; i++) {
      p.x = i;
      p.y = p.x + 1;
      total += p.lengthSquared() - p.x * p.y;
    }
    return total;
  }

  public function bench_strings():int {
    var text:String = "";
    for (var i:int = 0; i < 2000; i++) {
      text += "item" + i + ";";
    }
    return text.length;
  }

  // Native code (the sort) calls the comparator, which calls a helper: every comparison is an
  // interpreter entry from native code with a nested call in it.
  public function difference(a:int, b:int):int {
    return a - b;
  }
  public function compareInts(a:int, b:int):int {
    return difference(a, b);
  }
  public function bench_sortComparator():Number {
    var values:Array = [];
    var x:int = 1;
    for (var i:int = 0; i < 3000; i++) {
      x = (x * 75 + 74) % 65537;
      values.push(x);
    }
    values.sort(compareInts);
    var total:Number = 0;
    for (var k:int = 0; k < 3000; k++) {
      total += values[k] * (k % 7);
    }
    return total;
  }

  // One read of an object vector's element per step: a Vector.<Cell> indexed by an int expression.
  public class Cell {
    public var value:int;
    public function Cell(value:int) { this.value = value; }
  }
  public function bench_objectVectorRead():int {
    var cells:Vector.<Cell> = new Vector.<Cell>();
    for (var c:int = 0; c < 64; c++) cells.push(new Cell(c));
    var total:int = 0;
    for (var i:int = 0; i < 100000; i++) {
      total += cells[i & 63].value;
    }
    return total;
  }

  // One call per step of a method that four subclasses override, on their instances in turn, beside
  // calls of a method of the same name in a class of another line (a scheduler's tasks and the
  // control block that runs them).
  public class Job {
    public function run(n:int):int { return n; }
  }
  public class AddJob extends Job {
    override public function run(n:int):int { return n + 1; }
  }
  public class SubtractJob extends Job {
    override public function run(n:int):int { return n - 1; }
  }
  public class DoubleJob extends Job {
    override public function run(n:int):int { return n + n; }
  }
  public class HalfJob extends Job {
    override public function run(n:int):int { return n >> 1; }
  }
  public class Runner {
    public var job:Job;
    public function Runner(job:Job) { this.job = job; }
    public function run(n:int):int { return job.run(n) & 0xFFFF; }
  }
  public function bench_overriddenCallsInTurn():int {
    var runners:Vector.<Runner> = new <Runner>[new Runner(new AddJob()), new Runner(new SubtractJob()),
                                               new Runner(new DoubleJob()), new Runner(new HalfJob())];
    var n:int = 1;
    for (var i:int = 0; i < 25000; i++) {
      n = runners[i & 3].run(n) + 3;
    }
    return n;
  }

  // One read per step of a package constant in a method of a class.
  public const STEP:int = 3;
  public const MASK:int = 0xFFFF;
  public class ConstantReader {
    public function sum(count:int):int {
      var total:int = 0;
      for (var i:int = 0; i < count; i++) {
        total = (total + STEP) & MASK;
      }
      return total;
    }
  }
  public function bench_packageConstantRead():int {
    return new ConstantReader().sum(50000);
  }

  // One call per step of a package function from a method of a class: the name found by the
  // method's scope search, then the function called.
  public function addStep(total:int, step:int):int {
    return (total + step) & MASK;
  }
  public class FunctionCaller {
    public function sum(count:int):int {
      var total:int = 0;
      for (var i:int = 0; i < count; i++) {
        total = addStep(total, i);
      }
      return total;
    }
  }
  public function bench_packageFunctionCall():int {
    return new FunctionCaller().sum(50000);
  }

  // One Math.sqrt call per step in a package function: the Math class read by name, then the call.
  public function bench_mathSqrtCall():Number {
    var sum:Number = 0;
    for (var i:int = 0; i < 100000; i++) {
      sum += Math.sqrt(i);
    }
    return Math.floor(sum);
  }

  // One read per step of a package constant in a package function (code at script level).
  public function bench_scriptConstantRead():int {
    var total:int = 0;
    for (var i:int = 0; i < 100000; i++) {
      total = (total + STEP) & MASK;
    }
    return total;
  }

  // One call per step of a package function from another package function (a sibling under the same
  // scope chain, as a kernel calls its element function).
  public function bench_siblingFunctionCall():int {
    var total:int = 0;
    for (var i:int = 0; i < 100000; i++) {
      total = addStep(total, i);
    }
    return total;
  }

  // One call per step of a package function that rewrites a package variable from its own value and
  // a package constant (a seeded generator's step), from another package function.
  public const GENERATOR_MODULUS:int = 2147483647;
  public var generatorSeed:int = 1;
  public function nextGenerated():int {
    generatorSeed = (generatorSeed * 16807) % GENERATOR_MODULUS;
    return generatorSeed;
  }
  public function bench_packageVariableStep():int {
    generatorSeed = 1;
    var mixed:int = 0;
    for (var i:int = 0; i < 100000; i++) {
      mixed = mixed ^ (nextGenerated() & 0xFFFF);
    }
    return mixed;
  }

  // A sort of an int vector by a comparator whose whole body is the difference of its two ints.
  public function bench_differenceSort():Number {
    var values:Vector.<int> = new Vector.<int>();
    var x:int = 1;
    for (var i:int = 0; i < 3000; i++) {
      x = (x * 75 + 74) % 65537;
      values.push(x);
    }
    values.sort(function (a:int, b:int):int { return a - b; });
    var total:Number = 0;
    for (var k:int = 0; k < 3000; k++) {
      total += values[k] * (k % 7);
    }
    return total;
  }
}
