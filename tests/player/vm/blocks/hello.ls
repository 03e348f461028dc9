// A script that returns at once, with a line of trace output.
package {
  import lumio.utils.getTimer;

  trace("hello", 1, true, null);
  trace(getTimer() >= 0);
}
