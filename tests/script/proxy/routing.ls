// A Proxy subclass receives every property operation: names of multiname accesses as QNames, array
// indexes as decimal Strings, Atom names (the in operator) as they are.
import lumio.utils.Proxy;
import lumio.utils.lumio_proxy;

function describe(name:*):String {
  if (name is QName) {
    var q:QName = name;
    return "QName " + q.localName + (Logger.attribute(name) ? " (attribute)" : "");
  }
  return typeof name + " " + name;
}

class Logger extends Proxy {
  public var answer:*;
  private var names:Array = ["alpha", "beta"];
  public static var probe:Logger;

  public static function attribute(name:*):Boolean { return probe.lumio_proxy::isAttribute(name); }

  override lumio_proxy function getProperty(name:*):* {
    trace("get", describe(name));
    return "value of " + (name is QName ? QName(name).localName : name);
  }
  override lumio_proxy function setProperty(name:*, value:*):void { trace("set", describe(name), value); }
  override lumio_proxy function callProperty(name:*, ...rest):* {
    trace("call", describe(name), rest.length, rest.join("+"));
    return rest.length;
  }
  override lumio_proxy function hasProperty(name:*):Boolean {
    trace("has", describe(name));
    // (trace stays the global function inside a with over the proxy.)
    return String(name) != "trace" && answer;
  }
  override lumio_proxy function deleteProperty(name:*):Boolean {
    trace("delete", describe(name));
    return answer;
  }
  override lumio_proxy function getDescendants(name:*):* {
    trace("descendants", describe(name));
    return 7;
  }
  override lumio_proxy function nextNameIndex(index:int):int {
    trace("nextNameIndex", index);
    return index < names.length ? index + 1 : 0;
  }
  override lumio_proxy function nextName(index:int):String {
    trace("nextName", index);
    return names[index - 1];
  }
  override lumio_proxy function nextValue(index:int):* {
    trace("nextValue", index);
    return index * 100;
  }
}

var p:Logger = new Logger();
Logger.probe = p;
trace(p.x);
var computed:String = "x";
trace(p[computed]);
trace(p[5]);
p.y = 1;
p[6] = 2;
trace(p.f(1, 2));
trace(p.g());
trace(p.@a);
trace(p..d);
trace(p.lumio_proxy::isAttribute("a"));

// Deletion and membership pass the answer on (the declared Boolean result makes any value true or
// false before it arrives).
for each (var answer:* in [true, false, 0, "yes"]) {
  p.answer = answer;
  trace(String(answer), delete p.z, delete p[7], "z" in p, 8 in p);
}
// A false from hasProperty goes on along the prototype chain.
p.answer = false;
trace("toString" in p);

// for-in and for-each.
for (var name:String in p) trace("name", name);
for each (var value:* in p) trace("value", value);

// with: name lookups in the proxy's scope ask hasProperty, then read through getProperty.
p.answer = true;
with (p) {
  trace(w);
}
