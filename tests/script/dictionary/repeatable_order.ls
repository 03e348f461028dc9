// A Dictionary keyed by objects enumerates its keys in the same order in every run of the same
// program (the test runs it twenty times), strong and weak-keyed alike: keys made between objects of
// other sizes, keys that are functions and arrays, removed and re-added keys, a table grown past
// several sizes, and string keys beside object keys.
import lumio.utils.Dictionary;

class Node {
  public var label:String;
  public var padding:Array;
  public function Node(label:String, size:int) {
    this.label = label;
    padding = new Array(size);
  }
}

function labelOf(key:*):String {
  if (key is Node) return Node(key).label;
  if (key is Array) return "array" + key.length;
  if (key is Function) return "function";
  return "'" + key + "'";
}

function order(d:Dictionary):String {
  var text:String = "";
  for (var key:* in d) text += labelOf(key) + "=" + d[key] + " ";
  return text;
}

function values(d:Dictionary):String {
  var text:String = "";
  for each (var value:* in d) text += value + " ";
  return text;
}

function fill(d:Dictionary, keys:Array):void {
  var junk:Array = [];
  for (var i:int = 0; i < 40; i++) {
    var node:Node = new Node("n" + i, (i * 7) % 13);
    // Objects of other sizes in between, so that the keys' addresses follow no simple pattern.
    junk.push(new Array((i * 5) % 11), {a: i}, "s" + i);
    keys.push(node);
    d[node] = i;
  }
  var f:Function = function ():int { return 1; };
  var list:Array = [1, 2, 3];
  keys.push(f, list);
  d[f] = "f";
  d[list] = "list";
  d["text"] = "plain";
  d[7] = "seven";
}

for each (var weak:Boolean in [false, true]) {
  var keys:Array = [];
  var d:Dictionary = new Dictionary(weak);
  fill(d, keys);
  trace(weak ? "weak" : "strong");
  trace(order(d));
  trace(values(d));
  // Removed keys leave the order of the others; the same keys added again come back in one place.
  for (var i:int = 0; i < 40; i += 3) delete d[keys[i]];
  trace(order(d));
  for (i = 0; i < 40; i += 6) d[keys[i]] = "again" + i;
  trace(order(d));
  // A table grown well past its first sizes.
  var big:Dictionary = new Dictionary(weak);
  var bigKeys:Array = [];
  for (i = 0; i < 300; i++) {
    var node:Node = new Node("b" + i, i % 5);
    bigKeys.push(node);
    big[node] = i;
  }
  trace(values(big).substr(0, 400));
}
