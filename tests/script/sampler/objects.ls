// New-object samples on lsrun: every script object made while sampling is announced with its class,
// the sample shows the object while it lives, and clearing the samples forgets them.
import lumio.sampler.*;

class Widget {
  public var label:String;
  public function Widget(label:String) { this.label = label; }
}

class Gadget extends Widget {
  public function Gadget() { super("gadget"); }
}

var kept:Array = [];
startSampling();
for (var i:int = 0; i < 3; i++) kept.push(new Widget("w" + i));
kept.push(new Gadget());
var plain:Object = {};
var sampledClosure:Function = function ():void {};
pauseSampling();

var widgets:Array = [];
var gadgets:int = 0;
var plainType:Class = null;
var closureType:Class = null;
var ids:Object = {};
var uniqueIds:Boolean = true;
for each (var sample:Sample in getSamples()) {
  var made:NewObjectSample = sample as NewObjectSample;
  if (made == null) continue;
  if (ids[made.id]) uniqueIds = false;
  ids[made.id] = true;
  if (made.type == Widget && made.size >= getSize(made.object)) widgets.push(made.object.label);
  if (made.type == Gadget) gadgets++;
  if (made.object === plain) plainType = made.type;
  if (made.object === sampledClosure) closureType = made.type;
}
trace("widgets", widgets.join(","));
trace("gadgets", gadgets);
trace("plain object", plainType == Object, "closure", closureType == Function);
trace("ids unique", uniqueIds);

// A new-object sample's stack shows where the object was made.
function makeOne():Widget { return new Widget("inner"); }
clearSamples();
startSampling();
kept.push(makeOne());
pauseSampling();
for each (sample in getSamples()) {
  made = sample as NewObjectSample;
  if (made != null && made.type == Widget) {
    var top:String = made.stack[0].name;
    trace("made in", top.substr(top.lastIndexOf(":") + 1), made.object.label, made.object === kept[4]);
  }
}

// Cleared samples are gone; an id from before the clear names nothing.
var lastId:Number = 0;
for each (sample in getSamples()) if (sample is NewObjectSample) lastId = (sample as NewObjectSample).id;
clearSamples();
var stale:NewObjectSample = new NewObjectSample();
stale.id = lastId;
trace("after clear", getSampleCount(), stale.type, stale.object);
stopSampling();
