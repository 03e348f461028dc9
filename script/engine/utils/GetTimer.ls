// Milliseconds since the caller's toplevel was created.
package lumio.utils {
  public native function getTimer():int;
}
