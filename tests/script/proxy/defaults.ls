// Proxy's own bodies throw IllegalOperationError, one id per method; isAttribute is native.
import lumio.utils.Proxy;
import lumio.utils.lumio_proxy;
import lumio.errors.IllegalOperationError;

class Bare extends Proxy {}

class CountsOnly extends Proxy {
  override lumio_proxy function nextNameIndex(index:int):int { return index == 0 ? 1 : 0; }
}

function attempt(what:String, action:Function):void {
  try {
    action();
    trace(what, "returned");
  } catch (e:IllegalOperationError) {
    trace(what, e.errorID, e.message);
  }
}

var p:Bare = new Bare();
attempt("get", function():void { p.x; });
attempt("set", function():void { p.x = 1; });
attempt("call", function():void { p.f(); });
attempt("has", function():void { "x" in p; });
attempt("delete", function():void { delete p.x; });
attempt("descendants", function():void { p..x; });
attempt("for-in", function():void { for (var n:String in p) trace(n); });
var c:CountsOnly = new CountsOnly();
attempt("nextName", function():void { for (var n:String in c) trace(n); });
attempt("nextValue", function():void { for each (var v:* in c) trace(v); });
trace(p.lumio_proxy::isAttribute(new QName("a")), p.lumio_proxy::isAttribute(null));
trace(p is Proxy, p is Bare);
