// The script side of the drawing-data benchmark: 10,000 drawing objects (solid fills, strokes and
// paths in turn) drawn with one drawGraphicsData call, and the same drawing made by the Graphics calls
// those objects stand for, reading the same prepared values.
package {
  import lumio.display.Graphics;
  import lumio.display.GraphicsPath;
  import lumio.display.GraphicsSolidFill;
  import lumio.display.GraphicsStroke;
  import lumio.display.IGraphicsData;
  import lumio.display.Shape;

  public const ITEMS:int = 10000;
  public var shape:Shape;
  public var drawing:Vector.<IGraphicsData>;
  // The values of the objects, for the direct calls.
  public var colors:Vector.<uint>;
  public var commands:Vector.<Vector.<int>>;
  public var coordinates:Vector.<Vector.<Number>>;

  public function prepare():void {
    shape = new Shape();
    drawing = new Vector.<IGraphicsData>();
    colors = new Vector.<uint>();
    commands = new Vector.<Vector.<int>>();
    coordinates = new Vector.<Vector.<Number>>();
    for (var i:int = 0; drawing.length < ITEMS; i++) {
      var color:uint = (i * 2654435761) & 0xFFFFFF;
      var x:Number = (i * 7) % 400, y:Number = (i * 13) % 300;
      var path:GraphicsPath = new GraphicsPath();
      path.moveTo(x, y);
      path.lineTo(x + 20, y);
      path.curveTo(x + 30, y + 10, x + 20, y + 20);
      path.lineTo(x, y + 20);
      path.lineTo(x, y);
      colors.push(color);
      commands.push(path.commands);
      coordinates.push(path.data);
      drawing.push(new GraphicsSolidFill(color, 0.5));
      if (drawing.length < ITEMS) drawing.push(new GraphicsStroke(2, false, "normal", "round", "round", 3,
                                                                  new GraphicsSolidFill(~color & 0xFFFFFF)));
      if (drawing.length < ITEMS) drawing.push(path);
    }
  }

  public function drawFromData():void {
    var g:Graphics = shape.graphics;
    g.clear();
    g.drawGraphicsData(drawing);
  }

  // The calls drawGraphicsData makes for the same objects, in the same order.
  public function drawDirectly():void {
    var g:Graphics = shape.graphics;
    g.clear();
    var made:int = 0;
    for (var i:int = 0; made < ITEMS; i++) {
      g.beginFill(colors[i], 0.5);
      if (++made == ITEMS) break;
      g.lineStyle(2, ~colors[i] & 0xFFFFFF, 1, false, "normal", "round", "round", 3);
      if (++made == ITEMS) break;
      g.drawPath(commands[i], coordinates[i], "evenOdd");
      ++made;
    }
  }
}
