// Writes the reference script tests of this folder: for each table below, <name>.ls traces every
// expression with its text, and <name>.out holds what Node.js prints for the same expressions, so
// the script tests compare this VM with an independent engine on what the two languages share:
// number formatting and parsing, Math, the String methods without regular expressions and the Array
// methods, the default sort order among them. Inputs that are not written by hand come from a
// seeded generator, so that the files only change when this script does.
// Run from anywhere: node tests/script/reference/node_cases.js
'use strict';
const fs = require('fs');
const path = require('path');

// A small linear congruential generator: the same sequence on every run and every machine.
let seed = 20261217;
function next() {
  seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
  return seed / 4294967296;
}
// A number written so that a method can be called on it.
function receiver(v) { return `(${Object.is(v, -0) ? '-0' : String(v)})`; }
function pick(list) { return list[Math.floor(next() * list.length)]; }

// The text of a value as a literal both languages read back exactly.
function literal(v) {
  if (typeof v === 'string') return JSON.stringify(v).replace(/[\u007f-\uffff]/g, (c) => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'));
  if (Object.is(v, -0)) return '-0';
  if (typeof v === 'number' && v < 0) return `(${v})`;
  return String(v);
}

// ---- Numbers: text forms, radix forms, the fixed, precision and exponential forms at their limits,
// parsing. The tables leave out what the script language does its own way by design: toFixed of
// values of 1e21 and more or of more than 17 significant digits, the radix forms of fractions and of
// integers above 2^53, and binary prefixes in number texts.
const numbers = [];
const samples = [0, -0, 1, -1, 0.1, 0.2, 0.30000000000000004, 1 / 3, 2 / 3, 100, 1e6, 1e-6, 1e-7, 123e-20, 1e20, 1e21,
                 1.5e300, -1.5e-300, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 4294967296, 9007199254740993,
                 -2147483649, 0.000001, 123456789.125, 1.25, 2.675, 1.45, -8.5, 1e15 + 0.3];
for (let i = 0; i < 40; ++i) {
  const magnitude = Math.floor(next() * 60) - 30;
  samples.push(Number(((next() * 2 - 1) * Math.pow(10, magnitude)).toPrecision(1 + Math.floor(next() * 17))));
}
for (const v of samples) numbers.push(`String(${literal(v)})`);
for (const v of [0, 1, -1, 1.5, 1.005, 2.5, 1e-10, 123.456, 0.1, 1e20, 9.995, -1.5e-7]) {
  for (const digits of [0, 1, 2, 3, 10, 20]) numbers.push(`${receiver(v)}.toFixed(${digits})`);
}
// toFixed where the exact binary value decides the rounding, and below 1 where the first digit lies
// past the count.
for (const v of [0.9, 0.05, 0.5, -0.5, 0.45, 0.35, 0.15, 0.25, 8.345, 1.45, 0.006, 0.0049, -0.0049, 999.9999, 5e-21]) {
  for (const digits of [0, 1, 2, 20]) numbers.push(`${receiver(v)}.toFixed(${digits})`);
}
// Large and small values read back from their text, as JSON.parse of JSON.stringify does.
for (const v of [1e21, 1.2345678901234567e25, 9.007199254740993e21, 2 ** 70, 1.7976931348623157e308, 1e300 * 1.1,
                 123456789012345678e30, 4.35e-310, 1.2345678901234567e-300, 1 / 3 * 1e-200]) {
  numbers.push(`Number(String(${literal(v)})) == ${literal(v)}`, `JSON.parse(JSON.stringify([${literal(v)}]))[0] == ${literal(v)}`);
}
for (const v of [1, 0.1, 123.456, 1 / 3, 1e-7, 1e21, 99.99, -0.000123456, 5e-324, 1.7976931348623157e308]) {
  for (const precision of [1, 2, 6, 15, 17, 20, 21]) numbers.push(`${receiver(v)}.toPrecision(${precision})`);
}
for (const v of [1, 0.1, 123.456, 1 / 3, 1e-7, 1e21, -99.99, 5e-324, 1.7976931348623157e308]) {
  for (const digits of [1, 5, 15, 20]) numbers.push(`${receiver(v)}.toExponential(${digits})`);
}
for (const v of [0, -0, 1, -1, 255, -4096, 2147483648, 123456789, 9007199254740991]) {
  for (const radix of [2, 3, 16, 36]) numbers.push(`${receiver(v)}.toString(${radix})`);
}
for (const text of ['42', '  -17  ', '0x1F', '0X1f', '1e3', '1E-3', '.5', '5.', '+.5e1', 'Infinity', '-Infinity', '1e400',
                    '-1e400', '0.0000001', '9007199254740993', '', '  ', 'abc', '12abc', '\\t\\n7', '--1']) {
  numbers.push(`Number("${text}")`, `parseFloat("${text}")`, `parseInt("${text}")`);
}
for (const [text, radix] of [['ff', 16], ['FF', 16], ['0xff', 16], ['z', 36], ['101', 2], ['102', 2], ['7', 8], ['08', 10],
                             ['12', 0], ['12', 1], ['12', 37], ['-ff', 16], ['  11', 3], ['9007199254740993', 10]]) {
  numbers.push(`parseInt("${text}", ${radix})`);
}
numbers.push('isNaN("x")', 'isNaN("12")', 'isNaN(undefined)', 'isNaN(null)', 'isFinite("1e308")', 'isFinite("1e309")',
             'isFinite(null)', '0.1 + 0.2', '1 / 3 * 3', '-0 + 0', '1 / (-0 + -0)', '5 % -3', '-5 % 3', '5.5 % 2',
             '-0 % 5', '1 / (-0 % 5)', 'Infinity % 2', '2 % Infinity', '2 ** 0.5'.replace('2 ** 0.5', 'Math.pow(2, 0.5)'),
             '0xFFFFFFFF | 0', '-1 >>> 0', '1 << 31', '1 << 32', '-2147483648 >> 31', '2.9 | 0', '-2.9 | 0',
             '4294967296.5 | 0', '1e21 | 0');

// ---- Math at the edges: infinities, -0 (1 / x tells it), NaN, large and tiny values.
const math = [];
const unary = ['0', '-0', '1e-300', '-1e-300', '0.5', '-0.5', '1', '-1', '3', 'Math.PI', '710', '-745', '1e308',
               'Infinity', '-Infinity', 'NaN'];
for (const f of ['abs', 'ceil', 'floor', 'round', 'sqrt', 'exp', 'log', 'sin', 'cos', 'tan', 'asin', 'acos', 'atan']) {
  for (const x of unary) math.push(`Math.${f}(${x})`, `1 / Math.${f}(${x})`);
}
for (const x of ['0.49999999999999994', '-0.49999999999999994', '2.5', '-2.5', '-3.5', '4503599627370495.5',
                 '-4503599627370495.5', '9007199254740991', '-0.5000000000000001', '1.5e-300']) {
  math.push(`Math.round(${x})`, `1 / Math.round(${x})`);
}
const pairs = ['0', '-0', '1', '-1', '2', '0.5', '-0.5', '3', '-3', 'Infinity', '-Infinity', 'NaN'];
for (const x of pairs) {
  for (const y of pairs) math.push(`Math.pow(${x}, ${y})`, `Math.atan2(${x}, ${y})`, `1 / Math.atan2(${x}, ${y})`);
}
for (const args of ['NaN, 1', '1, NaN', '-0, 0, -0', '0, -0, 0', 'Infinity, -Infinity', '-Infinity, 1e308',
                    '"3", "20"', 'null, -1', 'true, 0.5', '1, 2, 3, 4, 5, 0.5']) {
  math.push(`Math.min(${args})`, `Math.max(${args})`, `1 / Math.min(${args})`, `1 / Math.max(${args})`);
}

// ---- String methods without regular expressions.
const strings = [];
const texts = ['', 'a', 'hello', 'Hello, World', 'a,b,,c,', '\u00e9t\u00e9', '\ud83d\ude00x', 'aXbXc', '  pad  '];
for (const s of texts) {
  const q = literal(s);
  strings.push(`${q}.length`, `${q}.toUpperCase()`, `${q}.toLowerCase()`, `${q}.charAt(1)`, `${q}.charCodeAt(0)`,
               `${q}.charCodeAt(1)`, `${q}.indexOf("")`, `${q}.lastIndexOf("")`, `${q}.slice(-2)`, `${q}.substring(1, -1)`,
               `${q}.substr(-3, 2)`, `${q}.concat(${q}, 1, null)`, `${q}.split("").length`, `${q}.split(",").join("|")`,
               `${q}.split("X", 2).join("|")`, `${q}.indexOf("l", 3)`, `${q}.lastIndexOf("l", 3)`, `${q} < "hello"`,
               `${q} == ${q}.toString()`);
}
for (let i = 0; i < 30; ++i) {
  const alphabet = ['a', 'b', 'A', ',', ' ', '\u00e9', '\u4e2d', 'ab'];
  let s = '';
  const length = Math.floor(next() * 8);
  for (let k = 0; k < length; ++k) s += pick(alphabet);
  const sub = pick(['a', 'b', 'ab', ',', '', '\u4e2d', 'zz']);
  const from = Math.floor(next() * 12) - 3;
  const to = Math.floor(next() * 12) - 3;
  strings.push(`${literal(s)}.indexOf(${literal(sub)}, ${from})`, `${literal(s)}.lastIndexOf(${literal(sub)}, ${from})`,
               `${literal(s)}.slice(${from}, ${to})`, `${literal(s)}.substring(${from}, ${to})`,
               `${literal(s)}.substr(${from}, ${to})`, `${literal(s)}.split(${literal(sub)}).join("|")`,
               `${literal(s)}.replace(${literal(sub)}, "<>")`);
}
strings.push('String.fromCharCode(104, 105, 0x263A, 65.9, -1, 0x1F600).length', 'String.fromCharCode(0x41, 0x10042)',
             'escape("a b+c/\u00e9\u4e2d@*_-.")', 'unescape("%41%u4E2D%zz%4")', 'encodeURIComponent("a b&c=d/\u00e9?")',
             'encodeURI("http://x.y/a b?c=d&e#f")', 'decodeURIComponent("%E4%B8%AD%20x")', 'decodeURI("%3B%2F%20")',
             '"abc" + 1 + 2', '1 + 2 + "abc"', '"5" * "2"', '"5" - 2', '"b" > "a"', '"B" > "a"', '"10" < "9"', '"10" < 9',
             'String(null) + String(undefined) + String(true)', '[1, [2, [3, null]], undefined].toString()');

// ---- Arrays: the default sort order over mixed values, and the editing and search methods.
const arrays = [];
const pool = [0, -0, 1, -1, 10, 9, 100, 2.5, -2.5, 1e21, 1e-7, NaN, Infinity, -Infinity, '', 'a', 'B', 'b', 'ab', 'a b',
              '10', '9', '\u00e9', '\u00c9', '\ud83d\ude00', '\u4e2d', true, false, null, undefined];
for (let i = 0; i < 24; ++i) {
  const count = 1 + Math.floor(next() * 14);
  const list = [];
  for (let k = 0; k < count; ++k) list.push(pick(pool));
  arrays.push(`[${list.map(literal).join(', ')}].sort().join("|")`);
}
for (let i = 0; i < 6; ++i) {
  const list = [];
  for (let k = 0; k < 12; ++k) list.push(Math.round((next() * 2 - 1) * Math.pow(10, Math.floor(next() * 8))) / 4);
  arrays.push(`[${list.map(literal).join(', ')}].sort(function(a, b) { return a - b; }).join(" ")`,
              `[${list.map(literal).join(', ')}].sort(function(a, b) { return b - a; }).join(" ")`);
}
const base = '[0, 1, 2, 3, 4, 5]';
for (const [a, b] of [[0, 2], [-2, undefined], [2, -1], [4, 1], [-99, 99], [1.5, 3.9], ['NaN', 3]]) {
  arrays.push(`${base}.slice(${a}${b === undefined ? '' : ', ' + b}).join()`);
}
for (const args of ['0', '2', '-2', '1, 2', '1, 0, "x"', '-3, 2, "x", "y", "z"', '4, 99', '99, 1, "x"', '1, -1, "y"', '0, 6']) {
  arrays.push(`(function() { var a = ${base}; var r = a.splice(${args}); return r.join() + "/" + a.join(); })()`);
}
for (const [x, from] of [[2, undefined], [2, 3], [4, -2], [4, -1], [0, -99], [9, undefined], ['"2"', undefined]]) {
  const tail = from === undefined ? '' : `, ${from}`;
  arrays.push(`[0, 1, 2, 3, 4, 2, 0].indexOf(${x}${tail})`, `[0, 1, 2, 3, 4, 2, 0].lastIndexOf(${x}${tail})`);
}
arrays.push('[1, 2].concat(3, [4, [5]], []).join("|")', '[1, 2, 3].reverse().join()', '[].reverse().length',
            '[1, null, undefined, 2].join("-")', '[[], [[]], [1]].join()', '[1, 2, 3].push(4, 5)',
            '[1, 2, 3].unshift(0)', '[1, 2, 3].pop()', '[1, 2, 3].shift()', 'new Array(5).join("ab")',
            '[3, 1, 2].map(function(x, i) { return x * i; }).join()', '[3, 1, 2].filter(function(x) { return x > 1; }).join()',
            '[3, 1, 2].some(function(x) { return x > 2; })', '[3, 1, 2].every(function(x) { return x > 0; })',
            '(function() { var s = 0; [1, 2, 3].forEach(function(x) { s += x; }); return s; })()');

// Where the script language differs from JavaScript on purpose, so that the expression is left out:
// - a subnormal number prints with 17 significant digits;
// - toExponential writes no exponent 0;
// - toPrecision keeps the positional form for values below 1e-6;
// - Math.round adds 0.5 and rounds down, so -0 and values from -0.5 to 0 give +0, and the sum may
//   round first (0.49999999999999994, odd integers above 2^52);
// - the shortest text of an exact tie rounds up (1000000000000000.25 prints as ...0.3);
// - String's lastIndexOf answers -1 for any position of -1 or less, Array's lastIndexOf with a start
//   below minus the length still looks at index 0, and splitting the empty string always gives one
//   empty string;
// - log, atan and pow come from the C library and the VM's power function, which differ from
//   Node's own in the last place for some arguments.
const differsOnPurpose = new Set([
  'Math.log(3)', '1 / Math.log(3)', 'Math.atan(Math.PI)', '1 / Math.atan(Math.PI)', 'Math.pow(2, -0.5)',
  'Math.pow(0.5, -0.5)', `String(${1e15 + 0.3})`, '"".split("").length', '[0, 1, 2, 3, 4, 2, 0].lastIndexOf(0, -99)',
]);
const roundedUp = ['-0', '-1e-300', '-0.5', '0.49999999999999994', '-0.49999999999999994', '9007199254740991'];
function differs(expression, text) {
  if (differsOnPurpose.has(expression)) return true;
  const value = Number(text);
  if (value !== 0 && Math.abs(value) < 2.2250738585072014e-308) return true;
  if (/e-3(0[89]|1\d|2\d)$/.test(text)) return true;
  if (/^".*"\.lastIndexOf\(.*, -\d+\)$/.test(expression)) return true;
  if (/\.toExponential\(\d+\)$/.test(expression)) return /e\+0$/.test(text);
  if (/\.toPrecision\(\d+\)$/.test(expression)) return /e-/.test(text);
  const m = /Math\.round\((.*)\)$/.exec(expression);
  return m !== null && roundedUp.includes(m[1]);
}

// A script of trace lines and the text Node prints for them.
function write(name, lines) {
  const script = ['// Generated by node_cases.js: do not edit. Expected output: Node.js printing the same expressions.',
                  '// lsc:no-strict: the expressions pass values of every type where numbers or strings are declared, as the reference engine takes them.'];
  const output = [];
  for (const expression of lines) {
    const text = String(eval(expression));
    if (differs(expression, text)) continue;
    script.push(`trace(${JSON.stringify(expression + ' =')}, ${expression});`);
    output.push(`${expression} = ${text}`);
  }
  fs.writeFileSync(path.join(__dirname, `${name}.ls`), script.join('\n') + '\n');
  fs.writeFileSync(path.join(__dirname, `${name}.out`), output.join('\n') + '\n');
}

write('node_numbers', numbers);
write('node_math', math);
write('node_strings', strings);
write('node_arrays', arrays);
