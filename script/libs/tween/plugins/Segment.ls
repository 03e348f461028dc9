// One cubic segment of one property of a Bezier path: anchors a and d, control points b and c, and
// the differences the value at t is computed from.
package com.glidekit.plugins {
  public final class Segment {
    public var a:Number;
    public var b:Number;
    public var c:Number;
    public var d:Number;
    public var da:Number;
    public var ca:Number;
    public var ba:Number;

    public function Segment(a:Number, b:Number, c:Number, d:Number) {
      this.a = a;
      this.b = b;
      this.c = c;
      this.d = d;
      da = d - a;
      ca = c - a;
      ba = b - a;
    }

    // Once the control points have changed.
    public function refresh():void {
      da = d - a;
      ca = c - a;
      ba = b - a;
    }

    public function valueAt(t:Number):Number {
      var inv:Number = 1 - t;
      return a + t * (t * t * da + 3 * inv * (t * ca + inv * ba));
    }
  }
}
