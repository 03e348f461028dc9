// Fills and strokes as data, for drawGraphicsData and beginFillObject/beginStrokeObject. Constructors
// that check strings store every field first and then check them in declaration order.
package lumio.display {
  import lumio.geom.Matrix;

  public final class GraphicsSolidFill implements IGraphicsFill, IGraphicsData {
    public var color:uint = 0;
    public var alpha:Number = 1.0;

    public function GraphicsSolidFill(color:uint = 0, alpha:Number = 1.0) {
      this.color = color;
      this.alpha = alpha;
    }
  }

  public final class GraphicsGradientFill implements IGraphicsFill, IGraphicsData {
    private var _type:String;
    public var colors:Array;
    public var alphas:Array;
    public var ratios:Array;
    public var matrix:Matrix;
    private var _spreadMethod:String;
    private var _interpolationMethod:String;
    public var focalPointRatio:Number;

    public function GraphicsGradientFill(type:String = "linear", colors:Array = null, alphas:Array = null,
                                         ratios:Array = null, matrix:* = null, spreadMethod:* = "pad",
                                         interpolationMethod:String = "rgb", focalPointRatio:Number = 0.0) {
      _type = type;
      this.colors = colors;
      this.alphas = alphas;
      this.ratios = ratios;
      this.matrix = matrix;
      _spreadMethod = String(spreadMethod);
      _interpolationMethod = interpolationMethod;
      this.focalPointRatio = focalPointRatio;
      AcceptedValues.require(_type, AcceptedValues.GRADIENT_TYPES, "type");
      AcceptedValues.require(_spreadMethod, AcceptedValues.SPREAD_METHODS, "spreadMethod");
      AcceptedValues.require(_interpolationMethod, AcceptedValues.INTERPOLATION_METHODS, "interpolationMethod");
    }

    public function get type():String { return _type; }
    public function set type(value:String):void {
      AcceptedValues.require(value, AcceptedValues.GRADIENT_TYPES, "type");
      _type = value;
    }

    public function get spreadMethod():String { return _spreadMethod; }
    public function set spreadMethod(value:String):void {
      AcceptedValues.require(value, AcceptedValues.SPREAD_METHODS, "spreadMethod");
      _spreadMethod = value;
    }

    public function get interpolationMethod():String { return _interpolationMethod; }
    public function set interpolationMethod(value:String):void {
      AcceptedValues.require(value, AcceptedValues.INTERPOLATION_METHODS, "interpolationMethod");
      _interpolationMethod = value;
    }
  }

  public final class GraphicsBitmapFill implements IGraphicsFill, IGraphicsData {
    public var bitmapData:BitmapData;
    public var matrix:Matrix;
    public var repeat:Boolean;
    public var smooth:Boolean;

    public function GraphicsBitmapFill(bitmapData:BitmapData = null, matrix:Matrix = null, repeat:Boolean = true,
                                       smooth:Boolean = false) {
      this.bitmapData = bitmapData;
      this.matrix = matrix;
      this.repeat = repeat;
      this.smooth = smooth;
    }
  }

  public final class GraphicsShaderFill implements IGraphicsFill, IGraphicsData {
    public var shader:Shader;
    public var matrix:Matrix;

    public function GraphicsShaderFill(shader:Shader = null, matrix:Matrix = null) {
      this.shader = shader;
      this.matrix = matrix;
    }
  }

  // Ends the current fill when drawn.
  public final class GraphicsEndFill implements IGraphicsFill, IGraphicsData {
    public function GraphicsEndFill() {
    }
  }

  public final class GraphicsStroke implements IGraphicsStroke, IGraphicsData {
    public var thickness:Number;
    public var pixelHinting:Boolean;
    private var _caps:String;
    private var _joints:String;
    public var miterLimit:Number;
    private var _scaleMode:String;
    public var fill:IGraphicsFill;

    public function GraphicsStroke(thickness:Number = NaN, pixelHinting:Boolean = false, scaleMode:String = "normal",
                                   caps:String = "none", joints:String = "round", miterLimit:Number = 3.0,
                                   fill:IGraphicsFill = null) {
      this.thickness = thickness;
      this.pixelHinting = pixelHinting;
      _caps = caps;
      _joints = joints;
      this.miterLimit = miterLimit;
      _scaleMode = scaleMode;
      this.fill = fill;
      AcceptedValues.require(_scaleMode, AcceptedValues.SCALE_MODES, "scaleMode");
      AcceptedValues.require(_caps, AcceptedValues.CAPS, "caps");
      AcceptedValues.require(_joints, AcceptedValues.JOINTS, "joints");
    }

    public function get caps():String { return _caps; }
    public function set caps(value:String):void {
      AcceptedValues.require(value, AcceptedValues.CAPS, "caps");
      _caps = value;
    }

    public function get joints():String { return _joints; }
    public function set joints(value:String):void {
      AcceptedValues.require(value, AcceptedValues.JOINTS, "joints");
      _joints = value;
    }

    public function get scaleMode():String { return _scaleMode; }
    public function set scaleMode(value:String):void {
      AcceptedValues.require(value, AcceptedValues.SCALE_MODES, "scaleMode");
      _scaleMode = value;
    }
  }
}
