// The walk-path solver of a scene's network: an A* search from node to node with straight-line
// distances, which may leave out one node (unless the start is a dead end whose only way out it is),
// and the last route as node numbers and positions from the goal back to the start.
package pondwick.pathfinding {
  import lumio.geom.Point;
  import quenby.utils.Console;

  public class Paths {
    public var nodes:Vector.<Node>;
    public var path:Vector.<int>;
    public var pathPoints:Array;
    public var lastPath:int;
    // Where the owner is along the route; the solver leaves it alone.
    public var currentNodeIndex:int;

    public function Paths() {}

    // The goal with its predecessors leading back to the start along a shortest route, or null when
    // there is none (a node to itself included). Among open nodes of equal `f` the one that entered
    // first is taken.
    public function solve(startingNode:Node, finishNode:Node, ignoreNode:Node = null):Node {
      if (startingNode == finishNode) return null;
      var excluded:Node = startingNode.nodes.length == 1 ? null : ignoreNode;
      var open:Vector.<Node> = new <Node>[startingNode];
      var closed:Vector.<Node> = new Vector.<Node>();
      startingNode.parentNode = null;
      startingNode.f = 0;
      startingNode.g = 0;
      startingNode.h = finishNode.dist(startingNode);
      while (open.length > 0) {
        var best:int = 0;
        for (var i:int = 1; i < open.length; ++i) {
          if (open[i].f < open[best].f) best = i;
        }
        var current:Node = open.splice(best, 1)[0];
        if (current == finishNode) return finishNode;
        closed.push(current);
        for each (var next:Node in current.nodes) {
          if (next == excluded || closed.indexOf(next) >= 0) continue;
          var g:Number = current.g + current.dist(next);
          var isOpen:Boolean = open.indexOf(next) >= 0;
          if (isOpen && g >= next.g) continue;
          next.parentNode = current;
          next.g = g;
          if (!isOpen) {
            next.h = finishNode.dist(next);
            open.push(next);
          }
          next.f = next.g + next.h;
        }
      }
      return null;
    }

    // Solves and keeps the route from the goal back to the start; without a route `path` is empty
    // and the other route fields keep their values. `doWrite` writes the route to the console.
    public function computePath(startingNode:Node, finishNode:Node, ignoreNode:Node = null, doWrite:Boolean = false):void {
      var step:Node = solve(startingNode, finishNode, ignoreNode);
      if (step == null) {
        path = new Vector.<int>();
        return;
      }
      path = new <int>[step.n];
      pathPoints = [new Point(step.x, step.y)];
      var route:Array = [step.n];
      while (step.parentNode != null) {
        step = step.parentNode;
        path.push(step.n);
        pathPoints.push({x: step.x, y: step.y});
        route.push(step.n);
      }
      lastPath = path[path.length - 1];
      if (doWrite) {
        Console.instance.write("computePath path start: " + startingNode.n + " / end:" + finishNode.n + " / path:" +
                               route.join(" -> "), -1, -1);
      }
    }

    // The last route's length in whole units, each segment truncated before it is added.
    public function getPathsLength():int {
      if (path == null || path.length == 0) return 0;
      var sum:int = 0;
      for (var i:int = 1; i < path.length; ++i) {
        var a:Node = nodes[path[i - 1]];
        var b:Node = nodes[path[i]];
        sum += int(Math.sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)));
      }
      Console.instance.write("getPathsLength:" + sum, -1, -1);
      return sum;
    }
  }
}
