// Boolean and Namespace: conversions, the prototype functions and their receiver checks, and the
// namespace constructor's prefix rules.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

trace("Boolean", Boolean(), Boolean(""), Boolean("false"), Boolean(0), Boolean(-0), Boolean(NaN), Boolean(null),
      Boolean({}), new Boolean(""), typeof new Boolean(1), Boolean(1, 0));
var t:Boolean = true;
trace("methods", t.toString(), t.valueOf(), false.toString());
attempt("Boolean.prototype.toString on its prototype", function():* { return Boolean.prototype.toString.call(Boolean.prototype); });
attempt("Boolean.prototype.valueOf on its prototype", function():* { return Boolean.prototype.valueOf.call(Boolean.prototype); });
attempt("Boolean.prototype.toString on true", function():* { return Boolean.prototype.toString.call(true); });

var ns:Namespace = new Namespace("p", "http://example.com/p");
trace("namespace", ns.prefix, ns.uri, ns, ns.toString(), ns.valueOf());
var plain:Namespace = new Namespace("http://example.com/q");
trace("one argument", plain.prefix, plain.uri);
var none:Namespace = new Namespace();
trace("no argument", "[" + none.uri + "]", "[" + none.prefix + "]");
var empty:Namespace = new Namespace("", "");
trace("two empty", "[" + empty.uri + "]", "[" + empty.prefix + "]");
trace("copied", new Namespace(ns).prefix, new Namespace(ns).uri, new Namespace(ns) == ns);
trace("bad prefix dropped", new Namespace("1x", "http://a").prefix);
trace("call returns the same", Namespace(ns) === ns, Namespace("http://b").uri);
attempt("prefix with no namespace", function():* { return new Namespace("p", ""); });
attempt("Namespace.prototype.toString on its prototype", function():* { return "[" + Namespace.prototype.toString.call(Namespace.prototype) + "]"; });
attempt("Namespace.prototype.valueOf on its prototype", function():* { return "[" + Namespace.prototype.valueOf.call(Namespace.prototype) + "]"; });
attempt("Namespace.prototype.toString on a string", function():* { return Namespace.prototype.toString.call("s"); });
attempt("Namespace.prototype.valueOf on a namespace", function():* { return Namespace.prototype.valueOf.call(ns); });
trace("lengths", Namespace.length, Boolean.length, Class.length);
