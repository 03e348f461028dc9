// The profiler's view of the player: each stage outlines the regions it redraws, in color, while on.
// Profiling itself has no switch here: profile does nothing.
package lumio.profiler {
  public native function showRedrawRegions(on:Boolean, color:uint = 0xFF0000):void;
  public function profile(on:Boolean):void {}
}
