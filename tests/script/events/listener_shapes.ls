// Listeners of every shape hear an event the same way, however the engine calls them (compiled
// listeners that take the event as it is are entered directly): what each receives as its argument and
// receiver, and the errors of those that cannot take it (reported like uncaught errors while the
// dispatch goes on).
import lumio.events.*;

class Holder {
  public var name:String;
  public function Holder(name:String) { this.name = name; }
  public function onEvent(event:Event):void { trace(name + " method:", event.type, this.name); }
  public function onAny(event:*):int { trace(name + " untyped method:", event.type); return 1; }
}

var global:Object = this;
var dispatcher:EventDispatcher = new EventDispatcher();
var shapes:Array = [
  ["typed", function(event:Event):void { trace("typed:", event.type, this == global); }],
  ["untyped", function(event):void { trace("untyped:", event.type); }],
  ["any", function(event:*):void { trace("any:", event.type); }],
  ["object", function(event:Object):void { trace("object:", event.type); }],
  ["string", function(event:String):void { trace("string:", event); }],
  ["returns", function(event:Event):Number { trace("returns:", event.type); return 1.5; }],
  ["optional", function(event:Event, extra:int = 7):void { trace("optional:", event.type, extra); }],
  ["rest", function(event:Event, ...rest):void { trace("rest:", event.type, rest.length); }],
  ["only rest", function(...rest):void { trace("only rest:", rest[0].type, rest.length); }],
  ["arguments", function(event:Event):void { trace("arguments:", arguments.length, arguments[0] == event); }],
  ["none", function():void { trace("none: called"); }],
  ["two", function(event:Event, second:Event):void { trace("two: called"); }]
];
for each (var shape:Array in shapes) dispatcher.addEventListener("ping", shape[1]);
var strong:Holder = new Holder("strong");
var weak:Holder = new Holder("weak");
dispatcher.addEventListener("ping", strong.onEvent);
dispatcher.addEventListener("ping", strong.onAny);
dispatcher.addEventListener("ping", weak.onEvent, false, 0, true);

trace("-- an Event");
trace("answer:", dispatcher.dispatchEvent(new Event("ping")));
// A listener typed with a subclass hears instances of it (the base Event would fail its coercion).
dispatcher.addEventListener("ping", function(event:ProgressEvent):void { trace("subclass:", event.bytesLoaded); });
trace("-- a subclass of Event");
trace("answer:", dispatcher.dispatchEvent(new ProgressEvent("ping", false, false, 3, 9)));
trace("the program goes on");
