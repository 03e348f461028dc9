// The execution trace of an attached debugger: which methods (and lines) are written to the console
// log or handed to a script listener. Without a debugger nothing is traced and the levels read 0.
package lumio.trace {
  public final class Trace {
    // Levels.
    public static const OFF:int = 0;
    public static const METHODS:int = 1;
    public static const METHODS_WITH_ARGS:int = 2;
    public static const METHODS_AND_LINES:int = 3;
    public static const METHODS_AND_LINES_WITH_ARGS:int = 4;
    // Targets: the console log, or the listener.
    public static const FILE:int = 1;
    public static const LISTENER:int = 2;

    public static native function setLevel(l:int, target:int = 2):*;
    public static native function getLevel(target:int = 2):int;
    // A function called with the trace, or null for none.
    public static native function setListener(f:*):*;
    public static native function getListener():*;
  }
}
