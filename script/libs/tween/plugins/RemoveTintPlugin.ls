// "removeTint": true tweens a display object's colour channels back to no tint.
package com.glidekit.plugins {
  public class RemoveTintPlugin extends TintPlugin {
    public static const API:Number = 2;

    public function RemoveTintPlugin() {
      super("removeTint");
    }
  }
}
