// The timing of driver.ls on Node.js: loads bench/interp_bench/programs.js into the global scope
// and prints, per program, its name, the milliseconds of ROUNDS calls after one warm-up call and
// its result.
const fs = require("fs");
const path = require("path");
const vm = require("vm");

vm.runInThisContext(fs.readFileSync(path.join(__dirname, "../interp_bench/programs.js"), "utf8"));

function time(name, program, rounds) {
  let result = program();
  const start = Date.now();
  for (let r = 0; r < rounds; r++) result = program();
  console.log(name, Date.now() - start, result);
}

const ROUNDS = 300;

time("fib", bench_fib, ROUNDS);
time("typedLoop", bench_typedLoop, ROUNDS);
time("properties", bench_properties, ROUNDS);
time("strings", bench_strings, ROUNDS);
time("sortComparator", bench_sortComparator, ROUNDS);
