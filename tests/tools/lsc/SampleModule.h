/*
 * Supplies source text for a two-package module and turns it into numbered copies. Both templates
 * are unfinished text until a caller passes them through numberedCopy, which puts the copy number
 * in place of each '@'. The two packages need the same number, because the first imports the
 * second by its numbered name. A template cannot hold an '@' that is meant to survive into the
 * source.
 */
#pragma once

// One sample module that uses every kind of definition, statement and operator, written once
// for the parser tests and the compiler tests. It is two packages: the first holds the
// interface, classes and functions that use the language, the second the classes the first
// imports. '@' stands for a copy number, so that copies of the module can live side by side
// (each copy also calls into the previous one, so copies depend on each other).

#include <string>
#include <string_view>

namespace lsc::testing {

// The raw string keeps backslashes, so the regular expression reaches the lexer as written.
// Results can be worked out by hand: main@ passes two rest arguments, so the label becomes
// "main2", and helper@([1, 2, 3], 4) gives (6 + 4) / 3. With operands taken from left to right,
// scene.closures()() adds inner() = 1, adder(2) = 2 + 1 + 1 = 4, fact(5) = 120 and no arguments,
// which is 125. The last loop runs twice: guarded goes from 0 to 1, then the throw takes it to 3.
inline constexpr const char* kScenePackageTemplate = R"-(package game.part@ {
  import game.part@.shapes.*;

  public namespace tools@ = "http://example.org/tools/@";
  use namespace tools@;

  public interface IUpdatable@ {
    function update(dt:Number):void;
    function get active():Boolean;
    function set active(value:Boolean):void;
  }

  public dynamic class Scene@ extends Base@ implements IUpdatable@ {
    public static const MAX_ACTORS:int = 64, MIN_ACTORS:int = 0;
    private static var instances:int = 0;
    protected var actors:Array = [];
    internal var names:Object = {first: "a", "second": 2, 3: null};
    tools@ var debug:Boolean = false;
    private var _active:Boolean;
    private var pattern:RegExp = /^[a-z]+\/(\d+)$/gi;

    instances = 0;
    trace("Scene class ready", MAX_ACTORS);

    public function Scene@(name:String = "scene", ...rest) {
      super(name);
      instances++;
      this.label = name + rest.length;
    }

    public function get active():Boolean { return _active; }

    public function set active(value:Boolean):void {
      _active = value;
    }

    override public function toString():String {
      return "[Scene " + super.toString() + "]";
    }

    tools@ function dump():String {
      var out:String = "", i:int, n:int = actors.length;
      for (i = 0; i < n; i++) {
        out += i > 0 ? ", " : "";
        out += String(actors[i]);
      }
      return out;
    }

    public function update(dt:Number):void {
      if (!_active) return;
      var remaining:Number = dt;
      outer: while (remaining > 0) {
        for each (var actor:Object in actors) {
          if (actor == null) continue;
          if (actor.dead) continue outer;
          actor.step(remaining);
        }
        remaining -= 1 / 60;
        if (remaining < 0.0001) break outer;
      }
      do {
        remaining += 0.5;
      } while (remaining < 0)
    }

    private function onFrame(e:Object):void {
      try {
        update(1 / 30);
      } catch (err:TypeError) {
        trace("type error", err.message);
      } catch (err:Error) {
        throw new Error("wrapped: " + err.message);
      } finally {
        tools@::debug = false;
      }
    }

    public function classify(value:*):String {
      switch (typeof value) {
        case "number":
          return value is int ? "int" : "number";
        case "string":
          return "string";
        case "object":
          if (value === null) return "null";
          return value instanceof Array ? "array" : "object";
        default:
          return "other";
      }
    }

    public function grade(score:int):String {
      switch (score) {
        case 0: return "none";
        case 1: return "low";
        case 2: return "mid";
        case 3: return "high";
        default: return "off";
      }
    }

    public function bits(a:uint, b:uint):uint {
      var c:uint = a & b | a ^ b;
      c <<= 2;
      c >>= 1;
      c >>>= 1;
      c &= 0xFF;
      c |= 0x100;
      c ^= 3;
      return ~c >>> 0;
    }

    public function logic(a:Boolean, b:Boolean):Boolean {
      var r:Boolean = a && b || !a && !b;
      r &&= a;
      r ||= b;
      return r != false && r !== null;
    }

    public function closures():Function {
      var count:int = 0;
      function inner():int {
        return ++count;
      }
      var adder:Function = function(x:int, y:int = 1):int {
        return x + y + count--;
      };
      var named:Function = function fact(n:int):int {
        return n <= 1 ? 1 : n * fact(n - 1);
      };
      return function():int { return inner() + adder(2) + named(5) + arguments.length; };
    }

    public function objects():void {
      var o:Object = new Object();
      var p:Object = new game.part@.shapes.Point@(1, 2);
      var q:* = new Base@("b");
      delete o.x;
      o["key"] = [1, , 3, ];
      for (var k:String in o) {
        trace(k, o[k]);
      }
      with (o) {
        key = void 0;
      }
      var s:String = (p as Object).toString();
      var t:Boolean = "key" in o && q is Base@;
      var u:Number = +s - -1 * (2 % 3) / 4;
      trace(s, t, u, int("7") + uint(8) + Number("9"), Boolean(u));
    }

    public static function count():int {
      return instances + MAX_ACTORS - Scene@.MIN_ACTORS;
    }
  }

  public class Base@ {
    public var label:String;
    public function Base@(label:String) { this.label = label; }
    public function toString():String { return label; }
    protected final function guard(value:*, fallback:* = null):* {
      return value === undefined ? fallback : value;
    }
  }

  internal function helper@(values:Array, ...extra):Number {
    var total:Number = 0;
    for (var i:int = 0; i < values.length; ++i) total += values[i];
    for each (var more:Number in extra) total += more;
    return total / Math.max(1, values.length);
  }

  public function main@():void {
    var scene:Scene@ = new Scene@("main", 1, 2);
    scene.active = true;
    scene.update(0.25);
    trace(scene, Scene@.count(), helper@([1, 2, 3], 4), scene.closures()());
    var guarded:int = 0;
    while (guarded < 3) {
      try {
        if (guarded == 1) throw new RangeError("one");
        guarded++;
      } catch (e:RangeError) {
        guarded += 2;
      }
    }
  }
}
)-";

inline constexpr const char* kShapesPackageTemplate = R"-(
package game.part@.shapes {
  public class Point@ {
    public var x:Number;
    public var y:Number;
    public function Point@(x:Number = 0, y:Number = 0) {
      this.x = x;
      this.y = y;
    }
    public function add(other:Point@):Point@ { return new Point@(x + other.x, y + other.y); }
    public function get length():Number { return Math.sqrt(x * x + y * y); }
    public static function distance(a:Point@, b:Point@):Number {
      var dx:Number = a.x - b.x, dy:Number = a.y - b.y;
      return Math.sqrt(dx * dx + dy * dy);
    }
  }
}
)-";

// `text` with every '@' replaced by `copy`.
inline std::string numberedCopy(std::string_view text, int copy) {
  // Converted once, outside the loop, since each '@' gets the same digits. The number becomes part
  // of identifiers, so copy 12 turns `Scene@` into `Scene12`, while a negative copy would put a
  // minus sign inside the name and break the source.
  const std::string suffix = std::to_string(copy);
  std::string result;
  for (char c : text) {
    // Characters are matched with no regard for context, so an '@' within a string literal is
    // replaced as well: the namespace URI ends in the copy number, which keeps the namespaces of
    // two copies apart.
    if (c == '@') {
      result += suffix;
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace lsc::testing
