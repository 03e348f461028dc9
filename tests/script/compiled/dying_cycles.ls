// Objects that die together in a sweep while they point at live objects, at each other and at texts
// made at run time: cycles (which only the sweep frees) through typed, Object and untyped slots and
// arrays, anchors replaced while dead cycles still point at them, and the live structure read back
// whole after every round. A weak-keyed Dictionary loses only keys nobody holds.
import lumio.utils.Dictionary;

class Anchor {
  public var id:int;
  public var label:String;
  public var visits:int = 0;
  public function Anchor(id:int) {
    this.id = id;
    label = "anchor-" + id;
  }
}

class Link {
  public var next:Link;
  public var anchor:Anchor;
  public var any:*;
  public var held:Object;
  public var text:String;
  public function Link(anchor:Anchor, text:String) {
    this.anchor = anchor;
    this.text = text;
    anchor.visits++;
  }
}

var anchors:Vector.<Anchor> = new Vector.<Anchor>();
for (var a:int = 0; a < 8; a++) anchors.push(new Anchor(a));
var keeper:Link = new Link(anchors[0], "keeper");
var weak:Dictionary = new Dictionary(true);
var kept:Array = [];

function makeCycle(round:int):void {
  var first:Link = new Link(anchors[round % 8], "first-" + round);
  var second:Link = new Link(anchors[(round * 3) % 8], "second-" + round);
  first.next = second;
  second.next = first;
  first.any = second;
  second.held = [first, anchors[round % 8], "t" + round];
  var key:Object = {round: round};
  weak[key] = first;
  if (round % 10 == 0) {
    kept.push(key);
    keeper = new Link(anchors[round % 8], "keeper-" + round);
    keeper.any = first;
  }
}

function check(round:int):String {
  var sum:int = 0;
  for (var i:int = 0; i < anchors.length; i++) {
    if (anchors[i].label != "anchor-" + anchors[i].id) return "anchor " + i + " lost its label";
    sum += anchors[i].visits;
  }
  var reached:Link = keeper.any as Link;
  if (reached.next.next != reached || reached.next.text != "second-" + (reached.text.substr(6))) return "keeper's cycle broken";
  return String(sum);
}

for (var round:int = 0; round < 120; round++) {
  makeCycle(round);
  if (round % 40 == 39) {
    // The anchor dies while dead cycles still point at it; a new one takes its place.
    anchors[round % 8] = new Anchor(100 + round);
    trace("round", round, check(round));
  }
}
trace("final", check(round), keeper.text, (keeper.any as Link).text, (keeper.any as Link).next.anchor.label);
var held:int = 0;
for each (var key:Object in kept) if (weak[key] is Link) held++;
trace("weak keys held", held, "of", kept.length);
