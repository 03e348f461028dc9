// The drawing of a display object. The drawing calls are natives of the display list; written here are
// the shapes made of other calls (circle, ellipse) and the calls that take drawing data objects, which
// dispatch each object to the native call of its kind.
package lumio.display {
  import lumio.geom.Matrix;

  [native(cls="GraphicsClass", instance="GraphicsObject", methods="auto", create="instance")]
  public class Graphics {
    public function Graphics() {
      super();
    }

    public native function clear():void;
    public native function beginFill(color:uint, alpha:Number = 1.0):void;
    public native function beginGradientFill(type:String, colors:Array, alphas:Array, ratios:Array,
                                             matrix:Matrix = null, spreadMethod:String = "pad",
                                             interpolationMethod:String = "rgb",
                                             focalPointRatio:Number = 0):void;
    public native function beginBitmapFill(bitmap:BitmapData, matrix:Matrix = null, repeat:Boolean = true,
                                           smooth:Boolean = false):void;
    public native function beginShaderFill(shader:Shader, matrix:Matrix = null):void;
    public native function endFill():void;
    public native function lineStyle(thickness:Number = NaN, color:uint = 0, alpha:Number = 1.0,
                                     pixelHinting:Boolean = false, scaleMode:String = "normal",
                                     caps:String = null, joints:String = null, miterLimit:Number = 3):void;
    public native function lineGradientStyle(type:String, colors:Array, alphas:Array, ratios:Array,
                                             matrix:Matrix = null, spreadMethod:String = "pad",
                                             interpolationMethod:String = "rgb",
                                             focalPointRatio:Number = 0):void;
    public native function lineBitmapStyle(bitmap:BitmapData, matrix:Matrix = null, repeat:Boolean = true,
                                           smooth:Boolean = false):void;
    public native function lineShaderStyle(shader:Shader, matrix:Matrix = null):void;
    public native function moveTo(x:Number, y:Number):void;
    public native function lineTo(x:Number, y:Number):void;
    public native function curveTo(controlX:Number, controlY:Number, anchorX:Number, anchorY:Number):void;
    public native function cubicCurveTo(controlX1:Number, controlY1:Number, controlX2:Number, controlY2:Number,
                                        anchorX:Number, anchorY:Number):void;
    public native function drawRect(x:Number, y:Number, width:Number, height:Number):void;
    public native function drawRoundRect(x:Number, y:Number, width:Number, height:Number, ellipseWidth:Number,
                                         ellipseHeight:Number = NaN):void;
    public native function drawRoundRectComplex(x:Number, y:Number, width:Number, height:Number,
                                                topLeftRadius:Number, topRightRadius:Number,
                                                bottomLeftRadius:Number, bottomRightRadius:Number):void;
    public native function drawPath(commands:Vector.<int>, data:Vector.<Number>, winding:String = "evenOdd"):void;
    public native function drawTriangles(vertices:Vector.<Number>, indices:Vector.<int> = null,
                                         uvtData:Vector.<Number> = null, culling:String = "none"):void;
    public native function copyFrom(sourceGraphics:Graphics):void;
    // Appends the drawing, rebuilt from its edges, to result; with recurse, the children's drawings too.
    private native function nativeGetGraphicsData(result:Vector.<IGraphicsData>, recurse:Boolean):void;

    public function drawCircle(x:Number, y:Number, radius:Number):void {
      drawRoundRect(x - radius, y - radius, 2 * radius, 2 * radius, 2 * radius, 2 * radius);
    }

    public function drawEllipse(x:Number, y:Number, width:Number, height:Number):void {
      drawRoundRect(x, y, width, height, width, height);
    }

    // Draws a GraphicsPath or a GraphicsTrianglePath; any other path draws nothing. Each kind is
    // tested once, by a cast (drawGraphicsData calls these for every item).
    public function drawPathObject(path:IGraphicsPath):void {
      var commandPath:GraphicsPath = path as GraphicsPath;
      if (commandPath != null) {
        drawPath(commandPath.commands, commandPath.data, commandPath.winding);
        return;
      }
      var triangles:GraphicsTrianglePath = path as GraphicsTrianglePath;
      if (triangles != null) {
        drawTriangles(triangles.vertices, triangles.indices, triangles.uvtData, triangles.culling);
      }
    }

    // Begins the fill the object describes; null and GraphicsEndFill end the fill, other kinds do nothing.
    public function beginFillObject(fill:IGraphicsFill):void {
      if (fill == null || fill is GraphicsEndFill) {
        endFill();
        return;
      }
      var solid:GraphicsSolidFill = fill as GraphicsSolidFill;
      if (solid != null) {
        beginFill(solid.color, solid.alpha);
        return;
      }
      var gradient:GraphicsGradientFill = fill as GraphicsGradientFill;
      if (gradient != null) {
        beginGradientFill(gradient.type, gradient.colors, gradient.alphas, gradient.ratios, gradient.matrix,
                          gradient.spreadMethod, gradient.interpolationMethod, gradient.focalPointRatio);
        return;
      }
      var bitmap:GraphicsBitmapFill = fill as GraphicsBitmapFill;
      if (bitmap != null) {
        beginBitmapFill(bitmap.bitmapData, bitmap.matrix, bitmap.repeat, bitmap.smooth);
        return;
      }
      var shaderFill:GraphicsShaderFill = fill as GraphicsShaderFill;
      if (shaderFill != null) beginShaderFill(shaderFill.shader, shaderFill.matrix);
    }

    // Sets the line style a GraphicsStroke describes, its fill deciding the colour or the line fill.
    // A stroke whose fill is of another kind (GraphicsEndFill) keeps the current style; anything
    // without a fill switches lines off.
    public function beginStrokeObject(stroke:IGraphicsStroke):void {
      var s:GraphicsStroke = stroke as GraphicsStroke;
      if (s == null || !s.fill) {
        lineStyle(NaN, 0, 1, false, "normal", null, null, 3);
        return;
      }
      var fill:IGraphicsFill = s.fill;
      var solid:GraphicsSolidFill = fill as GraphicsSolidFill;
      if (solid != null) {
        lineStyleOfStroke(s, solid.color, solid.alpha);
        return;
      }
      var gradient:GraphicsGradientFill = fill as GraphicsGradientFill;
      if (gradient != null) {
        lineStyleOfStroke(s, 0, 1);
        lineGradientStyle(gradient.type, gradient.colors, gradient.alphas, gradient.ratios, gradient.matrix,
                          gradient.spreadMethod, gradient.interpolationMethod, gradient.focalPointRatio);
        return;
      }
      var bitmap:GraphicsBitmapFill = fill as GraphicsBitmapFill;
      if (bitmap != null) {
        lineStyleOfStroke(s, 0, 1);
        lineBitmapStyle(bitmap.bitmapData, bitmap.matrix, bitmap.repeat, bitmap.smooth);
        return;
      }
      var shaderFill:GraphicsShaderFill = fill as GraphicsShaderFill;
      if (shaderFill != null) {
        lineStyleOfStroke(s, 0, 1);
        lineShaderStyle(shaderFill.shader, shaderFill.matrix);
      }
    }

    // The stroke's line style in the given colour (opaque black before a line fill replaces it).
    private function lineStyleOfStroke(s:GraphicsStroke, color:uint, alpha:Number):void {
      lineStyle(s.thickness, color, alpha, s.pixelHinting, s.scaleMode, s.caps, s.joints, s.miterLimit);
    }

    // Draws each item by its kind: paths, then fills, then strokes; other items (null too) are
    // skipped. The length is read again on every step, so items added while drawing are drawn. The
    // element needs no check of its own: the vector holds drawing data only.
    public function drawGraphicsData(graphicsData:Vector.<IGraphicsData>):void {
      if (graphicsData == null) return;
      for (var i:int = 0; i < graphicsData.length; ++i) {
        var item:* = graphicsData[i];
        var path:IGraphicsPath = item as IGraphicsPath;
        if (path != null) {
          drawPathObject(path);
          continue;
        }
        var fill:IGraphicsFill = item as IGraphicsFill;
        if (fill != null) {
          beginFillObject(fill);
          continue;
        }
        var stroke:IGraphicsStroke = item as IGraphicsStroke;
        if (stroke != null) beginStrokeObject(stroke);
      }
    }

    public function readGraphicsData(recurse:Boolean = true):Vector.<IGraphicsData> {
      var result:Vector.<IGraphicsData> = new Vector.<IGraphicsData>();
      nativeGetGraphicsData(result, recurse);
      return result;
    }
  }
}
