// The program of json_bench.ls in JavaScript: JSON.parse and JSON.stringify of a document of about
// 5 MB made in the program. Prints one line per kernel: its name, the milliseconds it took and a
// checksum (the length of the text involved).
function now() { return Date.now(); }

const RECORDS = 26000;
const ROUNDS = 5;

function makeDocument(count) {
  const records = [];
  for (let i = 0; i < count; i++) {
    records.push({
      id: i,
      name: "record " + i,
      score: i * 0.125 + 0.1,
      active: i % 3 == 0,
      tags: ["alpha" + (i % 7), "beta" + (i % 11), "gamma"],
      parent: i % 5 == 0 ? null : i - 1,
      point: {x: i * 1.5, y: -i, z: [i % 2, i % 3, i % 5]},
      text: "caf\u00e9 \"quoted\" line\nnext \u20ac",
    });
  }
  return records;
}

const text = JSON.stringify(makeDocument(RECORDS));

let start = now();
let parsed = null;
for (let r = 0; r < ROUNDS; r++) parsed = JSON.parse(text);
console.log("parse", now() - start, text.length);

start = now();
let out = "";
for (let r = 0; r < ROUNDS; r++) out = JSON.stringify(parsed);
console.log("stringify", now() - start, out.length);

start = now();
for (let r = 0; r < ROUNDS; r++) out = JSON.stringify(parsed, null, 2);
console.log("indented", now() - start, out.length);
