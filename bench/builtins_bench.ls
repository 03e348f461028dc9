// Array and String methods and regular expressions, the same program as builtins_bench.js: push and
// pop, indexed reads and writes, sorting, split and join, indexOf, text and pattern replace, and
// pattern matching. Prints one line per kernel: its name, the milliseconds it took and a checksum.
// Both run in one go, with a table of the two timings: bench/vector_bench.sh BUILD_DIR builtins_bench
function now():Number { return new Date().time; }

var seed:Number = 12345;
function random(limit:Number):Number {
  seed = (seed * 69069 + 1) % 4294967296;
  return Math.floor(seed / 4294967296 * limit);
}

const N:int = 200000;
var start:Number = now();
var list:Array = [];
var sum:Number = 0;
for (var r:int = 0; r < 10; r++) {
  for (var i:int = 0; i < N; i++) list.push(i);
  while (list.length > 0) sum += list.pop();
}
trace("push_pop", now() - start, sum);

start = now();
var dense:Array = new Array(N);
sum = 0;
for (r = 0; r < 10; r++) {
  for (i = 0; i < N; i++) dense[i] = i * 3;
  for (i = 0; i < N; i++) sum += dense[i];
}
trace("index", now() - start, sum);

var numbers:Array = [];
var words:Array = [];
for (i = 0; i < 50000; i++) {
  numbers.push(random(1000000));
  words.push("w" + random(1000000));
}
start = now();
sum = 0;
for (r = 0; r < 5; r++) {
  var sortedNumbers:Array = numbers.slice(0).sort(function(a:Number, b:Number):Number { return a - b; });
  var sortedWords:Array = words.slice(0).sort();
  sum += sortedNumbers[100] + sortedWords[100].length + sortedNumbers[49999];
}
trace("sort", now() - start, sum);

var text:String = words.join(" ");
start = now();
sum = 0;
for (r = 0; r < 10; r++) {
  var parts:Array = text.split(" ");
  sum += parts.length + parts.join(",").length;
}
trace("split_join", now() - start, sum);

start = now();
sum = 0;
for (r = 0; r < 200; r++) {
  var from:int = 0;
  while ((from = text.indexOf("w99", from)) >= 0) {
    sum += from;
    from++;
  }
}
trace("indexOf", now() - start, sum);

var line:String = "";
for (i = 0; i < 200; i++) line += "key" + i + "=value" + random(1000) + "; ";
start = now();
sum = 0;
for (r = 0; r < 20000; r++) sum += line.replace("key7=", "KEY7:").length;
trace("replace", now() - start, sum);

var pair:RegExp = /key(\d+)=value(\d+)/g;
var digits:RegExp = /\d+/g;
start = now();
sum = 0;
for (r = 0; r < 200; r++) {
  sum += line.match(digits).length;
  sum += line.replace(pair, "$2:$1").length;
  pair.lastIndex = 0;
  var m:Object;
  while ((m = pair.exec(line)) != null) sum += int(m[2]);
}
trace("regexp", now() - start, sum);

// The same exec loop over a text that is not ASCII (each match maps its positions to UTF-16 units).
var wide:String = line + "\u00e9";
start = now();
sum = 0;
for (r = 0; r < 200; r++) {
  pair.lastIndex = 0;
  while ((m = pair.exec(wide)) != null) sum += int(m[2]);
}
trace("regexpWide", now() - start, sum);
