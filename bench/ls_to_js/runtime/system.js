// The engine's system services the libraries read: the release player's capabilities, the touch
// input mode, the clock, class names, Dictionary (a Map), and the engine's error classes.
"use strict";

const start = process.hrtime.bigint();
const getTimer = () => Number((process.hrtime.bigint() - start) / 1000000n);

const Capabilities = { isDebugger: false, version: "LNX 1,0,0,0", os: "Linux" };
const MultitouchInputMode = { NONE: "none", GESTURE: "gesture", TOUCH_POINT: "touchPoint" };
const Multitouch = { inputMode: MultitouchInputMode.GESTURE, supportsTouchEvents: false, maxTouchPoints: 0 };

// "package::Name" for classes of ours; the language's names for values of builtin types.
function getQualifiedClassName(value) {
  if (value === null) return "null";
  if (value === undefined) return "void";
  if (typeof value === "number") return (value | 0) === value ? "int" : "Number";
  if (typeof value === "string") return "String";
  if (typeof value === "boolean") return "Boolean";
  const c = typeof value === "function" ? value : value.constructor;
  if (c && c.$qname) return c.$qname;
  if (Array.isArray(value)) return "Array";
  return c ? c.name : "Object";
}

class Dictionary extends Map {}

const error = (name) => {
  const c = class extends Error {
    constructor(message = "", id = 0) { super(String(message)); this.errorID = id; }
  };
  Object.defineProperty(c, "name", { value: name });
  c.prototype.name = name;
  return c;
};

module.exports = {
  getTimer, Capabilities, Multitouch, MultitouchInputMode, getQualifiedClassName, Dictionary,
  ArgumentError: error("ArgumentError"), IllegalOperationError: error("IllegalOperationError"),
  DefinitionError: error("DefinitionError"), VerifyError: error("VerifyError"),
  SecurityError: error("SecurityError"), IOError: error("IOError"), EOFError: error("EOFError"),
};
