// The constant classes that name the drawing, bitmap and shader arguments of the display classes. The
// natives and the graphics data classes compare their arguments with exactly these values.
package lumio.display {
  public final class BlendMode {
    public static const NORMAL:String = "normal";
    public static const LAYER:String = "layer";
    public static const MULTIPLY:String = "multiply";
    public static const SCREEN:String = "screen";
    public static const LIGHTEN:String = "lighten";
    public static const DARKEN:String = "darken";
    public static const ADD:String = "add";
    public static const SUBTRACT:String = "subtract";
    public static const DIFFERENCE:String = "difference";
    public static const INVERT:String = "invert";
    public static const OVERLAY:String = "overlay";
    public static const HARDLIGHT:String = "hardlight";
    public static const ALPHA:String = "alpha";
    public static const ERASE:String = "erase";
    public static const SHADER:String = "shader";
  }

  public final class CapsStyle {
    public static const ROUND:String = "round";
    public static const NONE:String = "none";
    public static const SQUARE:String = "square";
  }

  public final class JointStyle {
    public static const ROUND:String = "round";
    public static const BEVEL:String = "bevel";
    public static const MITER:String = "miter";
  }

  public final class LineScaleMode {
    public static const NORMAL:String = "normal";
    public static const VERTICAL:String = "vertical";
    public static const HORIZONTAL:String = "horizontal";
    public static const NONE:String = "none";
  }

  public final class GradientType {
    public static const LINEAR:String = "linear";
    public static const RADIAL:String = "radial";
  }

  public final class SpreadMethod {
    public static const PAD:String = "pad";
    public static const REFLECT:String = "reflect";
    public static const REPEAT:String = "repeat";
  }

  public final class InterpolationMethod {
    public static const RGB:String = "rgb";
    public static const LINEAR_RGB:String = "linearRGB";
  }

  // The commands of a drawing path; the wide forms take four numbers, the first two unused.
  public final class GraphicsPathCommand {
    public static const NO_OP:int = 0;
    public static const MOVE_TO:int = 1;
    public static const LINE_TO:int = 2;
    public static const CURVE_TO:int = 3;
    public static const WIDE_MOVE_TO:int = 4;
    public static const WIDE_LINE_TO:int = 5;
    public static const CUBIC_CURVE_TO:int = 6;
  }

  public final class GraphicsPathWinding {
    public static const EVEN_ODD:String = "evenOdd";
    public static const NON_ZERO:String = "nonZero";
  }

  public final class TriangleCulling {
    public static const NONE:String = "none";
    public static const POSITIVE:String = "positive";
    public static const NEGATIVE:String = "negative";
  }

  public final class PixelSnapping {
    public static const NEVER:String = "never";
    public static const ALWAYS:String = "always";
    public static const AUTO:String = "auto";
  }

  // Channel bits: they combine with |.
  public final class BitmapDataChannel {
    public static const RED:uint = 1;
    public static const GREEN:uint = 2;
    public static const BLUE:uint = 4;
    public static const ALPHA:uint = 8;
  }

  public final class ColorCorrection {
    public static const DEFAULT:String = "default";
    public static const ON:String = "on";
    public static const OFF:String = "off";
  }

  public final class ColorCorrectionSupport {
    public static const UNSUPPORTED:String = "unsupported";
    public static const DEFAULT_ON:String = "defaultOn";
    public static const DEFAULT_OFF:String = "defaultOff";
  }

  public final class ShaderPrecision {
    public static const FULL:String = "full";
    public static const FAST:String = "fast";
  }

  public final class ShaderParameterType {
    public static const FLOAT:String = "float";
    public static const FLOAT2:String = "float2";
    public static const FLOAT3:String = "float3";
    public static const FLOAT4:String = "float4";
    public static const INT:String = "int";
    public static const INT2:String = "int2";
    public static const INT3:String = "int3";
    public static const INT4:String = "int4";
    public static const BOOL:String = "bool";
    public static const BOOL2:String = "bool2";
    public static const BOOL3:String = "bool3";
    public static const BOOL4:String = "bool4";
    public static const MATRIX2X2:String = "matrix2x2";
    public static const MATRIX3X3:String = "matrix3x3";
    public static const MATRIX4X4:String = "matrix4x4";
  }

  // Where keyboard focus enters an object when the stage assigns it.
  public final class FocusDirection {
    public static const TOP:String = "top";
    public static const BOTTOM:String = "bottom";
    public static const NONE:String = "none";
  }
}
