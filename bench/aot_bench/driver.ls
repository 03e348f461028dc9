// Times the interpreter benchmark programs (bench/interp_bench/programs.ls) in one run, whether this
// block runs interpreted or compiled ahead of time; driver.js does the same on Node.js. Each program
// is called once to warm up, then ROUNDS times; one line per program: its name, the milliseconds of
// the ROUNDS calls and the program's result (its checksum).
function now():Number { return new Date().time; }

function time(name:String, program:Function, rounds:int):void {
  var result:* = program();
  var start:Number = now();
  for (var r:int = 0; r < rounds; r++) result = program();
  trace(name, now() - start, result);
}

const ROUNDS:int = 300;

time("fib", bench_fib, ROUNDS);
time("typedLoop", bench_typedLoop, ROUNDS);
time("properties", bench_properties, ROUNDS);
time("strings", bench_strings, ROUNDS);
time("sortComparator", bench_sortComparator, ROUNDS);
