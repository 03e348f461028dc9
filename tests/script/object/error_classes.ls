// The Error classes: construction, names and messages, text forms, errorID, throwError with its
// placeholders, and the lumio.errors classes that keep the name "Error".
import lumio.errors.IOError;
import lumio.errors.EOFError;
import lumio.errors.MemoryError;
import lumio.errors.IllegalOperationError;

trace(new Error(), new Error("x"), new Error(undefined), new Error(null), new Error(""), new Error(12));
var typed:TypeError = new TypeError("m", 5);
trace(typed.name, typed.message, typed.errorID, typed, typed is Error, typed is TypeError);
trace(new Error("m", "abc").errorID, new Error("m", 3.9).errorID, new Error("m", -2.5).errorID, new Error("m", 4294967297).errorID,
      new Error("m", "12").errorID, new Error().errorID);

// Every core class names itself; the lumio.errors classes keep "Error" on their instances.
var classes:Array = [Error, DefinitionError, EvalError, RangeError, ReferenceError, SecurityError, SyntaxError, TypeError,
                     URIError, VerifyError, UninitializedError, ArgumentError];
var names:Array = [];
for each (var c:Class in classes) {
  var e:Error = new c("text", 1);
  names.push(e.name + "/" + c.prototype.name + "/" + c.length + "/" + (e is Error));
}
trace(names.join(" "));
for each (var p:Class in [IOError, EOFError, MemoryError, IllegalOperationError]) {
  var plain:Error = new p("m");
  trace(p.prototype.name, plain.name, plain, plain.errorID, plain is Error);
}
trace(new EOFError("eof") is IOError, new IOError("io", 7).errorID);

// The prototype carries the defaults; toString is not enumerable; the instance slots are writable.
trace(Error.prototype.name, Error.prototype.message, Error.prototype.toString(), Error.length);
var listed:Array = [];
for (var key:String in Error.prototype) listed.push(key);
trace("enumerable:", listed.length);
var changed:Error = new RangeError("first");
changed.message = "second";
changed.name = "Renamed";
trace(changed, changed is RangeError);
changed.message = "";
trace(changed);
var dynamicError:Error = new Error("d");
dynamicError.extra = 1;
trace(dynamicError.extra);

// throwError: the class, the number, %1 to %6 from the extra arguments, missing ones empty.
function thrown(f:Function):String {
  try {
    f();
  } catch (e:Error) {
    return e.name + " " + e.errorID + " [" + e.message + "]";
  }
  return "nothing thrown";
}
trace(thrown(function():void { Error.throwError(RangeError, 1506); }), Error.getErrorMessage(1506));
trace(thrown(function():void { Error.throwError(ArgumentError, 2007, "x"); }));
trace(thrown(function():void { Error.throwError(TypeError, 1034, "a"); }));
trace(thrown(function():void { Error.throwError(TypeError, 1034, "a", "b", "c"); }));
trace(thrown(function():void { Error.throwError(ReferenceError, 1069, "p", "$&"); }));
trace(thrown(function():void { Error.throwError(IOError, 2038); }));
trace(thrown(function():void { Error.throwError(null, 1034); }) != "nothing thrown");
trace(Error.getErrorMessage(1034), Error.getErrorMessage(0), Error.getErrorMessage(-1));

// getStackTrace answers null when traces are off, else the text form and a line end first.
var traced:String = new Error("t").getStackTrace();
trace(traced == null || traced.indexOf("Error: t\n") == 0);

// Errors raised by the VM are instances of these classes.
try {
  var missing:Object = null;
  missing.x = 1;
} catch (vmError:TypeError) {
  trace(vmError.name, vmError.errorID, vmError is TypeError, Object.prototype.toString.call(vmError));
}
