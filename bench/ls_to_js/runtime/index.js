// The stand-ins a transliterated program requires: the language helpers, and the engine definitions
// by qualified name (`def`), which installGlobals also makes visible as the language's globals.
"use strict";

const lang = require("./lang");
const geom = require("./geom");
const events = require("./events");
const display = require("./display");
const system = require("./system");
const bytes = require("./bytes");
const xml = require("./xml");

const definitions = {
  "lumio.geom.Point": geom.Point,
  "lumio.geom.Rectangle": geom.Rectangle,
  "lumio.geom.Matrix": geom.Matrix,
  "lumio.geom.Matrix3D": geom.Matrix3D,
  "lumio.geom.Vector3D": geom.Vector3D,
  "lumio.events.Event": events.Event,
  "lumio.events.EventDispatcher": events.EventDispatcher,
  "lumio.display.DisplayObject": display.DisplayObject,
  "lumio.display.Shape": display.Shape,
  "lumio.display.Sprite": display.Sprite,
  "lumio.display.MovieClip": display.MovieClip,
  "lumio.display.Stage": display.DisplayObjectContainer,
  "lumio.errors.IllegalOperationError": system.IllegalOperationError,
  "lumio.errors.IOError": system.IOError,
  "lumio.errors.EOFError": system.EOFError,
  "lumio.system.Capabilities": system.Capabilities,
  "lumio.ui.Multitouch": system.Multitouch,
  "lumio.ui.MultitouchInputMode": system.MultitouchInputMode,
  "lumio.utils.getTimer": system.getTimer,
  "lumio.utils.getQualifiedClassName": system.getQualifiedClassName,
  "lumio.utils.Dictionary": system.Dictionary,
  "lumio.utils.ByteArray": bytes.ByteArray,
  "lumio.utils.setTimeout": setTimeout,
  "lumio.display3D.Context3D": class Context3D {},
};

// A definition without a stand-in fails only when a program uses it.
function def(qname) {
  const found = definitions[qname];
  if (found !== undefined) return found;
  return class {
    constructor() { throw new Error(`ls_to_js runtime: no stand-in for ${qname}`); }
  };
}

function installGlobals(global) {
  lang.installLanguage(global);
  for (const name of ["ArgumentError", "DefinitionError", "VerifyError", "SecurityError"]) global[name] = system[name];
  global.getTimer = system.getTimer;
  global.XML = xml.XML;
}

module.exports = { ...lang, def, installGlobals };
