// The prototype functions of the value classes on receivers of another type: TypeError #1004
// naming the function.
function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e.errorID, e.message);
  }
}

attempt("Boolean.prototype.toString on 1", function():* { return Boolean.prototype.toString.call(1); });
attempt("Boolean.prototype.valueOf on 1", function():* { return Boolean.prototype.valueOf.call(1); });
attempt("Number.prototype.toString on a string", function():* { return Number.prototype.toString.call("1"); });
attempt("Number.prototype.valueOf on a string", function():* { return Number.prototype.valueOf.call("1"); });
attempt("int.prototype.toString on -1.5", function():* { return int.prototype.toString.call(-1.5); });
attempt("uint.prototype.valueOf on -1.5", function():* { return uint.prototype.valueOf.call(-1.5); });
attempt("int.prototype.valueOf on 2.5", function():* { return int.prototype.valueOf.call(2.5); });
attempt("String.prototype.toString on 1", function():* { return String.prototype.toString.call(1); });
attempt("String.prototype.valueOf on 1", function():* { return String.prototype.valueOf.call(1); });
