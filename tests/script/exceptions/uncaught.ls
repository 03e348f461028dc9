// An uncaught error ends the run: its text and stack trace go to standard error.
function fail(o:Object):void {
  trace("before");
  o.missing.deeper = 1;
  trace("never");
}
fail({});
