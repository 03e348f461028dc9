// Invocation counts on lsrun (which gives every core a sampler): methods, getters and setters along
// the class chain, a constructor, a function stored in a slot, a dynamic function property and a
// global function; names that count nothing answer -1.
import lumio.sampler.*;

class Counter {
  public var handler:Function = function ():void {};
  private var stored:int;
  public function Counter() {}
  public function tick():void {}
  public function get value():int { return stored; }
  public function set value(v:int):void { stored = v; }
  public function set writeOnly(v:int):void {}
}

class SubCounter extends Counter {
  override public function tick():void { super.tick(); }
}

package {
  public function globalHelper():int { return 1; }
}

function fileHelper():void {}

var c:Counter = new Counter();
for (var i:int = 0; i < 5; i++) c.tick();
for (i = 0; i < 3; i++) c.value = i;
var read:int = 0;
for (i = 0; i < 4; i++) read += c.value;
c.handler();
c.handler();
var sub:SubCounter = new SubCounter();
sub.tick();
sub.tick();
new Counter();
for (i = 0; i < 7; i++) globalHelper();
fileHelper();

// Counter's tick: five direct calls and the two super calls of SubCounter's override.
trace("method", getInvocationCount(c, new QName("", "tick")));
trace("getter", getGetterInvocationCount(c, new QName("", "value")));
trace("setter", getSetterInvocationCount(c, new QName("", "value")));
trace("accessor as method", getInvocationCount(c, new QName("", "value")));
trace("no getter", getGetterInvocationCount(c, new QName("", "writeOnly")));
trace("slot function", getInvocationCount(c, new QName("", "handler")));
trace("override", getInvocationCount(sub, new QName("", "tick")));
// Two Counters and the super constructor call of the SubCounter.
trace("constructor", getInvocationCount(Counter, null));
trace("global", getInvocationCount(null, new QName("", "globalHelper")));
// A name private to its file is not found under the public namespace.
trace("file-private", getInvocationCount(null, new QName("", "fileHelper")));
trace("missing", getInvocationCount(c, new QName("", "nothing")), getInvocationCount(null, new QName("", "nothing")));

var dynamicObject:Object = {};
dynamicObject.run = function ():void {};
dynamicObject.run();
dynamicObject.text = "no function";
trace("dynamic", getInvocationCount(dynamicObject, new QName("", "run")),
      getInvocationCount(dynamicObject, new QName("", "text")));

trace("isGetterSetter", isGetterSetter(c, new QName("", "tick")), isGetterSetter(c, new QName("", "writeOnly")),
      isGetterSetter(c, new QName("", "value")));
