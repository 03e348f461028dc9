// The check behind every validated string property of the graphics data classes.
package lumio.display {
  internal final class AcceptedValues {
    // ArgumentError 2008 naming the parameter unless value is one of accepted (exact, case-sensitive
    // string equality; null is never accepted).
    internal static function require(value:String, accepted:Array, parameterName:String):void {
      if (value == null || accepted.indexOf(value) < 0) Error.throwError(ArgumentError, 2008, parameterName);
    }

    internal static const WINDINGS:Array = [GraphicsPathWinding.EVEN_ODD, GraphicsPathWinding.NON_ZERO];
    internal static const CULLINGS:Array = [TriangleCulling.NONE, TriangleCulling.POSITIVE, TriangleCulling.NEGATIVE];
    internal static const GRADIENT_TYPES:Array = [GradientType.LINEAR, GradientType.RADIAL];
    // "none" is taken as a spread method here although SpreadMethod names no such constant.
    internal static const SPREAD_METHODS:Array = ["none", SpreadMethod.PAD, SpreadMethod.REFLECT, SpreadMethod.REPEAT];
    internal static const INTERPOLATION_METHODS:Array = [InterpolationMethod.RGB, InterpolationMethod.LINEAR_RGB];
    internal static const SCALE_MODES:Array =
        [LineScaleMode.NORMAL, LineScaleMode.NONE, LineScaleMode.VERTICAL, LineScaleMode.HORIZONTAL];
    internal static const CAPS:Array = [CapsStyle.NONE, CapsStyle.ROUND, CapsStyle.SQUARE];
    internal static const JOINTS:Array = [JointStyle.BEVEL, JointStyle.MITER, JointStyle.ROUND];
  }
}
