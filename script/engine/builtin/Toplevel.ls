// The main script of the builtin block: Object and the core value classes, the vector
// classes and the global functions and constants. Its initialiser runs first and calls
// Object._init once every class exists.
package {
  public namespace LS3 = "lumio:builtin";

  [API("738")]
  public native function compatIssue(id:int):Boolean;
  public native function decodeURI(uri:String = "undefined"):String;
  public native function decodeURIComponent(uri:String = "undefined"):String;
  public native function encodeURI(uri:String = "undefined"):String;
  public native function encodeURIComponent(uri:String = "undefined"):String;
  public native function isNaN(n:Number = undefined):Boolean;
  public native function isFinite(n:Number = undefined):Boolean;
  public native function parseInt(s:String = "NaN", radix:int = 0):Number;
  public native function parseFloat(str:String = "NaN"):Number;
  public native function escape(s:String = "undefined"):String;
  public native function unescape(s:String = "undefined"):String;
  public native function isXMLName(str:* = undefined):Boolean;

  public const NaN:Number = 0 / 0;
  public const Infinity:Number = 1 / 0;
  public const undefined:* = void 0;

  [native(cls="ObjectClass", instance="ScriptObject", methods="auto")]
  public dynamic class Object {
    public static const length:int = 1;

    public function Object() {}

    private static native function _hasOwnProperty(o:*, name:String):Boolean;
    private static native function _propertyIsEnumerable(o:*, name:String):Boolean;
    protected static native function _setPropertyIsEnumerable(o:*, name:String, enumerable:Boolean):void;
    private static native function _isPrototypeOf(o:*, candidate:*):Boolean;
    private static native function _toString(o:*):String;

    LS3 function isPrototypeOf(candidate:* = undefined):Boolean { return _isPrototypeOf(this, candidate); }
    LS3 function hasOwnProperty(name:* = undefined):Boolean { return _hasOwnProperty(this, name); }
    LS3 function propertyIsEnumerable(name:* = undefined):Boolean { return _propertyIsEnumerable(this, name); }

    internal static function init():* {}

    // Installs the functions of Object.prototype, none of them enumerable.
    [API("738")]
    public static function _init():* {
      Object.prototype.hasOwnProperty = function(name:* = undefined):Boolean { return this.LS3::hasOwnProperty(name); };
      Object.prototype.propertyIsEnumerable = function(name:* = undefined):* {
        return this.LS3::propertyIsEnumerable(name);
      };
      Object.prototype.setPropertyIsEnumerable = function(name:String, enumerable:Boolean):void {
        _setPropertyIsEnumerable(this, name, enumerable);
      };
      Object.prototype.isPrototypeOf = function(candidate:* = undefined):Boolean { return this.LS3::isPrototypeOf(candidate); };
      Object.prototype.toString = Object.prototype.toLocaleString = function():String { return _toString(this); };
      Object.prototype.valueOf = function():* { return this; };
      _dontEnumPrototype(Object.prototype);
    }

    // Makes every property that a for-in over `prototype` produces not enumerable.
    protected static function _dontEnumPrototype(prototype:Object):void {
      for (var name:String in prototype) _setPropertyIsEnumerable(prototype, name, false);
    }
  }

  [native(cls="ClassClass", gc="exact", instance="ClassClosure", methods="auto")]
  public dynamic class Class {
    public static const length:int = 1;

    public function Class() {}

    public native function get prototype():*;
  }

  [native(cls="FunctionClass", gc="exact", instance="FunctionObject", methods="auto", create="class")]
  public dynamic class Function {
    public static const length:int = 1;

    public function Function() {}

    public native function get prototype():*;
    public native function set prototype(p:*):void;
    public native function get length():int;
    LS3 native function call(thisArg:* = undefined, ...args):*;
    LS3 native function apply(thisArg:* = undefined, argArray:* = undefined):*;

    Function.prototype.toString = Function.prototype.toLocaleString = function():String { return "function Function() {}"; };
    Function.prototype.call = function(thisArg:* = undefined, ...args):* {
      var f:Function = this;
      return f.LS3::apply(thisArg, args);
    };
    Function.prototype.apply = function(thisArg:* = undefined, argArray:* = undefined):* {
      var f:Function = this;
      return f.LS3::apply(thisArg, argArray);
    };
    Object._dontEnumPrototype(Function.prototype);
  }

  [native(cls="NamespaceClass", gc="exact", instance="Namespace", methods="auto", construct="override", create="class")]
  public final class Namespace {
    public static const length:* = 2;

    public function Namespace(prefix:* = undefined, uri:* = undefined) {}

    public native function get prefix():*;
    public native function get uri():String;

    LS3 function toString():String { return uri; }
    LS3 function valueOf():String { return uri; }

    Namespace.prototype.valueOf = function():String {
      if (this === Namespace.prototype) return "";
      var ns:Namespace = this;
      return ns.uri;
    };
    Namespace.prototype.toString = function():String {
      if (this === Namespace.prototype) return "";
      var ns:Namespace = this;
      return ns.LS3::toString();
    };
    Object._dontEnumPrototype(Namespace.prototype);
  }

  [native(cls="BooleanClass", gc="exact", instance="bool", methods="auto", construct="override", create="class")]
  public final class Boolean {
    public static const length:int = 1;

    public function Boolean(value:* = undefined) {}

    LS3 function toString():String { return this ? "true" : "false"; }
    LS3 function valueOf():Boolean { return this; }

    Boolean.prototype.toString = function():String {
      if (this === Boolean.prototype) return "false";
      if (!(this is Boolean)) Error.throwError(TypeError, 1004, "Boolean.prototype.toString");
      return this ? "true" : "false";
    };
    Boolean.prototype.valueOf = function():* {
      if (this === Boolean.prototype) return false;
      if (!(this is Boolean)) Error.throwError(TypeError, 1004, "Boolean.prototype.valueOf");
      return this;
    };
    Object._dontEnumPrototype(Boolean.prototype);
  }

  [native(cls="NumberClass", gc="exact", instance="double", methods="auto", construct="override", create="class")]
  public final class Number {
    public static const length:int = 1;
    public static const NaN:Number = 0 / 0;
    public static const NEGATIVE_INFINITY:Number = -1 / 0;
    public static const POSITIVE_INFINITY:Number = 1 / 0;
    public static const MIN_VALUE:Number = _minValue();
    public static const MAX_VALUE:Number = 1.7976931348623157e+308;
    [API("680")] public static const E:Number = 2.718281828459045;
    [API("680")] public static const LN10:Number = 2.302585092994046;
    [API("680")] public static const LN2:Number = 0.6931471805599453;
    [API("680")] public static const LOG10E:Number = 0.4342944819032518;
    [API("680")] public static const LOG2E:Number = 1.4426950408889634;
    [API("680")] public static const PI:Number = 3.141592653589793;
    [API("680")] public static const SQRT1_2:Number = 0.7071067811865476;
    [API("680")] public static const SQRT2:Number = 1.4142135623730951;
    private static const DTOSTR_FIXED:int = 1;
    private static const DTOSTR_PRECISION:int = 2;
    private static const DTOSTR_EXPONENTIAL:int = 3;

    public function Number(value:* = 0) {}

    private static native function _numberToString(n:Number, radix:int):String;
    private static native function _convert(n:Number, precision:int, mode:int):String;
    private static native function _minValue():Number;

    [API("680")] public static native function abs(x:Number):Number;
    [API("680")] public static native function acos(x:Number):Number;
    [API("680")] public static native function asin(x:Number):Number;
    [API("680")] public static native function atan(x:Number):Number;
    [API("680")] public static native function ceil(x:Number):Number;
    [API("680")] public static native function cos(x:Number):Number;
    [API("680")] public static native function exp(x:Number):Number;
    [API("680")] public static native function floor(x:Number):Number;
    [API("680")] public static native function log(x:Number):Number;
    [API("680")] public static native function round(x:Number):Number;
    [API("680")] public static native function sin(x:Number):Number;
    [API("680")] public static native function sqrt(x:Number):Number;
    [API("680")] public static native function tan(x:Number):Number;
    [API("680")] public static native function atan2(y:Number, x:Number):Number;
    [API("680")] public static native function pow(x:Number, y:Number):Number;
    [API("680")] public static native function max(x:Number = -Infinity, y:Number = -Infinity, ...rest):Number;
    [API("680")] public static native function min(x:Number = Infinity, y:Number = Infinity, ...rest):Number;
    [API("680")] public static native function random():Number;

    LS3 function toString(radix:* = 10):String { return _numberToString(this, radix); }
    LS3 function valueOf():Number { return this; }
    LS3 function toExponential(p:* = 0):String { return _convert(this, p, DTOSTR_EXPONENTIAL); }
    LS3 function toPrecision(p:* = 0):String {
      if (p == undefined) return this.toString();
      return _convert(this, p, DTOSTR_PRECISION);
    }
    LS3 function toFixed(p:* = 0):String { return _convert(this, p, DTOSTR_FIXED); }

    Number.prototype.toString = Number.prototype.toLocaleString = function(radix:* = 10):String {
      if (this === Number.prototype) return "0";
      if (!(this is Number)) Error.throwError(TypeError, 1004, "Number.prototype.toString");
      return _numberToString(Number(this), radix);
    };
    Number.prototype.valueOf = function():* {
      if (this === Number.prototype) return 0;
      if (!(this is Number)) Error.throwError(TypeError, 1004, "Number.prototype.valueOf");
      return this;
    };
    Number.prototype.toExponential = function(p:* = 0):String { return Number(this).LS3::toExponential(p); };
    Number.prototype.toPrecision = function(p:* = 0):String { return Number(this).LS3::toPrecision(p); };
    Number.prototype.toFixed = function(p:* = 0):String { return Number(this).LS3::toFixed(p); };
    Object._dontEnumPrototype(Number.prototype);
  }

  [native(cls="IntClass", gc="exact", instance="int32_t", methods="auto", construct="override", create="class")]
  public final class int {
    public static const MIN_VALUE:int = -2147483648;
    public static const MAX_VALUE:int = 2147483647;
    public static const length:int = 1;

    public function int(value:* = 0) {}

    LS3 function toString(radix:* = 10):String { return Number(this).LS3::toString(radix); }
    LS3 function valueOf():int { return this; }
    LS3 function toExponential(p:* = 0):String { return Number(this).LS3::toExponential(p); }
    LS3 function toPrecision(p:* = 0):String { return Number(this).LS3::toPrecision(p); }
    LS3 function toFixed(p:* = 0):String { return Number(this).LS3::toFixed(p); }

    int.prototype.toString = int.prototype.toLocaleString = function(radix:* = 10):String {
      if (this === int.prototype) return "0";
      if (!(this is int)) Error.throwError(TypeError, 1004, "int.prototype.toString");
      return String(Number(this).toString(radix));
    };
    int.prototype.valueOf = function():* {
      if (this === int.prototype) return 0;
      if (!(this is int)) Error.throwError(TypeError, 1004, "int.prototype.valueOf");
      return this;
    };
    int.prototype.toExponential = function(p:* = 0):String { return Number(this).LS3::toExponential(p); };
    int.prototype.toPrecision = function(p:* = 0):String { return Number(this).LS3::toPrecision(p); };
    int.prototype.toFixed = function(p:* = 0):String { return Number(this).LS3::toFixed(p); };
    Object._dontEnumPrototype(int.prototype);
  }

  [native(cls="UIntClass", gc="exact", instance="uint32_t", methods="auto", construct="override", create="class")]
  public final class uint {
    public static const MIN_VALUE:uint = 0;
    public static const MAX_VALUE:uint = 4294967295;
    public static const length:int = 1;

    public function uint(value:* = 0) {}

    LS3 function toString(radix:* = 10):String { return Number(this).LS3::toString(radix); }
    LS3 function valueOf():uint { return this; }
    LS3 function toExponential(p:* = 0):String { return Number(this).LS3::toExponential(p); }
    LS3 function toPrecision(p:* = 0):String { return Number(this).LS3::toPrecision(p); }
    LS3 function toFixed(p:* = 0):String { return Number(this).LS3::toFixed(p); }

    uint.prototype.toString = uint.prototype.toLocaleString = function(radix:* = 10):String {
      if (this === uint.prototype) return "0";
      if (!(this is Number)) Error.throwError(TypeError, 1004, "uint.prototype.toString");
      return String(Number(this).toString(radix));
    };
    uint.prototype.valueOf = function():* {
      if (this === uint.prototype) return 0;
      if (!(this is uint)) Error.throwError(TypeError, 1004, "uint.prototype.valueOf");
      return this;
    };
    uint.prototype.toExponential = function(p:* = 0):String { return Number(this).LS3::toExponential(p); };
    uint.prototype.toPrecision = function(p:* = 0):String { return Number(this).LS3::toPrecision(p); };
    uint.prototype.toFixed = function(p:* = 0):String { return Number(this).LS3::toFixed(p); };
    Object._dontEnumPrototype(uint.prototype);
  }
  [native(cls="StringClass", gc="exact", instance="String", methods="auto", construct="override", create="class")]
  public final class String {
    public static const length:int = 1;

    public function String(value:* = "") {}

    public native function get length():int;
    LS3 native function indexOf(s:String = "undefined", i:Number = 0):int;
    LS3 native function lastIndexOf(s:String = "undefined", i:Number = 2147483647):int;
    LS3 native function charAt(i:Number = 0):String;
    LS3 native function charCodeAt(i:Number = 0):Number;
    LS3 native function localeCompare(other:* = undefined):int;
    LS3 native function slice(start:Number = 0, end:Number = 2147483647):String;
    LS3 native function substring(start:Number = 0, end:Number = 2147483647):String;
    LS3 native function substr(start:Number = 0, length:Number = 2147483647):String;
    LS3 native function toLowerCase():String;
    LS3 native function toUpperCase():String;
    LS3 static native function fromCharCode(...charcodes):String;
    private native function _indexOf(s:String, i:int = 0):int;
    private native function _lastIndexOf(s:String, i:int = 2147483647):int;
    private native function _slice(start:int = 0, end:int = 2147483647):String;
    private native function _substring(start:int = 0, end:int = 2147483647):String;
    private native function _substr(start:int = 0, length:int = 2147483647):String;
    private static native function _match(s:String, pattern:*):Array;
    private static native function _replace(s:String, pattern:*, replacement:*):String;
    private static native function _search(s:String, pattern:*):int;
    private static native function _split(s:String, delimiter:*, limit:uint):Array;

    LS3 function concat(...args):String {
      var s:String = this;
      for (var i:uint = 0; i < args.length; i++) s = s + String(args[i]);
      return s;
    }
    LS3 function match(p:* = undefined):Array { return _match(this, p); }
    LS3 function replace(p:* = undefined, repl:* = undefined):String { return _replace(this, p, repl); }
    LS3 function search(p:* = undefined):int { return _search(this, p); }
    LS3 function split(delim:* = undefined, limit:* = 4294967295):Array {
      if (limit == undefined) limit = 4294967295;
      return _split(this, delim, uint(limit));
    }
    LS3 function toLocaleLowerCase():String { return LS3::toLowerCase(); }
    LS3 function toLocaleUpperCase():String { return LS3::toUpperCase(); }
    LS3 function toString():String { return this; }
    LS3 function valueOf():String { return this; }

    String.fromCharCode = function(...charcodes):String {
      if (charcodes.length == 1) return String.LS3::fromCharCode(charcodes[0]);
      var s:String = "";
      for (var i:uint = 0; i < charcodes.length; i++) s = s + String.LS3::fromCharCode(charcodes[i]);
      return s;
    };
    String.prototype.indexOf = function(s:String = "undefined", i:Number = 0):int { return String(this).LS3::indexOf(s, i); };
    String.prototype.lastIndexOf = function(s:String = "undefined", i:Number = 2147483647):int {
      return String(this).LS3::lastIndexOf(s, i);
    };
    String.prototype.charAt = function(i:Number = 0):String { return String(this).LS3::charAt(i); };
    String.prototype.charCodeAt = function(i:Number = 0):Number { return String(this).LS3::charCodeAt(i); };
    String.prototype.concat = function(...args):String {
      var s:String = String(this);
      for (var i:uint = 0; i < args.length; i++) s = s + String(args[i]);
      return s;
    };
    String.prototype.localeCompare = function(other:* = undefined):int { return String(this).LS3::localeCompare(other); };
    String.prototype.match = function(p:* = undefined):Array { return _match(String(this), p); };
    String.prototype.replace = function(p:* = undefined, repl:* = undefined):String { return _replace(String(this), p, repl); };
    String.prototype.search = function(p:* = undefined):int { return _search(String(this), p); };
    String.prototype.slice = function(start:Number = 0, end:Number = 2147483647):String {
      return String(this).LS3::slice(start, end);
    };
    String.prototype.split = function(delim:* = undefined, limit:* = 4294967295):Array {
      if (limit == undefined) limit = 4294967295;
      return _split(String(this), delim, uint(limit));
    };
    String.prototype.substring = function(start:Number = 0, end:Number = 2147483647):String {
      return String(this).LS3::substring(start, end);
    };
    String.prototype.substr = function(start:Number = 0, length:Number = 2147483647):String {
      return String(this).LS3::substr(start, length);
    };
    String.prototype.toLowerCase = String.prototype.toLocaleLowerCase = function():String {
      return String(this).LS3::toLowerCase();
    };
    String.prototype.toUpperCase = String.prototype.toLocaleUpperCase = function():String {
      return String(this).LS3::toUpperCase();
    };
    String.prototype.toString = function():String {
      if (this === String.prototype) return "";
      if (!(this is String)) Error.throwError(TypeError, 1004, "String.prototype.toString");
      return String(this);
    };
    String.prototype.valueOf = function():* {
      if (this === String.prototype) return "";
      if (!(this is String)) Error.throwError(TypeError, 1004, "String.prototype.valueOf");
      return this;
    };
    Object._dontEnumPrototype(String.prototype);
  }

  [native(cls="ArrayClass", gc="exact", instance="ArrayObject", methods="auto")]
  public dynamic class Array {
    public static const CASEINSENSITIVE:uint = 1;
    public static const DESCENDING:uint = 2;
    public static const UNIQUESORT:uint = 4;
    public static const RETURNINDEXEDARRAY:uint = 8;
    public static const NUMERIC:uint = 16;
    public static const length:int = 1;

    public function Array(...args) {
      if (args.length == 1 && args[0] is Number) {
        var requested:Number = args[0];
        var wanted:uint = requested;
        if (wanted != requested) Error.throwError(RangeError, 1005, requested);
        this.length = wanted;
      } else {
        for (var i:uint = 0; i < args.length; i++) this[i] = args[i];
      }
    }

    public native function get length():uint;
    public native function set length(newLength:uint):void;

    // The length store of compiled code, which passes the assigned value and its uint conversion:
    // content that refuses lengths that are no uint throws, older content stores the conversion.
    private function set_length(value:*, coerced:uint):void {
      if (value is uint) this.length = value;
      else if (compatIssue(661330)) Error.throwError(RangeError, 2108, value);
      else this.length = coerced;
    }

    LS3 native function push(...args):uint;
    LS3 native function pop():*;
    LS3 native function unshift(...args):uint;
    LS3 native function insertAt(index:int, element:*):void;
    LS3 native function removeAt(index:int):*;

    private static native function _pop(o:*):*;
    private static native function _reverse(o:*):*;
    private static native function _concat(o:*, args:Array):Array;
    private static native function _shift(o:*):*;
    private static native function _slice(o:*, A:Number, B:Number):Array;
    private static native function _unshift(o:*, args:Array):uint;
    private static native function _splice(o:*, args:Array):Array;
    private static native function _sort(o:*, args:Array):*;
    private static native function _sortOn(o:*, names:*, options:*):*;
    private static native function _indexOf(o:*, searchElement:*, fromIndex:int):int;
    private static native function _lastIndexOf(o:*, searchElement:*, fromIndex:int = 0):int;
    private static native function _every(o:*, callback:Function, thisObject:*):Boolean;
    private static native function _filter(o:*, callback:Function, thisObject:*):Array;
    private static native function _forEach(o:*, callback:Function, thisObject:*):void;
    private static native function _map(o:*, callback:Function, thisObject:*):Array;
    private static native function _some(o:*, callback:Function, thisObject:*):Boolean;
    private static native function _join(o:*, sep:*):String;

    LS3 function join(sep:* = undefined):String { return _join(this, sep); }
    LS3 function shift():* { return _shift(this); }
    LS3 function reverse():Array { return _reverse(this); }
    LS3 function concat(...args):Array { return _concat(this, args); }
    LS3 function slice(A:* = 0, B:* = 4294967295):Array { return _slice(this, Number(A), Number(B)); }
    LS3 function splice(...args):* {
      if (args.length == 0) return undefined;
      return _splice(this, args);
    }
    LS3 function sort(...args):* { return _sort(this, args); }
    LS3 function sortOn(names:*, options:* = 0):* { return _sortOn(this, names, options); }
    LS3 function indexOf(searchElement:*, fromIndex:* = 0):int { return _indexOf(this, searchElement, int(fromIndex)); }
    LS3 function lastIndexOf(searchElement:*, fromIndex:* = 2147483647):int {
      return _lastIndexOf(this, searchElement, int(fromIndex));
    }
    LS3 function every(callback:Function, thisObject:* = null):Boolean { return _every(this, callback, thisObject); }
    LS3 function filter(callback:Function, thisObject:* = null):Array { return _filter(this, callback, thisObject); }
    LS3 function forEach(callback:Function, thisObject:* = null):void { _forEach(this, callback, thisObject); }
    LS3 function map(callback:Function, thisObject:* = null):Array { return _map(this, callback, thisObject); }
    LS3 function some(callback:Function, thisObject:* = null):Boolean { return _some(this, callback, thisObject); }

    // The public functions of Array.prototype work on any receiver; push and unshift go element by element.
    Array.prototype.join = function(sep:* = undefined):String { return _join(this, sep); };
    Array.prototype.pop = function():* { return _pop(this); };
    Array.prototype.toString = function():String {
      var list:Array = this;
      return _join(list, ",");
    };
    Array.prototype.toLocaleString = function():String {
      var list:Array = this;
      var text:String = "";
      var count:uint = list.length;
      for (var i:uint = 0; i < count; i++) {
        if (i > 0) text += ",";
        var element:* = list[i];
        if (element !== null && element !== undefined) text += element.toLocaleString();
      }
      return text;
    };
    Array.prototype.push = function(...args):uint {
      var n:uint = uint(this.length);
      for (var i:uint = 0; i < args.length; i++) this[n + i] = args[i];
      this.length = n + args.length;
      return n + args.length;
    };
    Array.prototype.reverse = function():* { return _reverse(this); };
    Array.prototype.concat = function(...args):Array { return _concat(this, args); };
    Array.prototype.shift = function():* { return _shift(this); };
    Array.prototype.slice = function(A:* = 0, B:* = 4294967295):Array { return _slice(this, Number(A), Number(B)); };
    Array.prototype.unshift = function(...args):uint {
      if (this is Array) return _unshift(this, args);
      var n:int = uint(this.length);
      var c:int = args.length;
      for (var k:int = n; k > 0; k--) {
        if ((k - 1) in this) this[k + c - 1] = this[k - 1];
        else delete this[k + c - 1];
      }
      for (var i:int = 0; i < c; i++) this[i] = args[i];
      this.length = n + c;
      return n + c;
    };
    Array.prototype.splice = function(...args):* {
      if (args.length == 0) return undefined;
      return _splice(this, args);
    };
    Array.prototype.sort = function(...args):* { return _sort(this, args); };
    Array.prototype.sortOn = function(names:*, options:* = 0):* { return _sortOn(this, names, options); };
    Array.prototype.indexOf = function(searchElement:*, fromIndex:* = 0):int {
      return _indexOf(this, searchElement, int(fromIndex));
    };
    Array.prototype.lastIndexOf = function(searchElement:*, fromIndex:* = 2147483647):int {
      return _lastIndexOf(this, searchElement, int(fromIndex));
    };
    Array.prototype.every = function(callback:Function, thisObject:* = null):Boolean {
      return _every(this, callback, thisObject);
    };
    Array.prototype.filter = function(callback:Function, thisObject:* = null):Array {
      return _filter(this, callback, thisObject);
    };
    Array.prototype.forEach = function(callback:Function, thisObject:* = null):void { _forEach(this, callback, thisObject); };
    Array.prototype.map = function(callback:Function, thisObject:* = null):Array { return _map(this, callback, thisObject); };
    Array.prototype.some = function(callback:Function, thisObject:* = null):Boolean {
      return _some(this, callback, thisObject);
    };
    Object._dontEnumPrototype(Array.prototype);
  }
}

package __LS3__.vec {
  [native(cls="VectorClass", gc="exact", methods="auto", construct="override", create="class")]
  public final class Vector {
    public function Vector() {}
  }

  [native(cls="ObjectVectorClass", gc="exact", instance="ObjectVectorObject", methods="auto")]
  internal final class Vector$object {
    public function Vector$object(length:uint = 0, fixed:Boolean = false) {}

    public native function get length():uint;
    public native function set length(value:uint):void;
    public native function get fixed():Boolean;
    public native function set fixed(f:Boolean):void;
    LS3 native function push(...args):uint;
    LS3 native function unshift(...args):uint;
    LS3 native function pop():*;
    LS3 native function shift():*;
    LS3 native function insertAt(index:int, element:*):void;
    LS3 native function removeAt(index:int):*;
    private native function _reverse():void;
    private native function _spliceHelper(insertPoint:uint, insertCount:uint, deleteCount:uint, args:Object,
                                          offset:uint):void;
    private native function _map(callback:Function, thisObject:*):*;
    private native function _filter(callback:Function, thisObject:*):*;
    private native function newThisType():Vector$object;
    private static native function _every(o:*, callback:Function, thisObject:*):Boolean;
    private static native function _forEach(o:*, callback:Function, thisObject:*):void;
    private static native function _some(o:*, callback:Function, thisObject:*):Boolean;
    private static native function _sort(o:*, args:Array):*;

    LS3 native function toString():String;
    LS3 native function toLocaleString():String;
    LS3 native function join(separator:String = ","):String;
    LS3 native function concat(...items):Vector$object;
    LS3 native function every(callback:Function, thisObject:Object = null):Boolean;
    LS3 native function forEach(callback:Function, thisObject:Object = null):void;
    LS3 native function some(callback:*, thisObject:Object = null):Boolean;
    LS3 native function map(callback:Function, thisObject:Object = null):*;
    LS3 native function filter(callback:Function, thisObject:Object = null):Vector$object;
    LS3 native function reverse():Vector$object;
    LS3 native function slice(start:Number = 0, end:Number = 2147483647):Vector$object;
    LS3 native function splice(start:Number, deleteCount:Number, ...items):Vector$object;
    LS3 native function sort(compare:*):Vector$object;
    LS3 native function indexOf(value:*, from:Number = 0):Number;
    LS3 native function lastIndexOf(value:*, from:Number = 2147483647):Number;

    // A receiver of this vector type (null passes as null; anything else: TypeError 1034).
    private static function castToThisType(item:*):Vector$object { return item; }

    // The public functions of the prototype: each takes its receiver through castToThisType.
    Vector$object.prototype.push = function(...args):uint {
      var v:Vector$object = castToThisType(this);
      if (v.fixed) Error.throwError(RangeError, 1126);
      var n:uint = v.length;
      for (var i:uint = 0; i < args.length; i++) v[n + i] = args[i];
      return v.length;
    };
    Vector$object.prototype.toString = function():String { return castToThisType(this).LS3::toString(); };
    Vector$object.prototype.toLocaleString = function():String { return castToThisType(this).LS3::toLocaleString(); };
    Vector$object.prototype.join = function(separator:* = undefined):String {
      return castToThisType(this).LS3::join(separator === undefined ? "," : String(separator));
    };
    Vector$object.prototype.concat = function(...args):Vector$object { return castToThisType(this).LS3::concat.apply(null, args); };
    Vector$object.prototype.every = function(callback:*, thisObject:* = null):Boolean {
      return castToThisType(this).LS3::every(callback, thisObject);
    };
    Vector$object.prototype.filter = function(callback:*, thisObject:* = null):Vector$object {
      return castToThisType(this).LS3::filter(callback, thisObject);
    };
    Vector$object.prototype.forEach = function(callback:*, thisObject:* = null):void {
      castToThisType(this).LS3::forEach(callback, thisObject);
    };
    Vector$object.prototype.indexOf = function(value:*, from:* = undefined):Number {
      return castToThisType(this).LS3::indexOf(value, Number(from));
    };
    Vector$object.prototype.lastIndexOf = function(value:*, from:* = undefined):Number {
      return castToThisType(this).LS3::lastIndexOf(value, from === undefined ? Infinity : Number(from));
    };
    Vector$object.prototype.map = function(callback:*, thisObject:* = null):* {
      return castToThisType(this)._map(callback, thisObject);
    };
    Vector$object.prototype.pop = function():* { return castToThisType(this).LS3::pop(); };
    Vector$object.prototype.reverse = function():Vector$object { return castToThisType(this).LS3::reverse(); };
    Vector$object.prototype.shift = function():* { return castToThisType(this).LS3::shift(); };
    Vector$object.prototype.slice = function(start:* = undefined, end:* = undefined):Vector$object {
      return castToThisType(this).LS3::slice(start === undefined ? 0 : Number(start),
                                        end === undefined ? 2147483647 : Number(end));
    };
    Vector$object.prototype.some = function(callback:*, thisObject:* = null):Boolean {
      return castToThisType(this).LS3::some(callback, thisObject);
    };
    Vector$object.prototype.sort = function(compare:*):Vector$object { return castToThisType(this).LS3::sort(compare); };
    Vector$object.prototype.splice = function(start:*, deleteCount:*, ...items):Vector$object {
      var v:Vector$object = castToThisType(this);
      return v.LS3::splice.apply(v, [Number(start), Number(deleteCount)].concat(items));
    };
    Vector$object.prototype.unshift = function(...args):uint {
      var v:Vector$object = castToThisType(this);
      return v.LS3::unshift.apply(v, args);
    };
    Object._dontEnumPrototype(Vector$object.prototype);
  }

  [native(cls="IntVectorClass", gc="exact", instance="IntVectorObject", methods="auto")]
  internal final class Vector$int {
    public function Vector$int(length:uint = 0, fixed:Boolean = false) {}

    public native function get length():uint;
    public native function set length(value:uint):void;
    public native function get fixed():Boolean;
    public native function set fixed(f:Boolean):void;
    LS3 native function push(...args):uint;
    LS3 native function unshift(...args):uint;
    LS3 native function pop():int;
    LS3 native function shift():int;
    LS3 native function insertAt(index:int, element:int):void;
    LS3 native function removeAt(index:int):int;
    private native function _reverse():void;
    private native function _spliceHelper(insertPoint:uint, insertCount:uint, deleteCount:uint, args:Object,
                                          offset:uint):void;
    private native function _map(callback:Function, thisObject:*):*;
    private native function _filter(callback:Function, thisObject:*):*;
    private native function newThisType():Vector$int;
    private static native function _every(o:*, callback:Function, thisObject:*):Boolean;
    private static native function _forEach(o:*, callback:Function, thisObject:*):void;
    private static native function _some(o:*, callback:Function, thisObject:*):Boolean;
    private static native function _sort(o:*, args:Array):*;

    LS3 native function toString():String;
    LS3 native function toLocaleString():String;
    LS3 native function join(separator:String = ","):String;
    LS3 native function concat(...items):Vector$int;
    LS3 native function every(callback:Function, thisObject:Object = null):Boolean;
    LS3 native function forEach(callback:Function, thisObject:Object = null):void;
    LS3 native function some(callback:*, thisObject:Object = null):Boolean;
    LS3 native function map(callback:Function, thisObject:Object = null):*;
    LS3 native function filter(callback:Function, thisObject:Object = null):Vector$int;
    LS3 native function reverse():Vector$int;
    LS3 native function slice(start:Number = 0, end:Number = 2147483647):Vector$int;
    LS3 native function splice(start:Number, deleteCount:Number, ...items):Vector$int;
    LS3 native function sort(compare:*):Vector$int;
    LS3 native function indexOf(value:int, from:Number = 0):Number;
    LS3 native function lastIndexOf(value:int, from:Number = 2147483647):Number;

    // A receiver of this vector type (null passes as null; anything else: TypeError 1034).
    private static function castToThisType(item:*):Vector$int { return item; }

    // The public functions of the prototype: each takes its receiver through castToThisType.
    Vector$int.prototype.push = function(...args):uint {
      var v:Vector$int = castToThisType(this);
      if (v.fixed) Error.throwError(RangeError, 1126);
      var n:uint = v.length;
      for (var i:uint = 0; i < args.length; i++) v[n + i] = args[i];
      return v.length;
    };
    Vector$int.prototype.toString = function():String { return castToThisType(this).LS3::toString(); };
    Vector$int.prototype.toLocaleString = function():String { return castToThisType(this).LS3::toLocaleString(); };
    Vector$int.prototype.join = function(separator:* = undefined):String {
      return castToThisType(this).LS3::join(separator === undefined ? "," : String(separator));
    };
    Vector$int.prototype.concat = function(...args):Vector$int { return castToThisType(this).LS3::concat.apply(null, args); };
    Vector$int.prototype.every = function(callback:*, thisObject:* = null):Boolean {
      return castToThisType(this).LS3::every(callback, thisObject);
    };
    Vector$int.prototype.filter = function(callback:*, thisObject:* = null):Vector$int {
      return castToThisType(this).LS3::filter(callback, thisObject);
    };
    Vector$int.prototype.forEach = function(callback:*, thisObject:* = null):void {
      castToThisType(this).LS3::forEach(callback, thisObject);
    };
    Vector$int.prototype.indexOf = function(value:*, from:* = undefined):Number {
      return castToThisType(this).LS3::indexOf(value, Number(from));
    };
    Vector$int.prototype.lastIndexOf = function(value:*, from:* = undefined):Number {
      return castToThisType(this).LS3::lastIndexOf(value, from === undefined ? Infinity : Number(from));
    };
    Vector$int.prototype.map = function(callback:*, thisObject:* = null):* {
      return castToThisType(this)._map(callback, thisObject);
    };
    Vector$int.prototype.pop = function():* { return castToThisType(this).LS3::pop(); };
    Vector$int.prototype.reverse = function():Vector$int { return castToThisType(this).LS3::reverse(); };
    Vector$int.prototype.shift = function():* { return castToThisType(this).LS3::shift(); };
    Vector$int.prototype.slice = function(start:* = undefined, end:* = undefined):Vector$int {
      return castToThisType(this).LS3::slice(start === undefined ? 0 : Number(start),
                                        end === undefined ? 2147483647 : Number(end));
    };
    Vector$int.prototype.some = function(callback:*, thisObject:* = null):Boolean {
      return castToThisType(this).LS3::some(callback, thisObject);
    };
    Vector$int.prototype.sort = function(compare:*):Vector$int { return castToThisType(this).LS3::sort(compare); };
    Vector$int.prototype.splice = function(start:*, deleteCount:*, ...items):Vector$int {
      var v:Vector$int = castToThisType(this);
      return v.LS3::splice.apply(v, [Number(start), Number(deleteCount)].concat(items));
    };
    Vector$int.prototype.unshift = function(...args):uint {
      var v:Vector$int = castToThisType(this);
      return v.LS3::unshift.apply(v, args);
    };
    Object._dontEnumPrototype(Vector$int.prototype);
  }

  [native(cls="UIntVectorClass", gc="exact", instance="UIntVectorObject", methods="auto")]
  internal final class Vector$uint {
    public function Vector$uint(length:uint = 0, fixed:Boolean = false) {}

    public native function get length():uint;
    public native function set length(value:uint):void;
    public native function get fixed():Boolean;
    public native function set fixed(f:Boolean):void;
    LS3 native function push(...args):uint;
    LS3 native function unshift(...args):uint;
    LS3 native function pop():uint;
    LS3 native function shift():uint;
    LS3 native function insertAt(index:int, element:uint):void;
    LS3 native function removeAt(index:int):uint;
    private native function _reverse():void;
    private native function _spliceHelper(insertPoint:uint, insertCount:uint, deleteCount:uint, args:Object,
                                          offset:uint):void;
    private native function _map(callback:Function, thisObject:*):*;
    private native function _filter(callback:Function, thisObject:*):*;
    private native function newThisType():Vector$uint;
    private static native function _every(o:*, callback:Function, thisObject:*):Boolean;
    private static native function _forEach(o:*, callback:Function, thisObject:*):void;
    private static native function _some(o:*, callback:Function, thisObject:*):Boolean;
    private static native function _sort(o:*, args:Array):*;

    LS3 native function toString():String;
    LS3 native function toLocaleString():String;
    LS3 native function join(separator:String = ","):String;
    LS3 native function concat(...items):Vector$uint;
    LS3 native function every(callback:Function, thisObject:Object = null):Boolean;
    LS3 native function forEach(callback:Function, thisObject:Object = null):void;
    LS3 native function some(callback:*, thisObject:Object = null):Boolean;
    LS3 native function map(callback:Function, thisObject:Object = null):*;
    LS3 native function filter(callback:Function, thisObject:Object = null):Vector$uint;
    LS3 native function reverse():Vector$uint;
    LS3 native function slice(start:Number = 0, end:Number = 2147483647):Vector$uint;
    LS3 native function splice(start:Number, deleteCount:Number, ...items):Vector$uint;
    LS3 native function sort(compare:*):Vector$uint;
    LS3 native function indexOf(value:uint, from:Number = 0):Number;
    LS3 native function lastIndexOf(value:uint, from:Number = 2147483647):Number;

    // A receiver of this vector type (null passes as null; anything else: TypeError 1034).
    private static function castToThisType(item:*):Vector$uint { return item; }

    // The public functions of the prototype: each takes its receiver through castToThisType.
    Vector$uint.prototype.push = function(...args):uint {
      var v:Vector$uint = castToThisType(this);
      if (v.fixed) Error.throwError(RangeError, 1126);
      var n:uint = v.length;
      for (var i:uint = 0; i < args.length; i++) v[n + i] = args[i];
      return v.length;
    };
    Vector$uint.prototype.toString = function():String { return castToThisType(this).LS3::toString(); };
    Vector$uint.prototype.toLocaleString = function():String { return castToThisType(this).LS3::toLocaleString(); };
    Vector$uint.prototype.join = function(separator:* = undefined):String {
      return castToThisType(this).LS3::join(separator === undefined ? "," : String(separator));
    };
    Vector$uint.prototype.concat = function(...args):Vector$uint { return castToThisType(this).LS3::concat.apply(null, args); };
    Vector$uint.prototype.every = function(callback:*, thisObject:* = null):Boolean {
      return castToThisType(this).LS3::every(callback, thisObject);
    };
    Vector$uint.prototype.filter = function(callback:*, thisObject:* = null):Vector$uint {
      return castToThisType(this).LS3::filter(callback, thisObject);
    };
    Vector$uint.prototype.forEach = function(callback:*, thisObject:* = null):void {
      castToThisType(this).LS3::forEach(callback, thisObject);
    };
    Vector$uint.prototype.indexOf = function(value:*, from:* = undefined):Number {
      return castToThisType(this).LS3::indexOf(value, Number(from));
    };
    Vector$uint.prototype.lastIndexOf = function(value:*, from:* = undefined):Number {
      return castToThisType(this).LS3::lastIndexOf(value, from === undefined ? Infinity : Number(from));
    };
    Vector$uint.prototype.map = function(callback:*, thisObject:* = null):* {
      return castToThisType(this)._map(callback, thisObject);
    };
    Vector$uint.prototype.pop = function():* { return castToThisType(this).LS3::pop(); };
    Vector$uint.prototype.reverse = function():Vector$uint { return castToThisType(this).LS3::reverse(); };
    Vector$uint.prototype.shift = function():* { return castToThisType(this).LS3::shift(); };
    Vector$uint.prototype.slice = function(start:* = undefined, end:* = undefined):Vector$uint {
      return castToThisType(this).LS3::slice(start === undefined ? 0 : Number(start),
                                        end === undefined ? 2147483647 : Number(end));
    };
    Vector$uint.prototype.some = function(callback:*, thisObject:* = null):Boolean {
      return castToThisType(this).LS3::some(callback, thisObject);
    };
    Vector$uint.prototype.sort = function(compare:*):Vector$uint { return castToThisType(this).LS3::sort(compare); };
    Vector$uint.prototype.splice = function(start:*, deleteCount:*, ...items):Vector$uint {
      var v:Vector$uint = castToThisType(this);
      return v.LS3::splice.apply(v, [Number(start), Number(deleteCount)].concat(items));
    };
    Vector$uint.prototype.unshift = function(...args):uint {
      var v:Vector$uint = castToThisType(this);
      return v.LS3::unshift.apply(v, args);
    };
    Object._dontEnumPrototype(Vector$uint.prototype);
  }

  [native(cls="DoubleVectorClass", gc="exact", instance="DoubleVectorObject", methods="auto")]
  internal final class Vector$double {
    public function Vector$double(length:uint = 0, fixed:Boolean = false) {}

    public native function get length():uint;
    public native function set length(value:uint):void;
    public native function get fixed():Boolean;
    public native function set fixed(f:Boolean):void;
    LS3 native function push(...args):uint;
    LS3 native function unshift(...args):uint;
    LS3 native function pop():Number;
    LS3 native function shift():Number;
    LS3 native function insertAt(index:int, element:Number):void;
    LS3 native function removeAt(index:int):Number;
    private native function _reverse():void;
    private native function _spliceHelper(insertPoint:uint, insertCount:uint, deleteCount:uint, args:Object,
                                          offset:uint):void;
    private native function _map(callback:Function, thisObject:*):*;
    private native function _filter(callback:Function, thisObject:*):*;
    private native function newThisType():Vector$double;
    private static native function _every(o:*, callback:Function, thisObject:*):Boolean;
    private static native function _forEach(o:*, callback:Function, thisObject:*):void;
    private static native function _some(o:*, callback:Function, thisObject:*):Boolean;
    private static native function _sort(o:*, args:Array):*;

    LS3 native function toString():String;
    LS3 native function toLocaleString():String;
    LS3 native function join(separator:String = ","):String;
    LS3 native function concat(...items):Vector$double;
    LS3 native function every(callback:Function, thisObject:Object = null):Boolean;
    LS3 native function forEach(callback:Function, thisObject:Object = null):void;
    LS3 native function some(callback:*, thisObject:Object = null):Boolean;
    LS3 native function map(callback:Function, thisObject:Object = null):*;
    LS3 native function filter(callback:Function, thisObject:Object = null):Vector$double;
    LS3 native function reverse():Vector$double;
    LS3 native function slice(start:Number = 0, end:Number = 2147483647):Vector$double;
    LS3 native function splice(start:Number, deleteCount:Number, ...items):Vector$double;
    LS3 native function sort(compare:*):Vector$double;
    LS3 native function indexOf(value:Number, from:Number = 0):Number;
    LS3 native function lastIndexOf(value:Number, from:Number = 2147483647):Number;

    // A receiver of this vector type (null passes as null; anything else: TypeError 1034).
    private static function castToThisType(item:*):Vector$double { return item; }

    // The public functions of the prototype: each takes its receiver through castToThisType.
    Vector$double.prototype.push = function(...args):uint {
      var v:Vector$double = castToThisType(this);
      if (v.fixed) Error.throwError(RangeError, 1126);
      var n:uint = v.length;
      for (var i:uint = 0; i < args.length; i++) v[n + i] = args[i];
      return v.length;
    };
    Vector$double.prototype.toString = function():String { return castToThisType(this).LS3::toString(); };
    Vector$double.prototype.toLocaleString = function():String { return castToThisType(this).LS3::toLocaleString(); };
    Vector$double.prototype.join = function(separator:* = undefined):String {
      return castToThisType(this).LS3::join(separator === undefined ? "," : String(separator));
    };
    Vector$double.prototype.concat = function(...args):Vector$double { return castToThisType(this).LS3::concat.apply(null, args); };
    Vector$double.prototype.every = function(callback:*, thisObject:* = null):Boolean {
      return castToThisType(this).LS3::every(callback, thisObject);
    };
    Vector$double.prototype.filter = function(callback:*, thisObject:* = null):Vector$double {
      return castToThisType(this).LS3::filter(callback, thisObject);
    };
    Vector$double.prototype.forEach = function(callback:*, thisObject:* = null):void {
      castToThisType(this).LS3::forEach(callback, thisObject);
    };
    Vector$double.prototype.indexOf = function(value:*, from:* = undefined):Number {
      return castToThisType(this).LS3::indexOf(value, Number(from));
    };
    Vector$double.prototype.lastIndexOf = function(value:*, from:* = undefined):Number {
      return castToThisType(this).LS3::lastIndexOf(value, from === undefined ? Infinity : Number(from));
    };
    Vector$double.prototype.map = function(callback:*, thisObject:* = null):* {
      return castToThisType(this)._map(callback, thisObject);
    };
    Vector$double.prototype.pop = function():* { return castToThisType(this).LS3::pop(); };
    Vector$double.prototype.reverse = function():Vector$double { return castToThisType(this).LS3::reverse(); };
    Vector$double.prototype.shift = function():* { return castToThisType(this).LS3::shift(); };
    Vector$double.prototype.slice = function(start:* = undefined, end:* = undefined):Vector$double {
      return castToThisType(this).LS3::slice(start === undefined ? 0 : Number(start),
                                        end === undefined ? 2147483647 : Number(end));
    };
    Vector$double.prototype.some = function(callback:*, thisObject:* = null):Boolean {
      return castToThisType(this).LS3::some(callback, thisObject);
    };
    Vector$double.prototype.sort = function(compare:*):Vector$double { return castToThisType(this).LS3::sort(compare); };
    Vector$double.prototype.splice = function(start:*, deleteCount:*, ...items):Vector$double {
      var v:Vector$double = castToThisType(this);
      return v.LS3::splice.apply(v, [Number(start), Number(deleteCount)].concat(items));
    };
    Vector$double.prototype.unshift = function(...args):uint {
      var v:Vector$double = castToThisType(this);
      return v.LS3::unshift.apply(v, args);
    };
    Object._dontEnumPrototype(Vector$double.prototype);
  }

}

package vexcore {
  public const HIDE_NSURI_METHODS:uint = 1;
  public const INCLUDE_BASES:uint = 2;
  public const INCLUDE_INTERFACES:uint = 4;
  public const INCLUDE_VARIABLES:uint = 8;
  public const INCLUDE_ACCESSORS:uint = 16;
  public const INCLUDE_METHODS:uint = 32;
  public const INCLUDE_METADATA:uint = 64;
  public const INCLUDE_CONSTRUCTOR:uint = 128;
  public const INCLUDE_TRAITS:uint = 256;
  public const USE_ITRAITS:uint = 512;
  public const HIDE_OBJECT:uint = 1024;
  public const LUMIO10_FLAGS:uint = HIDE_NSURI_METHODS | INCLUDE_BASES | INCLUDE_INTERFACES | INCLUDE_VARIABLES |
                                    INCLUDE_ACCESSORS | INCLUDE_METHODS | INCLUDE_METADATA | INCLUDE_CONSTRUCTOR |
                                    INCLUDE_TRAITS | HIDE_OBJECT;

  internal native function describeTypeJSON(o:*, flags:uint):Object;

  // The XML form of a type description: the description object's parts as elements, in the order
  // bases, interfaces, constructor, variables, accessors, methods, metadata.
  public function describeType(value:*, flags:uint):XML {
    var o:Object = describeTypeJSON(value, flags);
    var x:XML = <type/>;
    x.@name = o.name;
    if (o.traits.bases.length) x.@base = o.traits.bases[0];
    x.@isDynamic = o.isDynamic;
    x.@isFinal = o.isFinal;
    x.@isStatic = o.isStatic;
    describeTraits(x, o.traits);
    var oi:Object = describeTypeJSON(value, flags | USE_ITRAITS);
    if (oi != null) {
      var f:XML = <factory/>;
      f.@type = oi.name;
      describeTraits(f, oi.traits);
      x.appendChild(f);
    }
    return x;
  }

  internal function describeTraits(x:XML, traits:Object):void {
    var i:uint;
    var e:XML;
    for (i = 0; traits.bases && i < traits.bases.length; i++) {
      e = <extendsClass/>;
      e.@type = traits.bases[i];
      x.appendChild(e);
    }
    for (i = 0; traits.interfaces && i < traits.interfaces.length; i++) {
      e = <implementsInterface/>;
      e.@type = traits.interfaces[i];
      x.appendChild(e);
    }
    if (traits.constructor != null) {
      e = <constructor/>;
      describeParams(e, traits.constructor);
      x.appendChild(e);
    }
    for (i = 0; traits.variables && i < traits.variables.length; i++) {
      var v:Object = traits.variables[i];
      e = v.access == "readonly" ? <constant/> : <variable/>;
      e.@name = v.name;
      e.@type = v.type;
      finish(e, v);
      x.appendChild(e);
    }
    for (i = 0; traits.accessors && i < traits.accessors.length; i++) {
      var a:Object = traits.accessors[i];
      e = <accessor/>;
      e.@name = a.name;
      e.@access = a.access;
      e.@type = a.type;
      e.@declaredBy = a.declaredBy;
      finish(e, a);
      x.appendChild(e);
    }
    for (i = 0; traits.methods && i < traits.methods.length; i++) {
      var m:Object = traits.methods[i];
      e = <method/>;
      e.@name = m.name;
      e.@declaredBy = m.declaredBy;
      e.@returnType = m.returnType;
      describeParams(e, m.parameters);
      finish(e, m);
      x.appendChild(e);
    }
    describeMetadata(x, traits.metadata);
  }

  internal function finish(e:XML, member:Object):void {
    if (member.uri != null) e.@uri = member.uri;
    if (member.metadata != null) describeMetadata(e, member.metadata);
  }

  internal function describeParams(x:XML, parameters:Object):void {
    for (var i:uint = 0; i < parameters.length; i++) {
      var f:XML = <parameter/>;
      f.@index = i + 1;
      f.@type = parameters[i].type;
      f.@optional = parameters[i].optional;
      x.appendChild(f);
    }
  }

  internal function describeMetadata(x:XML, list:Array):void {
    for (var i:uint = 0; list && i < list.length; i++) {
      var md:Object = list[i];
      var m:XML = <metadata/>;
      m.@name = md.name;
      for (var j:uint = 0; j < md.value.length; j++) {
        var arg:XML = <arg/>;
        arg.@key = md.value[j].key;
        arg.@value = md.value[j].value;
        m.appendChild(arg);
      }
      x.appendChild(m);
    }
  }
  public native function getQualifiedClassName(value:*):String;
  public native function getQualifiedSuperclassName(value:*):String;
}

// Bound methods: the function object a method read off an instance becomes.
[native(cls="MethodClosureClass", instance="MethodClosure", methods="auto", create="class")]
final class MethodClosure extends Function {
  public function MethodClosure() { super(); }

  override public function get prototype():* { return null; }
  override public function set prototype(p:*):void {
    Error.throwError(ReferenceError, 1074, "prototype", "MethodClosure");
  }
}

Object._init();
