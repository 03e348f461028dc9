// The constant classes of the stage's string arguments: alignment letters, aspect ratios,
// orientations, qualities (each selects an anti-aliasing factor), scale modes and display states.
package lumio.display {
  public final class StageAlign {
    public static const TOP:String = "T";
    public static const LEFT:String = "L";
    public static const BOTTOM:String = "B";
    public static const RIGHT:String = "R";
    public static const TOP_LEFT:String = "TL";
    public static const TOP_RIGHT:String = "TR";
    public static const BOTTOM_LEFT:String = "BL";
    public static const BOTTOM_RIGHT:String = "BR";
  }

  public final class StageAspectRatio {
    public static const PORTRAIT:String = "portrait";
    public static const LANDSCAPE:String = "landscape";
    public static const ANY:String = "any";
  }

  public final class StageOrientation {
    public static const DEFAULT:String = "default";
    public static const ROTATED_RIGHT:String = "rotatedRight";
    public static const ROTATED_LEFT:String = "rotatedLeft";
    public static const UPSIDE_DOWN:String = "upsideDown";
    public static const UNKNOWN:String = "unknown";
  }

  public final class StageQuality {
    public static const LOW:String = "low";
    public static const MEDIUM:String = "medium";
    public static const HIGH:String = "high";
    public static const BEST:String = "best";
    public static const HIGH_8X8:String = "8x8";
    public static const HIGH_8X8_LINEAR:String = "8x8linear";
    public static const HIGH_16X16:String = "16x16";
    public static const HIGH_16X16_LINEAR:String = "16x16linear";
  }

  public final class StageScaleMode {
    public static const SHOW_ALL:String = "showAll";
    public static const EXACT_FIT:String = "exactFit";
    public static const NO_BORDER:String = "noBorder";
    public static const NO_SCALE:String = "noScale";
  }

  public final class StageDisplayState {
    public static const FULL_SCREEN:String = "fullScreen";
    public static const FULL_SCREEN_INTERACTIVE:String = "fullScreenInteractive";
    public static const NORMAL:String = "normal";
  }
}
