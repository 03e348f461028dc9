// The linear ease: one shared instance under every name.
package com.glidekit.easing {
  public class Linear extends Ease {
    public static var easeNone:Linear = new Linear();
    public static var ease:Linear = easeNone;
    public static var easeIn:Linear = easeNone;
    public static var easeOut:Linear = easeNone;
    public static var easeInOut:Linear = easeNone;

    public function Linear() {
      super(null, null, 1, 0);
    }
  }
}
