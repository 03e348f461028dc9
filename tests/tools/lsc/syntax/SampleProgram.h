/*
 * Holds one constant, the source text of a program in the language under test, as ready input for
 * parser tests. A single package wraps an interface, two classes and a function, whose bodies run
 * through loops, labels, exception handling, closures, namespaces and literals. The code is there
 * for its syntax: it puts constructs that are easily confused side by side, such as a regular
 * expression and divisions, or a getter and a method.
 */
#pragma once

// A valid program of about two hundred lines that uses most of the language. The robustness test
// parses every prefix of it; it starts with its package so that each cut inside leaves it unclosed.
namespace lsc::testing {

// The raw string hands backslashes to the lexer untouched, so the pattern and the escapes in the
// quoted text arrive as written; the program itself must not contain the closing sequence of the
// literal. The first brace opens the package and the last one closes it, with only a newline after
// it, so new code belongs between them. Several odd spellings are deliberate syntax and should
// survive tidying: the hole and trailing comma in [1, , 3, ], new Scene without parentheses, the
// do loop without a final semicolon, and the break out of a labelled block that is no loop.
inline constexpr const char* kSampleProgram = R"-(package game.sample {
    import lumio.display.Sprite;
    import lumio.events.*;

    use namespace tools_internal;

    public namespace tools_internal = "http://example.org/tools";

    [Event(name="tick", type="game.sample.TickEvent")]
    [Frame(factoryClass="game.sample.Loader", "bare")]
    public interface IUpdatable extends IDisposable, IPausable {
        function update(dt:Number):void;
        function get active():Boolean;
        function set active(value:Boolean):void;
    }

    public dynamic class Scene extends Sprite implements IUpdatable {
        public static const MAX_ACTORS:int = 64, MIN_ACTORS:int = 0;
        private static var instances:int = 0;
        protected var actors:Array = [];
        internal var names:Object = {first: "a", "second": 2, 3: null};
        tools_internal var debug:Boolean = false;
        private var _active:Boolean;
        private var pattern:RegExp = /^[a-z]+\/(\d+)$/gi;

        instances = 0;
        trace("Scene class ready");

        public function Scene(name:String = "scene", ...rest) {
            super();
            instances++;
            this.name = name + rest.length;
            addEventListener(Event.ENTER_FRAME, onFrame, false, 0, true);
        }

        public function get active():Boolean { return _active; }

        public function set active(value:Boolean):void {
            _active = value;
        }

        override public function toString():String {
            return "[Scene " + super.toString() + "]";
        }

        public native function nativeTick(frames:uint):void;

        tools_internal function dump():String {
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

        private function onFrame(e:Event):void {
            try {
                update(1 / 30);
            } catch (err:TypeError) {
                trace("type error", err.message);
            } catch (err:Error) {
                throw new Error("wrapped: " + err.message);
            } finally {
                tools_internal::debug = false;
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
            return function():int { return inner() + adder(2) + named(5); };
        }

        public function objects():void {
            var o:Object = new Object();
            var p:Object = new game.sample.Point(1, 2);
            var q:* = new Scene;
            delete o.x;
            o["key"] = [1, , 3, ];
            for (var k:String in o) {
                trace(k, o[k]);
            }
            with (o) {
                key = void 0;
            }
            var s:String = (p as Object).toString();
            var n:Number = int(s) + Number("1.5e3") + .5 + 1e-3;
            var t:String = 'it\'s "quoted"\t\u0041\x42';
            var r:Boolean = "key" in o;
            trace(n, t, r, q, arguments.length);
            names[tools_internal::["debug"]] = public::toString;
        }
    }

    internal final class Point {
        public var x:Number;
        public var y:Number;

        public function Point(x:Number = 0, y:Number = 0) {
            this.x = x;
            this.y = y;
        }

        public function add(other:Point):Point {
            return new Point(x + other.x, y + other.y);
        }

        public function length():Number {
            return Math.sqrt(x * x + y * y);
        }

        public static function distance(a:Point, b:Point):Number {
            var dx:Number = a.x - b.x, dy:Number = a.y - b.y;
            return Math.sqrt(dx * dx + dy * dy);
        }
    }

    public function helper(items:Array):int {
        var total:int = 0;
        var i:int = items.length;
        while (i--) {
            total += items[i] % 7;
        }
        label: {
            if (total > 100) break label;
            total = -total;
        }
        return total;
    }
}
)-";

}  // namespace lsc::testing
