// A movie built with debug records ("debug": true in its manifest): an error three calls deep that no
// script catches (the document class's constructor calls a method, which calls a function, which
// calls a method that throws) prints each frame with its file and the line it is at, as getStackTrace
// gave it for a caught error of the same path just before. The player goes on; the run ends with
// status 1.
package {
  import lumio.display.Sprite;
  import routes.Route;

  public class uncaught_trace extends Sprite {
    public function uncaught_trace() {
      var route:Route = new Route();
      try {
        route.walk(1);
      } catch (e:Error) {
        trace(e.getStackTrace());
      }
      route.walk(2);
      trace("not reached");
    }
  }
}

package routes {
  public function step(route:Route, depth:int):void {
    route.fail(depth);
  }
}

package routes {
  public class Route {
    public function walk(depth:int):void {
      trace("walk", depth);
      step(this, depth);
    }

    public function fail(depth:int):void {
      throw new ArgumentError("depth " + depth);
    }
  }
}
