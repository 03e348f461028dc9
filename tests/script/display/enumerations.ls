// The constant classes of the display, stage, window and filter arguments: each constant's value in
// declaration order, and the channel bits combining.
import lumio.display.*;
import lumio.filters.BitmapFilterQuality;
import lumio.filters.BitmapFilterType;
import lumio.filters.DisplacementMapFilterMode;
import vexcore.getQualifiedClassName;

var classes:Array = [
  [BlendMode, "NORMAL", "LAYER", "MULTIPLY", "SCREEN", "LIGHTEN", "DARKEN", "ADD", "SUBTRACT", "DIFFERENCE", "INVERT",
   "OVERLAY", "HARDLIGHT", "ALPHA", "ERASE", "SHADER"],
  [CapsStyle, "ROUND", "NONE", "SQUARE"],
  [JointStyle, "ROUND", "BEVEL", "MITER"],
  [LineScaleMode, "NORMAL", "VERTICAL", "HORIZONTAL", "NONE"],
  [GradientType, "LINEAR", "RADIAL"],
  [SpreadMethod, "PAD", "REFLECT", "REPEAT"],
  [InterpolationMethod, "RGB", "LINEAR_RGB"],
  [GraphicsPathCommand, "NO_OP", "MOVE_TO", "LINE_TO", "CURVE_TO", "WIDE_MOVE_TO", "WIDE_LINE_TO", "CUBIC_CURVE_TO"],
  [GraphicsPathWinding, "EVEN_ODD", "NON_ZERO"],
  [TriangleCulling, "NONE", "POSITIVE", "NEGATIVE"],
  [PixelSnapping, "NEVER", "ALWAYS", "AUTO"],
  [BitmapDataChannel, "RED", "GREEN", "BLUE", "ALPHA"],
  [ColorCorrection, "DEFAULT", "ON", "OFF"],
  [ColorCorrectionSupport, "UNSUPPORTED", "DEFAULT_ON", "DEFAULT_OFF"],
  [ShaderPrecision, "FULL", "FAST"],
  [ShaderParameterType, "FLOAT", "FLOAT2", "FLOAT3", "FLOAT4", "INT", "INT2", "INT3", "INT4", "BOOL", "BOOL2", "BOOL3",
   "BOOL4", "MATRIX2X2", "MATRIX3X3", "MATRIX4X4"],
  [FocusDirection, "TOP", "BOTTOM", "NONE"],
  [StageAlign, "TOP", "LEFT", "BOTTOM", "RIGHT", "TOP_LEFT", "TOP_RIGHT", "BOTTOM_LEFT", "BOTTOM_RIGHT"],
  [StageAspectRatio, "PORTRAIT", "LANDSCAPE", "ANY"],
  [StageOrientation, "DEFAULT", "ROTATED_RIGHT", "ROTATED_LEFT", "UPSIDE_DOWN", "UNKNOWN"],
  [StageQuality, "LOW", "MEDIUM", "HIGH", "BEST", "HIGH_8X8", "HIGH_8X8_LINEAR", "HIGH_16X16", "HIGH_16X16_LINEAR"],
  [StageScaleMode, "SHOW_ALL", "EXACT_FIT", "NO_BORDER", "NO_SCALE"],
  [StageDisplayState, "FULL_SCREEN", "FULL_SCREEN_INTERACTIVE", "NORMAL"],
  [NativeWindowResize, "TOP", "LEFT", "BOTTOM", "RIGHT", "TOP_LEFT", "TOP_RIGHT", "BOTTOM_LEFT", "BOTTOM_RIGHT",
   "NONE"],
  [NativeWindowRenderMode, "AUTO", "CPU", "DIRECT", "GPU"],
  [NativeWindowType, "NORMAL", "LIGHTWEIGHT", "UTILITY"],
  [NativeWindowSystemChrome, "NONE", "STANDARD", "ALTERNATE"],
  [NativeWindowDisplayState, "NORMAL", "MAXIMIZED", "MINIMIZED"],
  [BitmapEncodingColorSpace, "COLORSPACE_AUTO", "COLORSPACE_4_4_4", "COLORSPACE_4_2_2", "COLORSPACE_4_2_0"],
  [BitmapFilterType, "INNER", "OUTER", "FULL"],
  [BitmapFilterQuality, "LOW", "MEDIUM", "HIGH"],
  [DisplacementMapFilterMode, "WRAP", "CLAMP", "IGNORE", "COLOR"]
];

// A string shows quoted, so that the empty string is seen.
function show(value:*):String {
  return value is String ? '"' + value + '"' : String(value);
}

for each (var row:Array in classes) {
  var cls:Class = row[0];
  var values:Array = [];
  for (var i:int = 1; i < row.length; ++i) values.push(row[i] + "=" + show(cls[row[i]]));
  trace(getQualifiedClassName(cls), values.join(" "));
}

trace("RED | ALPHA", BitmapDataChannel.RED | BitmapDataChannel.ALPHA);
trace("GREEN | BLUE", BitmapDataChannel.GREEN | BitmapDataChannel.BLUE);
