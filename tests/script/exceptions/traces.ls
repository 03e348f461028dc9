// A stack trace names every frame of an error three calls deep: a method calls a function that calls
// a method. Built with debug records (traces.debug.out) each frame also names its file and the line
// it is at. The trace is read once through getStackTrace, then the same path throws uncaught.
package traces {
  public class Route {
    public function walk(depth:int):void {
      trace("walk", depth);
      step(this, depth);
    }

    public function fail(depth:int):void {
      throw new RangeError("depth " + depth);
    }
  }
}

package traces {
  public function step(route:Route, depth:int):void {
    route.fail(depth);
  }
}

import traces.Route;

var route:Route = new Route();
try {
  route.walk(1);
} catch (e:Error) {
  trace(e.getStackTrace());
}
route.walk(2);
trace("not reached");
