// Linear power eases: out, in and in-out.
package com.glidekit.easing {
  public final class Power0 {
    public static var easeOut:Ease = new Ease(null, null, 1, 0);
    public static var easeIn:Ease = new Ease(null, null, 2, 0);
    public static var easeInOut:Ease = new Ease(null, null, 3, 0);
    public static var easeNone:Ease = new Ease(null, null, 1, 0);
  }
}
