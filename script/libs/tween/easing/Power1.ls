// Quadratic eases: out, in and in-out.
package com.glidekit.easing {
  public final class Power1 {
    public static var easeOut:Ease = new Ease(null, null, 1, 1);
    public static var easeIn:Ease = new Ease(null, null, 2, 1);
    public static var easeInOut:Ease = new Ease(null, null, 3, 1);
  }
}
