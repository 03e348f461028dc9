#!/usr/bin/env node
// Writes two script tests from the tables below, with Node.js as the independent reference:
//   reference_parse.ls/.out      a table of JSON texts in the accept / reject / implementation-defined
//                                style (names start with y_, n_ or i_); the expected line of each is
//                                Node's verdict and, for accepted texts, Node's JSON.stringify of the
//                                parsed value.
//   reference_stringify.ls/.out  values written as expressions that mean the same in both languages,
//                                with replacers and indentation; the expected line is Node's
//                                JSON.stringify of the value.
// Run it again after changing a table: `node make_reference_tables.js`.
//
// Where this engine's JSON differs from Node's on purpose the expected line is the engine's answer
// instead of Node's; the differences are listed in DEVIATIONS and STRINGIFY_DEVIATIONS below and
// written into the generated tests' headers.
'use strict';
const fs = require('fs');
const path = require('path');

const HERE = __dirname;

// [name, JSON text, how the parsed value is shown: 'json' (stringified) or 'length' (string length,
// for texts whose value has no single written form, such as unpaired surrogates), engine verdict when
// it differs from Node's].
const PARSE_CASES = [
  ['y_array_empty', '[]'],
  ['y_array_nested', '[[[]],[[],[]]]'],
  ['y_array_whitespace', ' \t\r\n[ 1 ,\n2\t]\r\n '],
  ['y_array_mixed', '[1,"a",null,true,false,{},[]]'],
  ['y_array_heterogeneous_nesting', '[{"a":[{"b":[null]}]}]'],
  ['y_object_empty', '{}'],
  ['y_object_basic', '{"a":1}'],
  ['y_object_empty_key', '{"":0}'],
  ['y_object_duplicated_key', '{"a":1,"a":2}'],
  ['y_object_escaped_key', '{"\\u0061b":true}'],
  ['y_object_index_key', '{"1":"one"}'],
  ['y_object_nested', '{"a":{"b":{"c":[1,{"d":"e"}]}}}'],
  ['y_object_whitespace', ' { "a" : [ ] } '],
  ['y_number_zero', '0'],
  ['y_number_minus_zero', '-0'],
  ['y_number_int', '123'],
  ['y_number_negative', '-42'],
  ['y_number_fraction', '0.5'],
  ['y_number_fraction_integral', '1.0'],
  ['y_number_exp_lower', '1e2'],
  ['y_number_exp_upper', '1E2'],
  ['y_number_exp_plus', '1e+2'],
  ['y_number_exp_minus', '-1.5e-3'],
  ['y_number_int_max', '2147483647'],
  ['y_number_int_overflow', '2147483648'],
  ['y_number_int_underflow', '-2147483649'],
  ['y_number_huge_int', '123456789012345678901234567890'],
  // Integers of 15 digits are summed exactly; from 16 on they round as any number text does.
  ['y_number_15_digits', '[999999999999999, -123456789012345, 100000000000000]'],
  ['y_number_16_digits', '[9007199254740993, -9007199254740995, 1234567890123456789]'],
  ['y_number_integers_in_text', '[-0,0,7,-7,10,-100,1e0,12.0,-9]'],
  ['y_number_double_max', '1.7976931348623157e308'],
  ['y_number_double_min', '5e-324'],
  ['y_number_precise', '0.1000000000000000055511151231257827'],
  ['y_number_close_to_zero', '-1e-400'],
  ['y_string_empty', '""'],
  ['y_string_simple_escapes', '"\\"\\\\\\/\\b\\f\\n\\r\\t"'],
  ['y_string_u_escape', '"\\u0041\\u00e9\\u20ac"'],
  ['y_string_u_escape_upper', '"\\u00E9\\u20AC"'],
  ['y_string_u_nul', '"a\\u0000b"'],
  ['y_string_control_escapes', '"\\u0001\\u001f\\u007f"'],
  ['y_string_surrogate_pair', '"\\ud83d\\ude00"'],
  ['y_string_raw_utf8', '"été € 😀"'],
  // Tokens after characters of two, three and four UTF-8 bytes, with escapes among them.
  ['y_string_tokens_after_two_byte', '["\u00e9", "x", 12, {"k": "y"}, "z\u00e9z", -1.5]'],
  ['y_string_tokens_after_three_byte', '["\u20ac\u20ac", {"k\u20ac": "v"}, "after", 7]'],
  ['y_string_tokens_after_four_byte', '["\ud83d\ude00", {"\ud83d\ude00k": "v\ud83d\ude00w"}, "after", 8]'],
  ['y_string_mixed_widths_and_escapes', '["a\u00e9\\n\u20ac\\u0041\ud83d\ude00\\"b", "c"]'],
  ['y_string_line_separators', '"\\u2028\\u2029"'],
  ['y_string_raw_del', '"\x7f"'],
  ['y_string_raw_slash', '"a/b"'],
  ['y_literal_true', 'true'],
  ['y_literal_false', 'false'],
  ['y_literal_null', 'null'],
  ['y_literal_in_whitespace', '\n null \n'],
  ['y_string_lone', '"x"'],
  ['n_empty', ''],
  ['n_whitespace_only', ' \t\n'],
  ['n_array_trailing_comma', '[1,]'],
  ['n_array_leading_comma', '[,1]'],
  ['n_array_double_comma', '[1,,2]'],
  ['n_array_unclosed', '[1'],
  ['n_array_unopened', '1]'],
  ['n_array_colon', '[1:2]'],
  ['n_array_missing_comma', '[1 2]'],
  ['n_object_trailing_comma', '{"a":1,}'],
  ['n_object_unquoted_key', '{a:1}'],
  ['n_object_single_quotes', "{'a':1}"],
  ['n_object_missing_colon', '{"a" 1}'],
  ['n_object_missing_value', '{"a":}'],
  ['n_object_number_key', '{1:1}'],
  ['n_object_null_key', '{null:1}'],
  ['n_object_unclosed', '{"a":1'],
  ['n_object_comma_instead_of_colon', '{"a",1}'],
  ['n_number_plus', '+1'],
  ['n_number_leading_point', '.5'],
  ['n_number_trailing_point', '1.'],
  ['n_number_exp_without_digits', '1e'],
  ['n_number_exp_sign_without_digits', '1e+'],
  ['n_number_minus_alone', '-'],
  ['n_number_minus_space', '- 1'],
  ['n_number_hex', '0x1'],
  ['n_number_nan', 'NaN'],
  ['n_number_infinity', 'Infinity'],
  ['n_number_minus_infinity', '-Infinity'],
  ['n_string_single_quotes', "'a'"],
  ['n_string_raw_tab', '"a\tb"'],
  ['n_string_raw_newline', '"a\nb"'],
  ['n_string_raw_nul', '"a\u0000b"'],
  ['n_string_bad_escape', '"\\x41"'],
  ['n_string_escaped_apostrophe', '"\\\'"'],
  ['n_string_short_u_escape', '"\\u12"'],
  ['n_string_bad_u_escape', '"\\u12g4"'],
  ['n_string_backslash_at_end', '"\\'],
  ['n_string_unclosed', '"abc'],
  ['n_string_unclosed_after_multibyte', '["\u20ac", "abc'],
  ['n_structure_trailing_value', '[1] 2'],
  ['n_structure_two_values', '1 2'],
  ['n_structure_trailing_garbage', '{}x'],
  ['n_structure_capital_true', 'True'],
  ['n_structure_partial_literal', 'tru'],
  ['n_structure_literal_with_letter', 'truex'],
  ['n_structure_literal_with_digit', 'null1'],
  ['n_structure_literal_in_array', '[nulll]'],
  ['n_structure_line_comment', '[1]//c'],
  ['n_structure_block_comment', '/*c*/1'],
  ['n_structure_form_feed', '\f1'],
  ['n_structure_nbsp', '\u00a01'],
  ['n_structure_byte_order_mark', '\ufeff1'],
  ['n_structure_vertical_tab', '\v[]'],
  ['n_structure_lone_close', ']'],
  ['n_structure_undefined', 'undefined'],
  // Texts whose treatment the JSON grammar leaves to the implementation, or where the engine differs.
  ['i_number_leading_zero', '007', 'json', 'accept'],
  ['i_number_minus_leading_zero', '-012', 'json', 'accept'],
  ['i_number_leading_zero_fraction', '01.5', 'json', 'accept'],
  ['i_number_huge_exponent', '1e999999'],
  ['i_number_tiny_exponent', '123.456e-789'],
  ['i_string_lone_high_surrogate', '"\\ud800"', 'length'],
  ['i_string_lone_low_surrogate', '"\\udc00x"', 'length'],
  ['i_string_reversed_surrogates', '"\\udc00\\ud800"', 'length'],
  ['i_structure_nesting_500', '['.repeat(500) + ']'.repeat(500)],
];

// Why an engine answer differs from Node's, one line each (written into the tests' headers).
const DEVIATIONS = [
  'leading zeros are accepted by the engine\'s number syntax (007 reads as 7)',
];

// Numbers are written with the engine's number-to-text conversion, which shows every digit of the
// smallest subnormal: Node's text of it is replaced by the engine's.
const ENGINE_NUMBER_TEXTS = [
  ['5e-324', '4.9406564584124654e-324'],
];
DEVIATIONS.push('the smallest subnormal shows all its digits');

function withEngineNumbers(text) {
  for (const [node, engine] of ENGINE_NUMBER_TEXTS) text = text.split(node).join(engine);
  return text;
}

const STRINGIFY_DEVIATIONS = [
  DEVIATIONS[1],
  'a value that writes no text (a function, or a toJSON answering undefined) gives null, where Node gives undefined',
];

// [value expression, replacer expression, space expression]; each is script text that means the same
// in both languages. Objects with several members name them in a replacer array, since the engine's
// dynamic properties enumerate in no fixed order.
const STRINGIFY_CASES = [
  ['null', 'null', 'null'],
  ['true', 'null', 'null'],
  ['"text"', 'null', 'null'],
  ['0', 'null', 'null'],
  ['-0', 'null', 'null'],
  ['1.5', 'null', 'null'],
  ['-2147483648', 'null', 'null'],
  ['4294967296', 'null', 'null'],
  ['1e21', 'null', 'null'],
  ['1e-7', 'null', 'null'],
  ['0.1 + 0.2', 'null', 'null'],
  ['123456789012345680000', 'null', 'null'],
  ['5e-324', 'null', 'null'],
  ['1.7976931348623157e308', 'null', 'null'],
  ['NaN', 'null', 'null'],
  ['-Infinity', 'null', 'null'],
  ['"\\"\\\\/\\b\\f\\n\\r\\t"', 'null', 'null'],
  ['"\\u0000\\u0001\\u001f \\u007f\\u0080"', 'null', 'null'],
  ['"\\u00e9\\u20ac\\u2028\\ud83d\\ude00"', 'null', 'null'],
  ['[]', 'null', 'null'],
  ['{}', 'null', 'null'],
  ['[1, "a", null, true, [2, [3]]]', 'null', 'null'],
  ['[undefined, function():void {}, NaN, Infinity]', 'null', 'null'],
  ['{a: undefined, b: function():void {}, c: null}', 'null', 'null'],
  ['{a: {b: {c: {}}}}', 'null', 'null'],
  ['{a: [1, {b: 2, c: 3}], c: "d"}', '["a", "b", "c"]', '2'],
  ['{a: [1, {b: 2, c: 3}], c: "d"}', '["a", "b", "c"]', '"\\t"'],
  ['{a: [1, {b: 2, c: 3}], c: "d"}', '["a", "b", "c"]', '"--"'],
  ['[[], {}, [[]], {a: []}]', 'null', '4'],
  ['[1, [2]]', 'null', '0'],
  ['[1, [2]]', 'null', '1'],
  ['[1, [2]]', 'null', '10'],
  ['[1, [2]]', 'null', '11'],
  ['[1, [2]]', 'null', '3.9'],
  ['[1, [2]]', 'null', '-1'],
  ['[1, [2]]', 'null', 'NaN'],
  ['[1, [2]]', 'null', '""'],
  ['[1, [2]]', 'null', '"0123456789abc"'],
  ['[1, [2]]', 'null', 'true'],
  ['[1, [2]]', 'null', '{}'],
  ['{a: 1, b: 2, c: 3}', '["c", "a"]', 'null'],
  ['{a: 1, b: 2, c: 3}', '["b", "b", "a", "b"]', 'null'],
  ['{a: 1, b: 2, c: 3}', '[]', 'null'],
  ['{a: 1, b: {a: 5, c: 6}, c: 3}', '["b", "a"]', 'null'],
  ['{a: 1, b: 2}', '["a", true, null, {}, "b"]', 'null'],
  ['{a: 1, b: 2}', '["a", "b"]', '1'],
  ['[{a: 1, z: 2}]', '["z"]', 'null'],
  ['[1, 2, 3]', 'function(k:*, v:*):* { return typeof v == "number" ? v * 10 : v; }', 'null'],
  ['{a: 1, b: "x"}', 'function(k:*, v:*):* { return typeof v == "number" ? undefined : v; }', 'null'],
  ['{a: [1, 2], b: 3}', 'function(k:*, v:*):* { return k == "" ? [k, typeof v] : v; }', 'null'],
  ['[1, "a"]', 'function(k:*, v:*):* { return typeof k; }', 'null'],
  ['{p: {toJSON: function(k:*):* { return "key " + k; }}}', 'null', 'null'],
  ['[{toJSON: function(k:*):* { return [k, typeof k]; }}]', 'null', 'null'],
  ['{toJSON: function(k:*):* { return undefined; }}', 'null', 'null'],
  ['[{toJSON: function(k:*):* { return undefined; }}]', 'null', 'null'],
  ['{a: {toJSON: function(k:*):* { return {b: 1}; }}}', 'null', '2'],
];

// Quotes a text as a script string literal: the JSON form is valid script syntax; every code unit
// outside ASCII is escaped so that the generated source is plain ASCII.
function literal(text) {
  return JSON.stringify(text).replace(/[\u007f-\uffff]/g,
                                      (c) => '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0'));
}

function nodeParse(text) {
  try {
    return {accepted: true, value: JSON.parse(text)};
  } catch (e) {
    return {accepted: false};
  }
}

function writeParseTables() {
  const source = [];
  const expected = [];
  source.push('// Generated by make_reference_tables.js from its table; do not edit by hand.');
  source.push('// JSON texts in the accept (y_) / reject (n_) / implementation-defined (i_) style; the');
  source.push('// expected lines are Node.js\'s verdicts and its JSON.stringify of each parsed value, except:');
  for (const deviation of DEVIATIONS) source.push('//   ' + deviation + '.');
  source.push('var cases:Array = [');
  for (const [name, text, shown = 'json'] of PARSE_CASES) {
    source.push('  [' + literal(name) + ', ' + literal(text) + ', ' + literal(shown) + '],');
  }
  source.push('];');
  source.push('for each (var entry:Array in cases) {');
  source.push('  var value:*;');
  source.push('  try {');
  source.push('    value = JSON.parse(entry[1]);');
  source.push('  } catch (e:SyntaxError) {');
  source.push('    trace(entry[0], "reject", e.errorID);');
  source.push('    continue;');
  source.push('  }');
  source.push('  trace(entry[0], "accept", entry[2] == "length" ? value.length : JSON.stringify(value));');
  source.push('}');

  for (const [name, text, shown = 'json', engineVerdict] of PARSE_CASES) {
    const node = nodeParse(text);
    const accepted = engineVerdict ? engineVerdict === 'accept' : node.accepted;
    if (!accepted) {
      expected.push(name + ' reject 1132');
      continue;
    }
    // An accepted text that Node refuses is one of the engine's documented deviations: its value is
    // what the same text means without the leading zeros.
    const value = node.accepted ? node.value : JSON.parse(text.replace(/^(-?)0+(?=\d)/, '$1'));
    const shownValue = shown === 'length' ? String(value.length) : JSON.stringify(value);
    expected.push(name + ' accept ' + withEngineNumbers(shownValue));
  }
  fs.writeFileSync(path.join(HERE, 'reference_parse.ls'), source.join('\n') + '\n');
  fs.writeFileSync(path.join(HERE, 'reference_parse.out'), expected.join('\n') + '\n');
}

function writeStringifyTables() {
  const source = [];
  const expected = [];
  source.push('// Generated by make_reference_tables.js from its table; do not edit by hand.');
  source.push('// JSON.stringify of values, replacers and indentation; the expected lines are Node.js\'s');
  source.push('// output for the same expressions, except:');
  for (const deviation of STRINGIFY_DEVIATIONS) source.push('//   ' + deviation + '.');
  STRINGIFY_CASES.forEach(([value, replacer, space], index) => {
    source.push('trace(' + index + ', JSON.stringify(' + value + ', ' + replacer + ', ' + space + '));');
    // The typed function syntax of the script language reads the same as untyped JavaScript.
    const js = (text) => text.replace(/\((k|v)(:\*)/g, '($1').replace(/, v:\*\)/g, ', v)')
                             .replace(/\):(\*|void) \{/g, ') {');
    const result = eval('JSON.stringify(' + js(value) + ', ' + js(replacer) + ', ' + js(space) + ')');
    expected.push(index + ' ' + (result === undefined ? 'null' : withEngineNumbers(result)));
  });
  fs.writeFileSync(path.join(HERE, 'reference_stringify.ls'), source.join('\n') + '\n');
  fs.writeFileSync(path.join(HERE, 'reference_stringify.out'), expected.join('\n') + '\n');
}

writeParseTables();
writeStringifyTables();
