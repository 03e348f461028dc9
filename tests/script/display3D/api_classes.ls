// The script half of the 3D API: every enumeration constant in declaration order, the clear mask
// combination, and which classes scripts may construct with new.
import lumio.display3D.*;
import lumio.display3D.textures.*;
import vexcore.getQualifiedClassName;

var enumerations:Array = [
  [Context3DBlendFactor, "ONE", "ZERO", "SOURCE_ALPHA", "SOURCE_COLOR", "ONE_MINUS_SOURCE_ALPHA",
   "ONE_MINUS_SOURCE_COLOR", "DESTINATION_ALPHA", "DESTINATION_COLOR", "ONE_MINUS_DESTINATION_ALPHA",
   "ONE_MINUS_DESTINATION_COLOR"],
  [Context3DClearMask, "COLOR", "DEPTH", "STENCIL", "ALL"],
  [Context3DCompareMode, "ALWAYS", "NEVER", "LESS", "LESS_EQUAL", "EQUAL", "GREATER_EQUAL", "GREATER", "NOT_EQUAL"],
  [Context3DProfile, "BASELINE", "BASELINE_CONSTRAINED", "BASELINE_EXTENDED", "STANDARD", "STANDARD_CONSTRAINED",
   "STANDARD_EXTENDED", "ENHANCED"],
  [Context3DProgramType, "VERTEX", "FRAGMENT"],
  [Context3DRenderMode, "AUTO", "SOFTWARE"],
  [Context3DStencilAction, "KEEP", "ZERO", "INCREMENT_SATURATE", "DECREMENT_SATURATE", "INVERT", "INCREMENT_WRAP",
   "DECREMENT_WRAP", "SET"],
  [Context3DTextureFormat, "BGRA", "RGBA_HALF_FLOAT", "COMPRESSED", "COMPRESSED_ALPHA", "BGR_PACKED", "BGRA_PACKED"],
  [Context3DTriangleFace, "NONE", "BACK", "FRONT", "FRONT_AND_BACK"],
  [Context3DVertexBufferFormat, "FLOAT_1", "FLOAT_2", "FLOAT_3", "FLOAT_4", "BYTES_4"],
  [Context3DWrapMode, "REPEAT", "CLAMP", "CLAMP_U_REPEAT_V", "REPEAT_U_CLAMP_V"],
  [Context3DTextureFilter, "NEAREST", "LINEAR", "ANISOTROPIC2X", "ANISOTROPIC4X", "ANISOTROPIC8X", "ANISOTROPIC16X"],
  [Context3DMipFilter, "MIPNONE", "MIPNEAREST", "MIPLINEAR"],
  [Context3DBufferUsage, "STATIC_DRAW", "DYNAMIC_DRAW"],
  [Context3DFillMode, "WIREFRAME", "SOLID"]
];

// A string shows quoted, so that the empty string is seen.
function show(value:*):String {
  return value is String ? '"' + value + '"' : String(value);
}

for each (var row:Array in enumerations) {
  var cls:Class = row[0];
  var values:Array = [];
  for (var i:int = 1; i < row.length; ++i) values.push(row[i] + "=" + show(cls[row[i]]));
  trace(getQualifiedClassName(cls), values.join(" "));
}

// Construction with new: the resource classes come only from a context, the rest construct.
var constructed:Array = [Context3D, Program3D, IndexBuffer3D, VertexBuffer3D, TextureBase, Texture, CubeTexture,
                         RectangleTexture, VideoTexture, Context3DBlendFactor, Context3DClearMask];
for each (var target:Class in constructed) {
  try {
    var made:Object = new target();
    trace(getQualifiedClassName(target), "constructed:", getQualifiedClassName(made));
  } catch (e:Error) {
    trace(getQualifiedClassName(target), "refused:", getQualifiedClassName(e), e.errorID, e.message);
  }
}

// An enumeration instance carries no state of its own, and a bare TextureBase is an event dispatcher.
var names:Array = [];
for (var key:String in new Context3DProfile()) names.push(key);
trace("enumeration instance keys:", names.length);
trace("TextureBase dispatches events:", new TextureBase() is lumio.events.EventDispatcher);
