// Writes the arguments' string forms, a space between two, and a line feed to the core's console
// (the player's trace output; standard output under lsrun).
package {
  public native function trace(...rest):void;
}
