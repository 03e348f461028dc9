// The sampler's script interface on lsrun (which gives every core a sampler): sizes of values, the
// member-name iterator, saved receivers and scopes of closures, and the sample functions while no
// sample has been taken.
import lumio.sampler.*;

class Base {
  public var baseField:int;
  public function baseMethod():void {}
}

class Derived extends Base {
  public var derivedField:String;
  public function get readable():int { return 1; }
  public function set writable(value:int):void {}
  public static var counter:int;
  public function derivedMethod():int { return 1; }
}

// The local names an iterator yields, in its order.
function names(iterator:Object):Array {
  var all:Array = [];
  for each (var name:QName in iterator) all.push(name.localName);
  return all;
}

function has(list:Array, name:String):Boolean { return list.indexOf(name) >= 0; }

trace("sizes", getSize(1.5), getSize(7), getSize(null), getSize(undefined), getSize(true));
trace("sized", getSize("some text") > 0, getSize(new Derived()) > 0, getSize([1, 2, 3]) > 0);

var instanceNames:Array = names(getMemberNames(new Derived()));
trace("instance", has(instanceNames, "derivedField"), has(instanceNames, "derivedMethod"),
      has(instanceNames, "baseField"), has(instanceNames, "baseMethod"), has(instanceNames, "counter"));
// Its own class's names come before its base's.
trace("own first", instanceNames.indexOf("derivedField") < instanceNames.indexOf("baseField"));
var classInstanceNames:Array = names(getMemberNames(Derived, true));
trace("class instances", has(classInstanceNames, "derivedField"), has(classInstanceNames, "counter"));
var classNames:Array = names(getMemberNames(Derived));
trace("class", has(classNames, "counter"), has(classNames, "derivedField"));
trace("not objects", getMemberNames(null), getMemberNames(5), getMemberNames("text"));
// for in runs once with an undefined name, and the iterator is spent afterwards.
var iterator:Object = getMemberNames(new Derived());
var passes:int = 0;
for (var key:* in iterator) {
  ++passes;
  trace("for in", key);
}
trace("passes", passes, names(iterator).length);

var derived:Derived = new Derived();
var bound:Function = derived.derivedMethod;
trace("saved this", getSavedThis(bound) === derived, getSavedThis(function():void {}));
function makeCounter():Function {
  var count:int = 0;
  return function():int { return ++count; };
}
var scopes:Array = getLexicalScopes(makeCounter());
trace("scopes", scopes is Array, scopes.length > 0);

function attempt(what:String, action:Function):void {
  try {
    trace(what, action());
  } catch (e:Error) {
    trace(what, e.errorID, e.message);
  }
}
attempt("getter", function():* { return isGetterSetter(derived, new QName("", "readable")); });
attempt("setter only", function():* { return isGetterSetter(derived, new QName("", "writable")); });
attempt("method", function():* { return isGetterSetter(derived, new QName("", "derivedMethod")); });
attempt("field", function():* { return isGetterSetter(derived, new QName("", "baseField")); });
attempt("not an object", function():* { return isGetterSetter(5, new QName("", "readable")); });
attempt("no name", function():* { return isGetterSetter(derived, null); });
// A part of a longer string shows the longer one's text.
var whole:String = "a long enough text to be shared by its parts";
trace("master", getMasterString("plain"), getMasterString(whole.substr(7, 20)) == whole);

setSamplerCallback(function():void { trace("never"); });
trace("no samples", getSampleCount(), getSamples());
// The label is made first: a string made while sampling has a sample of its own.
var label:String = "sampling";
startSampling();
pauseSampling();
startSampling();
clearSamples();
// Cleared, and no script method has been entered or left since (natives are no safe points).
trace(label, getSampleCount());
stopSampling();
trace("stopped", getSampleCount());
