// Cubic eases: out, in and in-out.
package com.glidekit.easing {
  public final class Power2 {
    public static var easeOut:Ease = new Ease(null, null, 1, 2);
    public static var easeIn:Ease = new Ease(null, null, 2, 2);
    public static var easeInOut:Ease = new Ease(null, null, 3, 2);
  }
}
