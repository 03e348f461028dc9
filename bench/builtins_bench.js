// Array and String methods and regular expressions, the same program as builtins_bench.ls, for
// Node.js: push and pop, indexed reads and writes, sorting, split and join, indexOf, text and pattern
// replace, and pattern matching. Prints one line per kernel: its name, the milliseconds it took and a
// checksum.
'use strict';
function now() { return Date.now(); }

var seed = 12345;
function random(limit) {
  seed = (seed * 69069 + 1) % 4294967296;
  return Math.floor(seed / 4294967296 * limit);
}

const N = 200000;
var start = now();
var list = [];
var sum = 0;
for (var r = 0; r < 10; r++) {
  for (var i = 0; i < N; i++) list.push(i);
  while (list.length > 0) sum += list.pop();
}
console.log("push_pop", now() - start, sum);

start = now();
var dense = new Array(N);
sum = 0;
for (r = 0; r < 10; r++) {
  for (i = 0; i < N; i++) dense[i] = i * 3;
  for (i = 0; i < N; i++) sum += dense[i];
}
console.log("index", now() - start, sum);

var numbers = [];
var words = [];
for (i = 0; i < 50000; i++) {
  numbers.push(random(1000000));
  words.push("w" + random(1000000));
}
start = now();
sum = 0;
for (r = 0; r < 5; r++) {
  var sortedNumbers = numbers.slice(0).sort(function(a, b) { return a - b; });
  var sortedWords = words.slice(0).sort();
  sum += sortedNumbers[100] + sortedWords[100].length + sortedNumbers[49999];
}
console.log("sort", now() - start, sum);

var text = words.join(" ");
start = now();
sum = 0;
for (r = 0; r < 10; r++) {
  var parts = text.split(" ");
  sum += parts.length + parts.join(",").length;
}
console.log("split_join", now() - start, sum);

start = now();
sum = 0;
for (r = 0; r < 200; r++) {
  var from = 0;
  while ((from = text.indexOf("w99", from)) >= 0) {
    sum += from;
    from++;
  }
}
console.log("indexOf", now() - start, sum);

var line = "";
for (i = 0; i < 200; i++) line += "key" + i + "=value" + random(1000) + "; ";
start = now();
sum = 0;
for (r = 0; r < 20000; r++) sum += line.replace("key7=", "KEY7:").length;
console.log("replace", now() - start, sum);

var pair = /key(\d+)=value(\d+)/g;
var digits = /\d+/g;
start = now();
sum = 0;
for (r = 0; r < 200; r++) {
  sum += line.match(digits).length;
  sum += line.replace(pair, "$2:$1").length;
  pair.lastIndex = 0;
  var m;
  while ((m = pair.exec(line)) != null) sum += (m[2] | 0);
}
console.log("regexp", now() - start, sum);

// The same exec loop over a text that is not ASCII (each match maps its positions to UTF-16 units).
var wide = line + "\u00e9";
start = now();
sum = 0;
for (r = 0; r < 200; r++) {
  pair.lastIndex = 0;
  while ((m = pair.exec(wide)) != null) sum += (m[2] | 0);
}
console.log("regexpWide", now() - start, sum);
