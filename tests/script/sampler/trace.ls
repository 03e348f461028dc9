// Trace on lsrun, which attaches no debugger: levels read 0 and nothing is kept, but the listener is
// still checked to be a function.
import lumio.trace.Trace;

Trace.setLevel(Trace.METHODS_AND_LINES, Trace.FILE);
Trace.setLevel(Trace.METHODS, Trace.LISTENER);
trace("levels", Trace.getLevel(Trace.FILE), Trace.getLevel(Trace.LISTENER), Trace.getLevel());
trace("set listener", Trace.setListener(function (file:String, line:int, method:String, args:String):void {}));
trace("listener", Trace.getListener());
trace("cleared", Trace.setListener(null), Trace.setListener(undefined));
try {
  Trace.setListener("not a function");
} catch (e:ArgumentError) {
  trace(e.errorID, e.message);
}
try {
  Trace.setListener({});
} catch (e:ArgumentError) {
  trace(e.errorID, e.message);
}
