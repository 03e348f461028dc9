// A drawing as data: a path of commands with their coordinates, and a set of triangles. The builders
// of GraphicsPath append one command and its numbers, creating missing vectors first.
package lumio.display {
  public final class GraphicsPath implements IGraphicsPath, IGraphicsData {
    public var commands:Vector.<int>;
    public var data:Vector.<Number>;
    private var _winding:String;

    // The vectors are stored before the winding is checked.
    public function GraphicsPath(commands:Vector.<int> = null, data:Vector.<Number> = null,
                                 winding:String = "evenOdd") {
      this.commands = commands;
      this.data = data;
      AcceptedValues.require(winding, AcceptedValues.WINDINGS, "winding");
      _winding = winding;
    }

    public function get winding():String { return _winding; }
    public function set winding(value:String):void {
      AcceptedValues.require(value, AcceptedValues.WINDINGS, "winding");
      _winding = value;
    }

    public function moveTo(x:Number, y:Number):void {
      appendCommand(GraphicsPathCommand.MOVE_TO);
      data.push(x, y);
    }

    public function lineTo(x:Number, y:Number):void {
      appendCommand(GraphicsPathCommand.LINE_TO);
      data.push(x, y);
    }

    public function curveTo(controlX:Number, controlY:Number, anchorX:Number, anchorY:Number):void {
      appendCommand(GraphicsPathCommand.CURVE_TO);
      data.push(controlX, controlY, anchorX, anchorY);
    }

    public function cubicCurveTo(controlX1:Number, controlY1:Number, controlX2:Number, controlY2:Number,
                                 anchorX:Number, anchorY:Number):void {
      appendCommand(GraphicsPathCommand.CUBIC_CURVE_TO);
      data.push(controlX1, controlY1, controlX2, controlY2, anchorX, anchorY);
    }

    // The wide forms take the place of a curve: two unused numbers before the point.
    public function wideMoveTo(x:Number, y:Number):void {
      appendCommand(GraphicsPathCommand.WIDE_MOVE_TO);
      data.push(0, 0, x, y);
    }

    public function wideLineTo(x:Number, y:Number):void {
      appendCommand(GraphicsPathCommand.WIDE_LINE_TO);
      data.push(0, 0, x, y);
    }

    // Pushes the command, after creating the command vector and then the data vector if missing.
    private function appendCommand(command:int):void {
      if (commands == null) commands = new Vector.<int>();
      if (data == null) data = new Vector.<Number>();
      commands.push(command);
    }
  }

  public final class GraphicsTrianglePath implements IGraphicsPath, IGraphicsData {
    public var indices:Vector.<int>;
    public var vertices:Vector.<Number>;
    public var uvtData:Vector.<Number>;
    private var _culling:String;

    // Every field is stored before the culling is checked.
    public function GraphicsTrianglePath(vertices:Vector.<Number> = null, indices:Vector.<int> = null,
                                         uvtData:Vector.<Number> = null, culling:String = "none") {
      this.vertices = vertices;
      this.indices = indices;
      this.uvtData = uvtData;
      _culling = culling;
      AcceptedValues.require(culling, AcceptedValues.CULLINGS, "culling");
    }

    public function get culling():String { return _culling; }
    public function set culling(value:String):void {
      AcceptedValues.require(value, AcceptedValues.CULLINGS, "culling");
      _culling = value;
    }
  }
}
