// A break into a connected debugger at the caller's line; without one it does nothing.
package lumio.debugger {
  public native function enterDebugger():void;
}
