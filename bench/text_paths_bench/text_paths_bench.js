// The Node.js twin of text_paths_bench.ls: the same kernels, printing name, nanoseconds per
// operation and checksum.
'use strict';

const OPERATIONS = 1000000;
let operations = 0;

function record(n) {
  return {
    id: n,
    name: "user" + (n * 7) % 1000,
    email: "user" + n + "@example" + (n % 13) + ".org",
    score: ((n * 37) % 1000) / 8,
    active: n % 3 == 0,
    tags: ["t" + (n % 5), "t" + (n % 11), "group" + (n % 4)],
    address: {street: (n % 200) + " Main St", city: "City" + (n % 17), zip: String(10000 + (n * 13) % 90000)},
    note: n % 10 == 0 ? "says \"hi\"\nthen leaves" : null
  };
}

function lines(count) {
  const made = [];
  for (let n = 0; n < count; n++) {
    made.push("user" + (n * 7) % 1000 + ",user" + n + "@example" + (n % 13) + ".org," + (10000 + n) + ",t" +
              (n % 5) + ";group" + (n % 4));
  }
  return made.join("\n");
}

const syllables = ["ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo", "ze", "qua", "xi", "po"];

function word(n) {
  let made = "";
  for (let k = 0; k < 2 + n % 3; k++) made += syllables[(n * 7 + k * 5) % 12];
  return made;
}

function stringify() {
  const records = [];
  for (let n = 0; n < 100; n++) records.push(record(n));
  let sum = 0;
  let done = 0;
  for (; done < OPERATIONS / 20; done++) sum += JSON.stringify(records[done % 100]).length;
  operations = done;
  return sum;
}

function stringifyValues() {
  const values = [];
  for (let n = 0; n < 20; n++) {
    if (n % 4 == 0) values.push("v" + n);
    else if (n % 4 == 1) values.push(n);
    else if (n % 4 == 2) values.push(n / 8);
    else values.push(n % 3 == 0);
  }
  let sum = 0;
  let done = 0;
  for (; done < OPERATIONS; done += values.length) sum += JSON.stringify(values).length;
  operations = done;
  return sum;
}

function parse() {
  const texts = [];
  for (let n = 0; n < 100; n++) texts.push(JSON.stringify(record(n)));
  let sum = 0;
  let done = 0;
  for (; done < OPERATIONS / 20; done++) sum += JSON.parse(texts[done % 100]).id;
  operations = done;
  return sum;
}

function regexReplace() {
  const text = lines(2000);
  const perText = text.match(/[aeiou]+/g).length;
  let sum = 0;
  let matches = 0;
  for (; matches < OPERATIONS; matches += perText) sum += text.replace(/[aeiou]+/g, "_").length;
  operations = matches;
  return sum;
}

function regexExec() {
  const text = lines(2000);
  const address = /user(\d+)@example(\d+)\.org/g;
  let sum = 0;
  let matches = 0;
  while (matches < OPERATIONS) {
    let match;
    while ((match = address.exec(text)) != null) {
      sum += match[2].length;
      matches++;
    }
  }
  operations = matches;
  return sum;
}

function splitJoin() {
  const rows = lines(100).split("\n");
  let sum = 0;
  let fields = 0;
  while (fields < OPERATIONS) {
    for (let k = 0; k < rows.length; k++) {
      const parts = rows[k].split(",");
      sum += parts.join(";").length;
      fields += parts.length;
    }
  }
  operations = fields;
  return sum;
}

function textAppend() {
  let sum = 0;
  let appends = 0;
  for (let n = 0; appends < OPERATIONS; n++) {
    sum += word(n).length;
    appends += 2 + n % 3;
  }
  operations = appends;
  return sum;
}

function dictionaryRead() {
  const counts = {};
  const words = [];
  for (let n = 0; n < 1000; n++) {
    const w = word(n * 13);
    words.push(w);
    counts[w] = n;
  }
  let sum = 0;
  let done = 0;
  for (; done < OPERATIONS; done++) sum += counts[words[done % 1000]];
  operations = done;
  return sum;
}

function comparatorSort() {
  const counts = {};
  const words = [];
  for (let n = 0; n < 1000; n++) {
    const w = word(n);
    if (!(w in counts)) words.push(w);
    counts[w] = n % 7;
  }
  let sum = 0;
  let sorted = 0;
  for (; sorted < OPERATIONS; sorted += words.length) {
    const ranked = words.slice(0);
    ranked.sort((a, b) => {
      const difference = counts[b] - counts[a];
      if (difference != 0) return difference;
      return a < b ? -1 : a > b ? 1 : 0;
    });
    sum += ranked[0].length + ranked[ranked.length - 1].length;
  }
  operations = sorted;
  return sum;
}

function time(name, kernel) {
  kernel();
  const start = Date.now();
  const result = kernel();
  const ms = Date.now() - start;
  console.log(name, Math.round(ms * 10000000 / operations) / 10, result);
}

time("stringify", stringify);
time("stringifyValues", stringifyValues);
time("parse", parse);
time("regexReplace", regexReplace);
time("regexExec", regexExec);
time("splitJoin", splitJoin);
time("textAppend", textAppend);
time("dictionaryRead", dictionaryRead);
time("comparatorSort", comparatorSort);
