// JSON.parse and JSON.stringify of a document of about 5 MB made in the program, the same program
// as json_bench.js. Prints one line per kernel: its name, the milliseconds it took and a checksum (the
// length of the text involved).
function now():Number { return new Date().time; }

const RECORDS:int = 26000;
const ROUNDS:int = 5;

function makeDocument(count:int):Array {
  var records:Array = [];
  for (var i:int = 0; i < count; i++) {
    records.push({
      id: i,
      name: "record " + i,
      score: i * 0.125 + 0.1,
      active: i % 3 == 0,
      tags: ["alpha" + (i % 7), "beta" + (i % 11), "gamma"],
      parent: i % 5 == 0 ? null : i - 1,
      point: {x: i * 1.5, y: -i, z: [i % 2, i % 3, i % 5]},
      text: "caf\u00e9 \"quoted\" line\nnext \u20ac"
    });
  }
  return records;
}

var text:String = JSON.stringify(makeDocument(RECORDS));

var start:Number = now();
var parsed:Object = null;
for (var r:int = 0; r < ROUNDS; r++) parsed = JSON.parse(text);
trace("parse", now() - start, text.length);

start = now();
var out:String = "";
for (r = 0; r < ROUNDS; r++) out = JSON.stringify(parsed);
trace("stringify", now() - start, out.length);

start = now();
for (r = 0; r < ROUNDS; r++) out = JSON.stringify(parsed, null, 2);
trace("indented", now() - start, out.length);
