// The fill, stroke and triangle data classes: their defaults and arguments, the string properties each
// checks (exact, case-sensitive; ArgumentError 2008 naming the property), and the order in which a
// constructor stores its arguments and then checks them.
import lumio.display.*;
import lumio.geom.Matrix;

function attempt(label:String, f:Function):void {
  try {
    trace(label, f());
  } catch (e:Error) {
    trace(label, "threw", e is ArgumentError, e.errorID, e.message);
  }
}

var solid:GraphicsSolidFill = new GraphicsSolidFill();
trace("solid", solid.color, solid.alpha, new GraphicsSolidFill(0xff8000, 0.25).color.toString(16));
var gradient:GraphicsGradientFill = new GraphicsGradientFill();
trace("gradient", gradient.type, gradient.colors, gradient.alphas, gradient.ratios, gradient.matrix,
      gradient.spreadMethod, gradient.interpolationMethod, gradient.focalPointRatio);
var bitmapFill:GraphicsBitmapFill = new GraphicsBitmapFill();
trace("bitmap", bitmapFill.bitmapData, bitmapFill.matrix, bitmapFill.repeat, bitmapFill.smooth);
var shaderFill:GraphicsShaderFill = new GraphicsShaderFill(null, new Matrix(2));
trace("shader", shaderFill.shader, shaderFill.matrix.a);
var stroke:GraphicsStroke = new GraphicsStroke();
trace("stroke", stroke.thickness, stroke.pixelHinting, stroke.scaleMode, stroke.caps, stroke.joints,
      stroke.miterLimit, stroke.fill);
var triangles:GraphicsTrianglePath = new GraphicsTrianglePath();
trace("triangles", triangles.vertices, triangles.indices, triangles.uvtData, triangles.culling);
trace("kinds", solid is IGraphicsFill, solid is IGraphicsData, stroke is IGraphicsStroke, triangles is IGraphicsPath,
      new GraphicsEndFill() is IGraphicsFill, new GraphicsPath() is IGraphicsData, stroke is IGraphicsFill);

// A spread method given as another type is converted to a string; a matrix must be a Matrix.
trace("spread from a number", new GraphicsGradientFill("linear", null, null, null, null, {toString: function():String {
  return "reflect";
}}).spreadMethod);
try {
  new GraphicsGradientFill("linear", [], [], [], new Object());
} catch (e:Error) {
  trace("matrix of another class threw", e is TypeError, e.errorID);
}
trace("the spread method none", new GraphicsGradientFill("linear", null, null, null, null, "none").spreadMethod);

// Per property: a maker of an object, then its accepted values and some refused ones.
var checked:Array = [
  ["GraphicsTrianglePath.culling", function():Object { return new GraphicsTrianglePath(); }, "culling",
   ["none", "positive", "negative"], ["Positive", "", null]],
  ["GraphicsGradientFill.type", function():Object { return new GraphicsGradientFill(); }, "type",
   ["linear", "radial"], ["LINEAR", "focal"]],
  ["GraphicsGradientFill.spreadMethod", function():Object { return new GraphicsGradientFill(); }, "spreadMethod",
   ["none", "pad", "reflect", "repeat"], ["PAD", null]],
  ["GraphicsGradientFill.interpolationMethod", function():Object { return new GraphicsGradientFill(); },
   "interpolationMethod", ["rgb", "linearRGB"], ["linearrgb", "RGB"]],
  ["GraphicsStroke.scaleMode", function():Object { return new GraphicsStroke(); }, "scaleMode",
   ["normal", "none", "vertical", "horizontal"], ["both"]],
  ["GraphicsStroke.caps", function():Object { return new GraphicsStroke(); }, "caps", ["none", "round", "square"],
   ["butt", null]],
  ["GraphicsStroke.joints", function():Object { return new GraphicsStroke(); }, "joints", ["bevel", "miter", "round"],
   ["Round"]]
];
for each (var row:Array in checked) {
  var target:Object = row[1]();
  var property:String = row[2];
  var results:Array = [];
  for each (var good:String in row[3]) {
    target[property] = good;
    results.push(target[property]);
  }
  trace(row[0], "accepts", results.join(","));
  for each (var bad:String in row[4]) {
    attempt(row[0] + " = " + bad, function():String { target[property] = bad; return target[property]; });
  }
  trace("  still", target[property]);
}

// The constructors check in declaration order, so the first refused argument is the one named.
var constructions:Array = [
  ["triangles culling", function():* { return new GraphicsTrianglePath(null, null, null, "all"); }],
  ["gradient type first", function():* { return new GraphicsGradientFill("conic", null, null, null, null, "x", "y"); }],
  ["gradient spread second", function():* {
    return new GraphicsGradientFill("radial", null, null, null, null, "x", "y");
  }],
  ["gradient interpolation last", function():* {
    return new GraphicsGradientFill("radial", null, null, null, null, "pad", "y");
  }],
  ["stroke scale mode first", function():* { return new GraphicsStroke(1, false, "x", "x", "x"); }],
  ["stroke caps second", function():* { return new GraphicsStroke(1, false, "none", "x", "x"); }],
  ["stroke joints last", function():* { return new GraphicsStroke(1, false, "none", "round", "x"); }],
  ["stroke all accepted", function():* {
    var s:GraphicsStroke = new GraphicsStroke(2, true, "vertical", "square", "miter", 5, new GraphicsEndFill());
    return [s.thickness, s.pixelHinting, s.scaleMode, s.caps, s.joints, s.miterLimit, s.fill is GraphicsEndFill];
  }]
];
for each (var construction:Array in constructions) attempt(construction[0], construction[1]);

// Every field is stored before any is checked: the matrix is coerced and the spread method converted to
// a string even when the type, checked first, is refused.
try {
  new GraphicsGradientFill("conic", null, null, null, new Object());
} catch (e:Error) {
  trace("a refused type after a matrix of another class threw", e is TypeError, e.errorID);
}
attempt("a refused type after a spread method object", function():* {
  return new GraphicsGradientFill("conic", null, null, null, null, {toString: function():String {
    trace("  spread method converted");
    return "pad";
  }});
});
