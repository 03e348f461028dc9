// QName: construction from names, namespaces and other QNames, the uri and localName getters,
// toString, enumeration, equality and the prototype's toString.

var plain:QName = new QName();
trace("empty:", "[" + plain.localName + "]", "[" + plain.uri + "]", "[" + plain + "]");
var any:QName = new QName("*");
trace("wildcard:", any.localName, any.uri, any);
trace("null ns:", new QName(null, "a").uri, new QName(null, "a"));
trace("empty uri:", "[" + new QName("", "a").uri + "]", new QName("", "a"));
trace("uri:", new QName("http://x", "a"), new QName(new Namespace("p", "http://y"), "b").uri);
var q:QName = new QName("http://x", "a");
trace("same object:", new QName(q) === q, QName(q) === q, q.valueOf() === q);
trace("copy with undefined ns:", new QName(undefined, q).uri, new QName(undefined, q).localName);
trace("name from QName:", new QName("http://z", q), new QName("http://z", q).localName);
trace("wildcard in ns:", new QName("http://x", "*").localName, new QName("http://x", "*"));
trace("undefined name:", "[" + new QName("http://x", undefined).localName + "]");

// A trailing private-use character of the URI is not printed.
trace("marker:", new QName("http://x" + String.fromCharCode(0xE000), "a"),
      new QName(String.fromCharCode(0xE005), "b"));

var names:Array = [];
for (var k:String in q) names.push(k);
trace("names:", names.join(","));
var values:Array = [];
for each (var v:* in q) values.push(v);
trace("values:", values.join(","));

trace("equal:", new QName("http://x", "a") == q, new QName("http://x", "b") == q, new QName("a") == new QName("a"));

trace("proto:", "[" + QName.prototype.toString() + "]", QName.length);
try {
  QName.prototype.toString.call({});
} catch (e:TypeError) {
  trace(e.errorID, e.message);
}
