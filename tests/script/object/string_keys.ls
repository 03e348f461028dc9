// An object used as a dictionary, keyed by strings made at run time (joins of a few short pieces,
// parts of longer texts, numbers' texts): counted with `in`, read, written, deleted and enumerated;
// the same keys on the prototype, on instances of classes that declare public members, under an
// attribute name and under a namespace, where the declared names and the other rules answer.
namespace extra = "http://example.org/extra";

class Declares {
  public var count:int = 3;
  public function describe():String { return "declared"; }
  public function get size():int { return 9; }
  extra var hidden:String = "in extra";
}

dynamic class Open {
  public var count:int = 5;
}

const PIECES:Array = ["ka", "lo", "mi", "\u0416", "ne"];
var seed:int = 7;

function next():int {
  seed = seed * 16807 % 2147483647;
  return seed;
}

function joined():String {
  var word:String = "";
  for (var i:int = 0; i < 2 + next() % 2; i++) word += PIECES[next() % PIECES.length];
  return word;
}

var counts:Object = {};
var order:Array = [];
for (var n:int = 0; n < 60; n++) {
  var word:String = joined();
  if (word in counts) counts[word]++;
  else {
    counts[word] = 1;
    order.push(word);
  }
}
var listed:Array = [];
for each (var w:String in order) listed.push(w + "=" + counts[w]);
trace(listed.join(" "));

// The keys read again through equal texts made another way: parts of a longer text and joins.
var long:String = "kakamilo\u0416ne";
trace(long.substring(0, 4) in counts, counts[long.substring(0, 4)], counts["mi" + "lo"], counts[long.substr(6, 4)],
      counts[long.substr(2, 4)]);
// Deleted keys are gone from reads, `in` and enumeration; others stay.
var removed:int = 0;
for each (w in order) {
  if (counts[w] < 2) {
    delete counts[w];
    removed++;
  }
}
var left:Array = [];
for (var key:String in counts) left.push(key);
left.sort();
trace(removed, left.length, left.join(","), order[0] in counts, counts[order[0]]);

// Names the prototype answers, numbers' texts and the empty text.
Object.prototype.shared = "from the prototype";
var plain:Object = {};
plain["7"] = "seven";
plain[""] = "empty";
trace("shared" in plain, plain["shared"], "toString" in plain, "hasOwnProperty" in plain, "absent" in plain);
trace(7 in plain, "7" in plain, plain[7], plain["" + 7], "" in plain, plain[""], delete plain["7"], 7 in plain);
delete Object.prototype.shared;
trace("shared" in plain, plain["shared"]);

// A class's declared public members are in it; names of another namespace and dynamic ones of an
// instance of a dynamic class beside its declared ones.
var declares:Declares = new Declares();
trace("count" in declares, "describe" in declares, "size" in declares, "hidden" in declares, "other" in declares);
trace(declares["count"], declares["describe"](), declares["size"], declares.extra::["hidden"]);
var open:Open = new Open();
open["count"] = 6;
open["more"] = "dynamic";
trace("count" in open, open["count"], open.count, "more" in open, open["more"], delete open["count"], open.count);

// An attribute name and a namespace on a plain object reach no dynamic property.
var keyed:Object = {name: "value"};
var attribute:String = "name";
try {
  trace(keyed.@[attribute]);
} catch (e:Error) {
  trace(e.name, e.errorID);
}
try {
  keyed.extra::[attribute] = "qualified";
} catch (e:Error) {
  trace(e.name, e.errorID);
}
trace(keyed[attribute]);
try {
  trace(keyed.extra::[attribute]);
} catch (e:Error) {
  trace(e.name, e.errorID);
}
