// Level 2's walkway: a chain of 39 walk nodes along y 820, node k at x 50 k, the first 100 left of the
// screen and the last 180 right of it, each linked with the next; and the two nearest-node searches
// over it. They differ on purpose: the hero's search runs from the last node down and keeps the
// higher-numbered of two nodes at the same distance, the tap's runs upwards and keeps the lower.
package pondwick.levels {
  import pondwick.pathfinding.Node;
  import pondwick.pathfinding.Paths;

  public class Level02Walkway {
    public static const NODE_COUNT:int = 39;
    public static const WALK_Y:int = 820;
    // A node is nearer than this or is not counted.
    private static const FARTHEST:int = 1000;
    // Taps count between these heights (exclusive): the walkway hitbox's vertical extent.
    public static const TAP_TOP:int = 560;
    public static const TAP_BOTTOM:int = 900;

    // The x of node k: off the left edge, every 50 units across the screen, off the right edge.
    public static function nodeX(k:int):int {
      if (k == 0) return -100;
      if (k == NODE_COUNT - 1) return 2100;
      return 50 * k;
    }

    // The walk graph: node k at index k with number k, linked with node k - 1 before node k + 1.
    public static function build():Paths {
      var paths:Paths = new Paths();
      paths.nodes = new Vector.<Node>();
      for (var k:int = 0; k < NODE_COUNT; ++k) {
        var node:Node = new Node(k, null);
        node.x = nodeX(k);
        node.y = WALK_Y;
        paths.nodes[k] = node;
        if (k >= 1) paths.nodes[k - 1].node(node);
      }
      return paths;
    }

    // The node nearest (x, y) by whole distances of whole offsets, the highest-numbered one of a tie;
    // `current` when none is nearer than 1000.
    public static function nearestToHero(paths:Paths, x:Number, y:Number, current:int):int {
      var best:int = FARTHEST;
      var found:int = current;
      for (var k:int = NODE_COUNT - 1; k >= 0; --k) {
        var dx:int = int(paths.nodes[k].x - x);
        var dy:int = int(paths.nodes[k].y - y);
        var d:int = int(Math.sqrt(dx * dx + dy * dy));
        if (d < best) {
          found = k;
          best = d;
        }
      }
      return found;
    }

    // The node nearest a tap at whole coordinates, the lowest-numbered one of a tie; 0 when none is
    // nearer than 1000.
    public static function nearestToTap(paths:Paths, x:Number, y:Number):int {
      var mx:int = int(x);
      var my:int = int(y);
      var best:int = FARTHEST;
      var found:int = 0;
      for (var k:int = 0; k < NODE_COUNT; ++k) {
        var dx:Number = paths.nodes[k].x - mx;
        var dy:Number = paths.nodes[k].y - my;
        var d:int = int(Math.sqrt(dx * dx + dy * dy));
        if (d < best) {
          found = k;
          best = d;
        }
      }
      return found;
    }

    // Whether a tap at this height is on the walkway.
    public static function onWalkway(y:Number):Boolean {
      var my:int = int(y);
      return my > TAP_TOP && my < TAP_BOTTOM;
    }
  }
}
