// The script language's rules that JavaScript lacks: conversions on stores, `is` and `as`, for-in and
// for-each sources, vectors, bound methods, `trace`, and the Array methods vectors add.
"use strict";

const isInt = (v) => typeof v === "number" && (v | 0) === v && !(v === 0 && 1 / v < 0);
const isUint = (v) => typeof v === "number" && v >>> 0 === v && !(v === 0 && 1 / v < 0);

// A method read as a value keeps its receiver, and the same method of the same object is the same
// function each time (listeners are removed by identity).
const boundMethods = new WeakMap();
function $bind(object, name) {
  let methods = boundMethods.get(object);
  if (methods === undefined) boundMethods.set(object, (methods = new Map()));
  let bound = methods.get(name);
  if (bound === undefined) {
    const method = object[name];
    if (typeof method !== "function") return method;
    bound = method.bind(object);
    methods.set(name, bound);
  }
  return bound;
}

// Stored into a String place: null and undefined are null, anything else its text.
const $str = (v) => (typeof v === "string" || v === null ? v : v === undefined ? null : text(v));

// The language's text of a value (trace, String()): classes of ours print as "[object Name]".
function text(v) {
  if (v === undefined) return "undefined";
  if (v === null) return "null";
  if (ArrayBuffer.isView(v)) return Array.prototype.join.call(v, ",");
  if (Array.isArray(v)) return v.map((e) => (e === null || e === undefined ? "" : text(e))).join(",");
  return String(v);
}

function trace(...values) {
  process.stdout.write(values.map(text).join(" ") + "\n");
}

const $as = (v, type) => (v instanceof type ? v : null);
const $asArray = (v) => (Array.isArray(v) || ArrayBuffer.isView(v) ? v : null);
const $asObject = (v) => (v === undefined ? null : v);
const $asint = (v) => (isInt(v) ? v : null);
const $asuint = (v) => (isUint(v) ? v : null);
const $asNumber = (v) => (typeof v === "number" ? v : null);
const $asString = (v) => (typeof v === "string" ? v : null);
const $asBoolean = (v) => (typeof v === "boolean" ? v : null);
const $asFunction = (v) => (typeof v === "function" ? v : null);
const $asClass = (v) => (typeof v === "function" ? v : null);

const $isint = isInt;
const $isuint = isUint;
const $isNumber = (v) => typeof v === "number";
const $isString = (v) => typeof v === "string";
const $isBoolean = (v) => typeof v === "boolean";
const $isFunction = (v) => typeof v === "function";
const $isObject = (v) => v !== null && v !== undefined;
const $isClass = (v) => typeof v === "function" && v.prototype !== undefined;
const $isArray = (v) => Array.isArray(v) || ArrayBuffer.isView(v);

function $implements(object, face) {
  if (object === null || typeof object !== "object") return false;
  for (let c = object.constructor; c; c = Object.getPrototypeOf(c)) {
    if (c.$interfaces && c.$interfaces.some((i) => i === face || $extendsFace(i, face))) return true;
  }
  return false;
}
const $extendsFace = (i, face) => (i.$interfaces || []).some((j) => j === face || $extendsFace(j, face));

// `name in object`, which the language also asks of numbers and strings (false).
const $in = (key, object) => object !== null && typeof object === "object" || typeof object === "function"
  ? key in object : false;

// for-in: the enumerable names (of a Map, the keys); for-each: the values.
function $keys(object) {
  if (object === null || object === undefined) return [];
  if (object instanceof Map) return object.keys();
  const names = [];
  for (const name in object) names.push(name);
  return names;
}
function $values(object) {
  if (object === null || object === undefined) return [];
  if (Array.isArray(object) || ArrayBuffer.isView(object)) return object;
  if (object instanceof Map) return object.values();
  const values = [];
  for (const name in object) values.push(object[name]);
  return values;
}

// Typed arrays stand for fixed vectors of numbers; another vector is fixed once its flag is set.
const $isFixed = (v) => ArrayBuffer.isView(v) || v.fixed === true;

// A vector of a length, its elements the element type's default.
const $vector = (length, fill) => new Array(length >>> 0).fill(fill);

// A Dictionary entry stored: the assignment's value.
function $mapSet(map, key, value) {
  map.set(key, value);
  return value;
}

function $typeof(v) {
  if (v === null) return "object";
  if (typeof v === "object" && typeof v.toXMLString === "function") return "xml";
  return typeof v;
}

// `object.LS3::name`: the builtin method the library may have replaced on the prototype.
const originals = { array: {}, string: {} };
for (const name of Object.getOwnPropertyNames(Array.prototype)) originals.array[name] = Array.prototype[name];
for (const name of Object.getOwnPropertyNames(String.prototype)) originals.string[name] = String.prototype[name];
function $ls3(object, name) {
  const method = typeof object === "string" ? originals.string[name] : originals.array[name];
  return method.bind(object);
}

// `int` and `uint` as values (`x is int`, `[int, uint]`).
const $int = function int(v) { return v | 0; };
const $uint = function uint(v) { return v >>> 0; };

function installLanguage(global) {
  const hidden = (target, name, value) =>
    Object.defineProperty(target, name, { value, writable: true, configurable: true, enumerable: false });
  for (const proto of [Array.prototype, Float64Array.prototype, Int32Array.prototype, Uint32Array.prototype]) {
    hidden(proto, "removeAt", function (index) {
      return Array.prototype.splice.call(this, index, 1)[0];
    });
    hidden(proto, "insertAt", function (index, element) {
      Array.prototype.splice.call(this, index, 0, element);
    });
  }
  hidden(Object.prototype, "setPropertyIsEnumerable", function (name, enumerable) {
    const d = Object.getOwnPropertyDescriptor(this, name);
    if (d) Object.defineProperty(this, name, { ...d, enumerable: !!enumerable });
  });
  // A class instance owns its declared properties too: the accessors on its classes' prototypes.
  hidden(Object.prototype, "hasOwnProperty", function (name) {
    const key = String(name);
    if (Object.prototype.propertyIsEnumerable.call(this, key) || Object.getOwnPropertyNames(this).includes(key)) {
      return true;
    }
    for (let proto = Object.getPrototypeOf(this); proto && proto !== Object.prototype; proto = Object.getPrototypeOf(proto)) {
      const d = Object.getOwnPropertyDescriptor(proto, key);
      if (d && (d.get || d.set)) return true;
    }
    return false;
  });
  global.trace = trace;
}

module.exports = {
  trace, text, $bind, $str, $as, $asArray, $asObject, $asint, $asuint, $asNumber, $asString, $asBoolean,
  $asFunction, $asClass, $isint, $isuint, $isNumber, $isString, $isBoolean, $isFunction, $isObject, $isClass,
  $isArray, $isFixed, $implements, $in, $keys, $values, $vector, $mapSet, $typeof, $ls3, $int, $uint, installLanguage,
};
