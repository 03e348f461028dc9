// The script half of Graphics over a recording of its native calls: circles and ellipses as round
// rectangles, drawing data objects dispatched by kind, the stroke rules, and drawGraphicsData's walk.
package {
  import lumio.display.*;
  import lumio.geom.Matrix;

  // Records the native calls the script half makes, in place of drawing.
  public class RecordingGraphics extends Graphics {
    // Called after each recorded call, when set.
    public var afterCall:Function;

    private function record(name:String, args:Array):void {
      trace("  " + name + "(" + args.map(function(v:*, i:int, a:Array):String {
        return v is Matrix ? "matrix " + Matrix(v).a : v is Array ? "[" + v.join(",") + "]" : String(v);
      }).join(", ") + ")");
      if (afterCall != null) afterCall();
    }

    override public function drawRoundRect(x:Number, y:Number, width:Number, height:Number, ellipseWidth:Number,
                                           ellipseHeight:Number = NaN):void {
      record("drawRoundRect", [x, y, width, height, ellipseWidth, ellipseHeight]);
    }
    override public function drawPath(commands:Vector.<int>, data:Vector.<Number>, winding:String = "evenOdd"):void {
      record("drawPath", [commands, data, winding]);
    }
    override public function drawTriangles(vertices:Vector.<Number>, indices:Vector.<int> = null,
                                           uvtData:Vector.<Number> = null, culling:String = "none"):void {
      record("drawTriangles", [vertices, indices, uvtData, culling]);
    }
    override public function endFill():void {
      record("endFill", []);
    }
    override public function beginFill(color:uint, alpha:Number = 1.0):void {
      record("beginFill", [color.toString(16), alpha]);
    }
    override public function beginGradientFill(type:String, colors:Array, alphas:Array, ratios:Array,
                                               matrix:Matrix = null, spreadMethod:String = "pad",
                                               interpolationMethod:String = "rgb", focalPointRatio:Number = 0):void {
      record("beginGradientFill", [type, colors, alphas, ratios, matrix, spreadMethod, interpolationMethod,
                                   focalPointRatio]);
    }
    override public function beginBitmapFill(bitmap:BitmapData, matrix:Matrix = null, repeat:Boolean = true,
                                             smooth:Boolean = false):void {
      record("beginBitmapFill", [bitmap, matrix, repeat, smooth]);
    }
    override public function beginShaderFill(shader:Shader, matrix:Matrix = null):void {
      record("beginShaderFill", [shader, matrix]);
    }
    override public function lineStyle(thickness:Number = NaN, color:uint = 0, alpha:Number = 1.0,
                                       pixelHinting:Boolean = false, scaleMode:String = "normal",
                                       caps:String = null, joints:String = null, miterLimit:Number = 3):void {
      record("lineStyle", [thickness, color.toString(16), alpha, pixelHinting, scaleMode, caps, joints, miterLimit]);
    }
    override public function lineGradientStyle(type:String, colors:Array, alphas:Array, ratios:Array,
                                               matrix:Matrix = null, spreadMethod:String = "pad",
                                               interpolationMethod:String = "rgb", focalPointRatio:Number = 0):void {
      record("lineGradientStyle", [type, colors, alphas, ratios, matrix, spreadMethod, interpolationMethod,
                                   focalPointRatio]);
    }
    override public function lineBitmapStyle(bitmap:BitmapData, matrix:Matrix = null, repeat:Boolean = true,
                                             smooth:Boolean = false):void {
      record("lineBitmapStyle", [bitmap, matrix, repeat, smooth]);
    }
    override public function lineShaderStyle(shader:Shader, matrix:Matrix = null):void {
      record("lineShaderStyle", [shader, matrix]);
    }
  }
}

import lumio.display.*;
import lumio.geom.Matrix;

// Data objects of no kind the script half knows.
class OtherPath implements IGraphicsPath, IGraphicsData {}
class OtherFill implements IGraphicsFill, IGraphicsData {}
class OtherStroke implements IGraphicsStroke, IGraphicsData {}
class OtherData implements IGraphicsData {}

var g:RecordingGraphics = new RecordingGraphics();

trace("drawCircle(0, 0, 10)");
g.drawCircle(0, 0, 10);
trace("drawCircle(5, -3, 2.5)");
g.drawCircle(5, -3, 2.5);
trace("drawEllipse(1, 2, 30, 40)");
g.drawEllipse(1, 2, 30, 40);

var square:GraphicsPath = new GraphicsPath(null, null, "nonZero");
square.moveTo(0, 0);
square.lineTo(10, 0);
square.lineTo(10, 10);
var mesh:GraphicsTrianglePath =
    new GraphicsTrianglePath(Vector.<Number>([0, 0, 5, 0, 0, 5]), Vector.<int>([0, 1, 2]), null, "negative");
var gradient:GraphicsGradientFill =
    new GraphicsGradientFill("radial", [0xff, 0xff00], [1, 0.5], [0, 255], new Matrix(3), "reflect", "linearRGB", -0.5);
var bitmap:GraphicsBitmapFill = new GraphicsBitmapFill(null, new Matrix(4), false, true);
var shader:GraphicsShaderFill = new GraphicsShaderFill(null, new Matrix(5));

var paths:Array = [["GraphicsPath", square], ["GraphicsTrianglePath", mesh], ["another path", new OtherPath()],
                   ["null", null]];
for each (var pathCase:Array in paths) {
  trace("drawPathObject", pathCase[0]);
  g.drawPathObject(pathCase[1]);
}

var fills:Array = [["null", null], ["GraphicsEndFill", new GraphicsEndFill()],
                   ["GraphicsSolidFill", new GraphicsSolidFill(0x123456, 0.5)], ["GraphicsGradientFill", gradient],
                   ["GraphicsBitmapFill", bitmap], ["GraphicsShaderFill", shader], ["another fill", new OtherFill()]];
for each (var fillCase:Array in fills) {
  trace("beginFillObject", fillCase[0]);
  g.beginFillObject(fillCase[1]);
}

var strokes:Array = [
  ["null", null],
  ["another stroke", new OtherStroke()],
  ["no fill", new GraphicsStroke(4)],
  ["solid", new GraphicsStroke(2, true, "vertical", "round", "miter", 7, new GraphicsSolidFill(0xabcdef, 0.75))],
  ["gradient", new GraphicsStroke(3, false, "none", "square", "bevel", 2, gradient)],
  ["bitmap", new GraphicsStroke(1, false, "horizontal", "none", "round", 3, bitmap)],
  ["shader", new GraphicsStroke(6, true, "normal", "none", "round", 4, shader)],
  ["end fill keeps the style", new GraphicsStroke(8, false, "normal", "none", "round", 3, new GraphicsEndFill())],
  ["another fill keeps the style", new GraphicsStroke(8, false, "normal", "none", "round", 3, new OtherFill())]
];
for each (var strokeCase:Array in strokes) {
  trace("beginStrokeObject", strokeCase[0]);
  g.beginStrokeObject(strokeCase[1]);
}

trace("drawGraphicsData null");
g.drawGraphicsData(null);
trace("drawGraphicsData fill, path, null, other data, end fill, stroke");
g.drawGraphicsData(Vector.<IGraphicsData>([new GraphicsSolidFill(0xff0000), square, null, new OtherData(),
                                           new GraphicsEndFill(), new GraphicsStroke()]));

// Items added while drawing are drawn too: the length is read on every step.
var growing:Vector.<IGraphicsData> = Vector.<IGraphicsData>([new GraphicsSolidFill(1)]);
g.afterCall = function():void {
  if (growing.length < 3) growing.push(new GraphicsSolidFill(growing.length + 1));
};
trace("drawGraphicsData growing while drawn");
g.drawGraphicsData(growing);
