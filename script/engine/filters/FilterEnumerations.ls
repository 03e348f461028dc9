// The constant classes of the filter arguments.
package lumio.filters {
  public final class BitmapFilterType {
    public static const INNER:String = "inner";
    public static const OUTER:String = "outer";
    public static const FULL:String = "full";
  }

  public final class BitmapFilterQuality {
    public static const LOW:int = 1;
    public static const MEDIUM:int = 2;
    public static const HIGH:int = 3;
  }

  public final class DisplacementMapFilterMode {
    public static const WRAP:String = "wrap";
    public static const CLAMP:String = "clamp";
    public static const IGNORE:String = "ignore";
    public static const COLOR:String = "color";
  }
}
