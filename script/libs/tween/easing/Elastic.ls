// The elastic eases in, out and in-out with amplitude 1 and period 0.3, apart from the classes' own.
package com.glidekit.easing {
  public final class Elastic {
    public static var easeIn:ElasticIn = new ElasticIn(1, 0.3);
    public static var easeOut:ElasticOut = new ElasticOut(1, 0.3);
    public static var easeInOut:ElasticInOut = new ElasticInOut(1, 0.3);
  }
}
