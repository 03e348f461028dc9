// The Node.js side of events_bench: one Event to 1, 8 and 64 listeners of an EventTarget, a new
// event per dispatch as the native side makes one. By hand (node dispatch_bench.js) it prints
// nanoseconds per dispatch and per listener for each count; given one count (as events_bench runs
// it), it prints only the nanoseconds per dispatch for that count.
const { setMaxListeners } = require("events");

let calls = 0;
function nanosecondsPerDispatch(count) {
  const target = new EventTarget();
  setMaxListeners(count, target);
  for (let i = 0; i < count; ++i) target.addEventListener("tick", () => { ++calls; });
  const rounds = 2000000 / count;
  for (let i = 0; i < rounds / 10; ++i) target.dispatchEvent(new Event("tick"));
  const start = process.hrtime.bigint();
  for (let i = 0; i < rounds; ++i) target.dispatchEvent(new Event("tick"));
  return Number(process.hrtime.bigint() - start) / rounds;
}

if (process.argv.length > 2) {
  console.log(nanosecondsPerDispatch(Number(process.argv[2])).toFixed(1));
} else {
  for (const count of [1, 8, 64]) {
    const ns = nanosecondsPerDispatch(count);
    console.log(`${count} listeners: ${ns.toFixed(1)} ns per dispatch, ${(ns / count).toFixed(1)} ns per listener`);
  }
}
if (calls === 0) console.log("no calls");
