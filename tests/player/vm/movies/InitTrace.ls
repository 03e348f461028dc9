// A block without classes: its initialisation traces that it ran.
package {
  trace("second block initialised");
}
