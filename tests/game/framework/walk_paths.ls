// The walk-path solver: the route fields on small networks (a chain, a link made twice, the excluded
// node waived at a dead end and kept on a bridge, a node to itself, truncated segment lengths, the
// console line), then seeded random networks whose nodes, links, queries and answers are traced for
// walk_paths.py, which asks networkx's A* for the same routes.
package {
  import lumio.display.Sprite;
  import pondwick.pathfinding.Node;
  import pondwick.pathfinding.Paths;
  import quenby.utils.Console;
  import testsupport.show;

  public class walk_paths extends Sprite {
    private var seed:uint = 20261231;

    public function walk_paths() {
      smallNetworks();
      randomNetworks();
    }

    // A network of `points` ([x, y] each) whose node i links to the numbers in links[i].
    private static function network(points:Array, links:Array):Paths {
      var paths:Paths = new Paths();
      paths.nodes = new Vector.<Node>();
      for (var i:int = 0; i < points.length; ++i) paths.nodes.push(new Node(i, paths));
      for (i = 0; i < points.length; ++i) paths.nodes[i].setData(points[i][0], points[i][1], links[i]);
      return paths;
    }

    private static function numbers(nodes:Vector.<Node>):String {
      var list:Array = [];
      for each (var node:Node in nodes) list.push(node.n);
      return list.join(" ");
    }

    private static function route(paths:Paths):String {
      var points:Array = [];
      for each (var point:Object in paths.pathPoints) points.push("(" + point.x + ", " + point.y + ")");
      return "path " + show(paths.path) + " points " + points.join(" ") + " last " + paths.lastPath;
    }

    private function smallNetworks():void {
      var chain:Paths = network([[0, 0], [100, 0], [100, 100]], [[], [0], [1]]);
      Console.echo = true;
      chain.computePath(chain.nodes[0], chain.nodes[2], null, true);
      trace("chain 0 to 2:", route(chain), "length", chain.getPathsLength());
      Console.echo = false;
      trace("chain links:", numbers(chain.nodes[1].nodes));
      trace("chain 2 reached from", chain.nodes[2].parentNode.n, "g", chain.nodes[1].g, "h", chain.nodes[1].h);

      var twice:Paths = network([[0, 0], [10, 0]], [[], [0, 0]]);
      twice.nodes[0].node(twice.nodes[1]);
      trace("linked twice:", twice.nodes[0].nodes.length, twice.nodes[1].nodes.length);

      // 0 is a dead end whose only neighbour 1 is excluded; 1 is also the bridge from 2 (not a dead end:
      // it links to 4 too) to 3.
      var bridge:Paths = network([[0, 0], [100, 0], [200, 50], [200, -50], [300, 50]], [[], [0], [1], [1], [2]]);
      bridge.computePath(bridge.nodes[0], bridge.nodes[2], bridge.nodes[1]);
      trace("dead end past the excluded node:", route(bridge));
      trace("bridge excluded:", bridge.solve(bridge.nodes[2], bridge.nodes[3], bridge.nodes[1]));
      bridge.computePath(bridge.nodes[2], bridge.nodes[3], bridge.nodes[1]);
      trace("after no route:", route(bridge));
      bridge.computePath(bridge.nodes[3], bridge.nodes[3]);
      trace("from a node to itself:", show(bridge.path), "length", bridge.getPathsLength());

      var diagonal:Paths = network([[0, 0], [100, 100], [200, 200]], [[], [0], [1]]);
      diagonal.computePath(diagonal.nodes[0], diagonal.nodes[2]);
      trace("two diagonal segments:", diagonal.getPathsLength(), "of", diagonal.nodes[2].g);
      trace("connect point:", diagonal.nodes[0].getConnectPoint(diagonal.nodes[1]), "pos", diagonal.nodes[1].pos);

      // Node 3 is first reached from 2 (0-2-3-4, 505.8 long); the shortest route runs 0-1-3-4 (499.1).
      var detour:Paths = network([[70, 90], [130, -70], [60, 0], [270, -90], [220, 90]], [[], [0], [0], [2, 1], [3]]);
      detour.computePath(detour.nodes[0], detour.nodes[4]);
      trace("shortest past a longer first reach:", show(detour.path), detour.getPathsLength());
      try {
        network([[0, 0]], [[5]]);
      } catch (error:RangeError) {
        trace("bad link:", error.message);
      }
    }

    private function next(limit:int):int {
      seed = uint(seed * 1664525 + 1013904223);
      return int(seed / 4294967296 * limit);
    }

    // Networks of 40 nodes in a 1000 x 1000 field, each linked to three others drawn at random, and
    // 25 queries each, some with a node to leave out.
    private function randomNetworks():void {
      for (var k:int = 0; k < 24; ++k) {
        var points:Array = [];
        var links:Array = [];
        for (var i:int = 0; i < 40; ++i) {
          points.push([next(1000), next(1000)]);
          links.push([]);
          for (var j:int = 0; j < 3 && i > 0; ++j) links[i].push(next(i));
        }
        var paths:Paths = network(points, links);
        trace("net", k);
        for (i = 0; i < points.length; ++i) {
          trace("node", i, points[i][0], points[i][1], numbers(paths.nodes[i].nodes));
        }
        for (var q:int = 0; q < 25; ++q) {
          var start:int = next(40);
          var goal:int = next(40);
          var excluded:int = q % 3 == 0 ? next(40) : -1;
          paths.computePath(paths.nodes[start], paths.nodes[goal], excluded < 0 ? null : paths.nodes[excluded]);
          trace("query", start, goal, excluded, "route", paths.path.join(" "), "length", paths.getPathsLength(),
                paths.path.length > 0 ? paths.nodes[goal].g : -1);
        }
      }
    }
  }
}
