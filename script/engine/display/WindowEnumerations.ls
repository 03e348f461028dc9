// The constant classes of the window API and of the encoder colour spaces.
package lumio.display {
  public final class NativeWindowResize {
    public static const TOP:String = "T";
    public static const LEFT:String = "L";
    public static const BOTTOM:String = "B";
    public static const RIGHT:String = "R";
    public static const TOP_LEFT:String = "TL";
    public static const TOP_RIGHT:String = "TR";
    public static const BOTTOM_LEFT:String = "BL";
    public static const BOTTOM_RIGHT:String = "BR";
    public static const NONE:String = "";
  }

  public final class NativeWindowRenderMode {
    public static const AUTO:String = "auto";
    public static const CPU:String = "cpu";
    public static const DIRECT:String = "direct";
    public static const GPU:String = "gpu";
  }

  public final class NativeWindowType {
    public static const NORMAL:String = "normal";
    public static const LIGHTWEIGHT:String = "lightweight";
    public static const UTILITY:String = "utility";
  }

  public final class NativeWindowSystemChrome {
    public static const NONE:String = "none";
    public static const STANDARD:String = "standard";
    public static const ALTERNATE:String = "alternate";
  }

  public final class NativeWindowDisplayState {
    public static const NORMAL:String = "normal";
    public static const MAXIMIZED:String = "maximized";
    public static const MINIMIZED:String = "minimized";
  }

  public final class BitmapEncodingColorSpace {
    public static const COLORSPACE_AUTO:String = "auto";
    public static const COLORSPACE_4_4_4:String = "4:4:4";
    public static const COLORSPACE_4_2_2:String = "4:2:2";
    public static const COLORSPACE_4_2_0:String = "4:2:0";
  }
}
