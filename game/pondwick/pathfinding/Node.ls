// A point of a walk network: its number (its index in the solver's list), its mutual links to its
// neighbours, and the values the latest search that reached it left (route length from the start `g`,
// straight-line distance to the goal `h`, their sum `f`, the predecessor on the route).
package pondwick.pathfinding {
  import lumio.display.Sprite;
  import lumio.geom.Point;

  public class Node extends Point {
    public static const RADIUS:int = 100;
    // How far towards a neighbour `getConnectPoint` reaches.
    private static const CONNECT_DISTANCE:Number = 120;

    public var n:int;
    public var nodes:Vector.<Node>;
    private var paths:Paths;
    public var parentNode:Node;
    public var f:Number = NaN;
    public var g:Number = NaN;
    public var h:Number = NaN;
    // A marker of the node for debugging, kept off every display list.
    private var debugSprite:Sprite;

    public function Node(n:int, targetPaths:Paths = null) {
      super(0, 0);
      this.n = n;
      paths = targetPaths;
      nodes = new Vector.<Node>();
    }

    // Places the node and links it to the solver's nodes numbered in `connections`, in order; those
    // must be in the solver's list already.
    public function setData(posX:int, posY:int, connections:Array, userData:Object = null):void {
      x = posX;
      y = posY;
      debugSprite = new Sprite();
      setDebug();
      for (var i:int = 0; i < connections.length; ++i) {
        var number:int = connections[i];
        if (number < 0 || number >= paths.nodes.length || paths.nodes[number] == null) {
          throw new RangeError("Node " + n + ": no node " + connections[i] + " to link to");
        }
        node(paths.nodes[number]);
      }
    }

    // Links the two nodes both ways, once.
    public function node(c:Node):void {
      if (nodes.indexOf(c) >= 0) return;
      nodes.push(c);
      c.node(this);
    }

    public function get pos():Point { return new Point(x, y); }

    public function dist(c:Node):Number { return Point.distance(this, c); }

    // The point 120 units from this node towards `c`, which stands elsewhere.
    public function getConnectPoint(c:Node):Point {
      var vx:Number = c.x - x;
      var vy:Number = c.y - y;
      var length:Number = Math.sqrt(vx * vx + vy * vy);
      return new Point(x + vx * CONNECT_DISTANCE / length, y + vy * CONNECT_DISTANCE / length);
    }

    public function dispose():void { nodes.length = 0; }

    public function draw():void {}

    // Redraws the debug marker at the node: "n" a small red ring, "p1" that and a larger green one.
    public function setDebug(type:String = "n", param:int = 0):void {
      if (debugSprite == null) return;
      debugSprite.x = x;
      debugSprite.y = y;
      debugSprite.graphics.clear();
      if (type == "n" || type == "p1") ring(0xff0000, 10);
      if (type == "p1") ring(0x00ff00, 20);
    }

    private function ring(color:uint, radius:Number):void {
      debugSprite.graphics.lineStyle(1, color, 1, false, "normal", null, null, 3);
      debugSprite.graphics.drawCircle(0, 0, radius);
    }
  }
}
