// Dictionary keys: objects are keys by identity, everything else is an ordinary dynamic property.
import lumio.utils.Dictionary;

class Key {
  public var id:String;
  public function Key(id:String) { this.id = id; }
  public function toString():String { return "same"; }
}

function show(d:Dictionary):String {
  var names:Array = [];
  for (var k:* in d) {
    names.push(typeof k + ":" + (k is Key ? "Key " + Key(k).id : String(k)) + "=" + d[k]);
  }
  names.sort();
  return names.join(" ");
}

function check(d:Dictionary):void {
  var a:Key = new Key("a");
  var b:Key = new Key("b");
  // Two objects with the same string form are two keys; the string form is a third.
  d[a] = 1;
  d[b] = 2;
  trace(d[a], d[b], d["same"]);
  d["same"] = "text";
  trace(d[a], d[b], d["same"]);
  // The same object through another reference finds the same entry.
  var alias:Object = a;
  d[alias] += 10;
  trace(d[a]);
  // Membership and deletion by identity; an absent object key reads undefined and deletes with true.
  var stranger:Key = new Key("c");
  trace(a in d, stranger in d, "same" in d, d[stranger]);
  trace(delete d[stranger], delete d[b], b in d, d[b]);
  // Integer names and their decimal text are one key; null and true go by their text.
  d[5] = "five";
  d[null] = "null value";
  d[true] = "yes";
  trace(d["5"], d["null"], d["true"]);
  trace(show(d));
  var sum:int = 0;
  for each (var v:* in d) if (v is int) sum += v;
  trace(sum);
}

trace("strong");
check(new Dictionary());
trace("weak keys");
check(new Dictionary(true));

// A Dictionary prints as the text "Dictionary" in JSON; toJSON is not enumerable.
var d:Dictionary = new Dictionary();
d.x = 1;
trace(JSON.stringify(d), JSON.stringify({inner: d}));
var protoNames:int = 0;
for (var p:String in Dictionary.prototype) protoNames++;
trace(protoNames, Dictionary.prototype.toJSON("k"));

// Classes derived from Dictionary take object keys too.
dynamic class Registry extends Dictionary {
  public function Registry() { super(true); }
}
class Sealed extends Dictionary {}
var r:Registry = new Registry();
var s:Sealed = new Sealed();
var o:Object = {};
r[o] = "registered";
s[o] = "sealed";
r.name = "plain";
trace(r[o], s[o], r.name, r["[object Object]"], o in r, o in s);
trace(show(r));
