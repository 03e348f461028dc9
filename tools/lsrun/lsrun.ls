// The natives lsrun gives the blocks it runs.
package {
  // Writes the arguments' string forms, joined by a space, and a line end to standard output.
  public native function trace(...rest):void;
}
