// Writes the reference script tests of the value classes: for each table below, <name>.ls traces
// every expression with its text, and <name>.out holds what this JavaScript engine prints for the
// same expressions. Only behaviour the two languages share belongs here; the cases where the
// script language differs on purpose are written by hand in the other tests of this folder.
// Run from anywhere: node tests/script/values/make_reference.js
'use strict';
const fs = require('fs');
const path = require('path');

const numbers = [];
const values = [0, 1, -1, 0.5, 1.5, 2.5, -2.5, 0.1, 1.005, 123.456, -123.456, 1e-7, 0.000001234, 99.99, 1e20,
                123456789, 4294967295, -2147483648, 0.3333333333333333, 1 / 3];
for (const v of values) {
  const literal = Object.is(v, 1 / 3) ? '(1 / 3)' : `(${v})`;
  numbers.push(`${literal}.toString()`);
  for (const digits of [0, 1, 2, 5, 20]) numbers.push(`${literal}.toFixed(${digits})`);
}
for (const v of [1, 123.456, 0.000123, 1e21, -12.5, 0.00123]) {
  for (const precision of [1, 2, 3, 10, 21]) numbers.push(`(${v}).toPrecision(${precision})`);
}
for (const v of [123.456, 0.000123, 1e21, -12345]) {
  for (const digits of [1, 2, 10, 20]) numbers.push(`(${v}).toExponential(${digits})`);
}
for (const v of [0, 5, 255, -255, 35, 4294967295, 9007199254740991]) {
  for (const radix of [2, 8, 16, 36]) numbers.push(`(${v}).toString(${radix})`);
}
numbers.push('Number.NaN', 'Number.POSITIVE_INFINITY', 'Number.NEGATIVE_INFINITY',
             'Number("12")', 'Number("  0x1A  ")', 'Number("")', 'Number(null)', 'Number(undefined)', 'Number(true)',
             'Number("1e3")', 'Number("-Infinity")', 'Number("12px")');

const math = [];
const arguments1 = ['0', '-0', '0.5', '-0.5', '1', '-1', '2', '1e300', 'Infinity', '-Infinity', 'NaN'];
for (const f of ['abs', 'ceil', 'floor', 'sqrt', 'exp', 'log', 'atan']) {
  // 1 / f(x) tells -0 from +0.
  for (const x of arguments1) math.push(`Math.${f}(${x})`, `1 / Math.${f}(${x})`);
}
for (const f of ['sin', 'cos', 'tan', 'asin', 'acos']) {
  for (const x of ['0', '-0', '1', '-1', 'Infinity', 'NaN']) math.push(`Math.${f}(${x})`);
}
for (const [y, x] of [['0', '0'], ['-0', '0'], ['0', '-0'], ['-0', '-0'], ['1', 'Infinity'], ['Infinity', 'Infinity'],
                      ['-Infinity', '-Infinity'], ['1', '-Infinity'], ['-1', '0'], ['NaN', '1']]) {
  math.push(`Math.atan2(${y}, ${x})`, `1 / Math.atan2(${y}, ${x})`);
}
for (const [x, y] of [['2', '10'], ['2', '-1'], ['-8', '1 / 3'], ['0', '-1'], ['-0', '-1'], ['-0', '-3'], ['Infinity', '-1'],
                      ['-Infinity', '3'], ['-Infinity', '2'], ['0.5', 'Infinity'], ['2', '0.5'], ['10', '309']]) {
  math.push(`Math.pow(${x}, ${y})`);
}
for (const f of ['min', 'max']) {
  for (const args of ['', '1', '1, 2', '2, 1', '0, -0', '-0, 0', '1, NaN', 'NaN, 1', '3, 1, 2', '1, 2, -Infinity', '"5", "12"']) {
    math.push(`Math.${f}(${args})`, `1 / Math.${f}(${args})`);
  }
}
math.push('Math.E', 'Math.LN10', 'Math.LN2', 'Math.LOG10E', 'Math.LOG2E', 'Math.PI', 'Math.SQRT1_2', 'Math.SQRT2');
// round at its edges: halves of both signs, the largest double below one half, zeros and the
// negatives that round to -0, the odd integers and halves around 2^52 and 2^53 where x + 0.5 would
// round first (1 / round(x) tells -0 from +0).
for (const x of ['0.5', '1.5', '2.5', '-1.5', '-2.5', '3.7', '-3.7', '1e300', 'Infinity', '-Infinity', 'NaN', '0', '-0',
                 '-0.5', '-0.2', '0.2', '0.49999999999999994', '-0.49999999999999994', '-0.5000000000000001',
                 '1.5000000000000002', '-1.5000000000000002', '4503599627370495.5', '-4503599627370495.5',
                 '4503599627370497', '9007199254740991', '-9007199254740991', '5e-324', '-5e-324']) {
  math.push(`Math.round(${x})`, `1 / Math.round(${x})`);
}

const strings = [];
for (const [s, sub, p] of [['abc', '', 10], ['abc', '', -5], ['abcabc', 'b', 2], ['abcabc', 'c', 5.5], ['abc', 'd', 0],
                           ['abc', 'a', 'NaN'], ['abc', 'a', 'Infinity'], ['abc', 'a', '-Infinity'], ['aaa', 'aa', 1]]) {
  strings.push(`'${s}'.indexOf('${sub}', ${p})`);
}
strings.push(`'abc'.indexOf()`, `'undefined'.indexOf()`, `'abc'.lastIndexOf()`);
for (const [s, sub, p] of [['abc', 'a', -0.5], ['abca', 'a', 'NaN'], ['abca', 'a', 2], ['abca', 'a', 99],
                           ['abc', '', 1], ['aaa', 'aa', 'Infinity']]) {
  strings.push(`'${s}'.lastIndexOf('${sub}', ${p})`);
}
for (const p of [-1, -0.5, 0, 1.9, 2, 3, 'NaN', 'Infinity']) strings.push(`'abc'.charAt(${p})`, `'abc'.charCodeAt(${p})`);
strings.push(`'abc'.charAt()`, `'abc'.charCodeAt()`);
for (const [a, b] of [[4, 1], [1, 4], [-3, 2], [2, -3], ['NaN', 2], [1, 'Infinity'], [3, 3], [0, 99]]) {
  strings.push(`'hello'.substring(${a}, ${b})`);
}
strings.push(`'hello'.substring(2)`, `'hello'.substring()`);
for (const [a, b] of [[-3, 99], [3, 1], [1, -1], [-99, 2], [0, 0], ['NaN', 3], [2, 'Infinity'], [-2, -1]]) {
  strings.push(`'hello'.slice(${a}, ${b})`);
}
strings.push(`'hello'.slice(-3)`, `'hello'.slice()`);
for (const [a, n] of [[1, 2], [-3, 2], [1, 'Infinity'], [0, 0], [3, 'NaN'], [-99, 2], [99, 1]]) {
  strings.push(`'hello'.substr(${a}, ${n})`);
}
strings.push(`'hello'.substr(2)`, `'hello'.substr()`);
for (const [s, d, limit] of [['a,b,', ',', ''], ['', ',', ''], ['abc', '', ', 2'], ['abc', '', ''], ['a,b,c', ',', ', 0'],
                             ['a,b,c', ',', ', 2'], ['a--b--c', '--', ''], ['abc', 'x', ''], [',a,', ',', ''],
                             ['aaa', 'a', ''], ['a b', 'undefined', '']]) {
  strings.push(`'${s}'.split('${d}'${limit}).length`, `pieces('${s}'.split('${d}'${limit}))`);
}
strings.push(`'a.b.c'.replace('.', '!')`, `'abc'.replace('x', 'y')`, `'aaa'.replace('a', 'b')`, `'abc'.replace('', '-')`,
             `'abc'.replace('b', function():String { return '[' + arguments[0] + arguments[1] + arguments[2] + ']'; })`,
             `'Hello World'.toUpperCase()`, `'Hello World'.toLowerCase()`, `'MiXeD 123 !?'.toLowerCase()`,
             `String.fromCharCode()`, `String.fromCharCode(72, 105)`, `String.fromCharCode(65, 66, 67).length`,
             `String.fromCharCode(0x10041)`, `'abc'.concat(1, 'x', null, undefined)`, `'a'.concat()`,
             `String(null)`, `String(undefined)`, `String(12.5)`, `String(true)`, `String()`, `String.length`,
             `'abc'.length`, `''.length`, `'abc'.search('b')`, `'abc'.search('x')`, `'a1b22'.search('[0-9]+')`,
             `'a1b22'.match('[0-9]+')[0]`, `'a1b22'.match('[0-9]+').index`, `'abc'.match('x')`,
             `pieces('2024-05'.match('(\\\\d+)-(\\\\d+)'))`);

// The elements of an array joined by '|', written once for both languages.
const piecesSource = 'function pieces(a:Array):String { var s:String = ""; for (var i:int = 0; i < a.length; i++) s += (i > 0 ? "|" : "") + a[i]; return s; }';
const pieces = eval('(' + piecesSource.replace(/:[A-Za-z]+/g, '') + ')');

// Where the script language prints numbers its own way on purpose: toFixed and toExponential cut
// their digits or keep the positional form where this engine rounds or switches to an exponent,
// toExponential writes no exponent of 0, and toFixed(0) of values below 1 follows the running
// content's small-values switch.
const differsOnPurpose = new Set([
  '(0.5).toFixed(0)', '(123.456).toExponential(20)',
]);

// A script of trace lines and the text this engine prints for them.
function write(name, lines) {
  const script = [`// Generated by make_reference.js: do not edit. Expected output: this engine's reading of the same expressions.`,
                  `// lsc:no-strict: the expressions pass values of every type where numbers or strings are declared, as the reference engine takes them.`,
                  piecesSource];
  const output = [];
  for (const expression of lines.filter((line) => !differsOnPurpose.has(line))) {
    script.push(`trace(${JSON.stringify(expression + ' =')}, ${expression});`);
    const jsExpression = expression.replace(/function\(\):String/g, 'function()');
    output.push(`${expression} = ${String(eval(jsExpression))}`);
  }
  fs.writeFileSync(path.join(__dirname, `${name}.ls`), script.join('\n') + '\n');
  fs.writeFileSync(path.join(__dirname, `${name}.out`), output.join('\n') + '\n');
}

write('number_reference', numbers);
write('math_reference', math);
write('string_reference', strings);
