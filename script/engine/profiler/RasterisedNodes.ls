// The player's own render statistics: how many display objects the CPU rasteriser drew for the main
// stage's last frame (its cache bitmaps included). A frame drawn wholly by the GPU counts 0.
package lumio.profiler {
  public native function rasterisedNodes():uint;
}
