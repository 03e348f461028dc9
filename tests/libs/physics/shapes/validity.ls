// Polygon verdicts and the vertex cleaning that comes first, as a table: orientation, collinear and
// coincident vertices removed, arrow heads, crossing sides, slivers, bad coordinates; the verdict
// cached until a vertex changes.
package {
  import lumio.display.Sprite;

  import vodi.geom.Vec2;
  import vodi.shape.Polygon;
  import vodi.shape.ValidationResult;

  public class validity extends Sprite {
    private static function ring(coords:Array):Array {
      var ret:Array = [];
      for (var i:int = 0; i < coords.length; i += 2) ret.push(new Vec2(coords[i], coords[i + 1]));
      return ret;
    }

    private static function shown(p:Polygon):String {
      var text:Array = [];
      for (var i:int = 0; i < p.localVerts.length; i++) text.push("(" + p.localVerts.at(i).x + ", " + p.localVerts.at(i).y + ")");
      return text.join(" ");
    }

    public function validity() {
      var cases:Array = [
        ["unit square", [0, 0, 1, 0, 1, 1, 0, 1]],
        ["unit square clockwise", [0, 1, 1, 1, 1, 0, 0, 0]],
        ["a vertex on the bottom side", [0, 0, 1, 0, 2, 0, 2, 2, 0, 2]],
        ["three collinear points", [0, 0, 1, 1, 2, 2]],
        ["a vertex on its successor", [0, 0, 1, 0, 1, 0, 1, 1, 0, 1]],
        ["a vertex 1e-9 from its successor", [0, 0, 1, 0, 1 + 1e-9, 0, 1, 1, 0, 1]],
        ["the last vertex on the first", [0, 0, 1, 0, 1, 1, 0, 1, 0, 0]],
        ["arrow head", [0, 0, 2, 1, 0, 2, 1, 1]],
        ["bow-tie", [0, 0, 2, 2, 2, 0, 0, 2]],
        ["lopsided bow-tie", [0, 0, 3, 2, 3, 0, 0, 1]],
        ["five-pointed star", starCoords()],
        ["triangle of area 5e-9", [0, 0, 1, 0, 0, 1e-8]],
        ["two vertices", [0, 0, 1, 1]],
        ["a NaN coordinate", [0, 0, NaN, 0, 1, 1]],
        ["an infinite coordinate", [0, 0, Infinity, 0, 1, 1]]
      ];
      for each (var c:Array in cases) {
        var p:Polygon = new Polygon(ring(c[1]));
        var verdict:ValidationResult = p.validity();
        trace(c[0] + ":", verdict, "kept", shown(p), "area", p.area);
      }

      var square:Polygon = new Polygon(Polygon.box(2, 2));
      var first:ValidationResult = square.validity();
      var stale:Boolean = square.vpp_inner_zn.zip_valid;
      trace("asked twice: the same object", square.validity() === first, "stale between", stale);
      square.localVerts.at(0).setxy(0.5, 0.5);
      trace("a corner pushed inside:", square.validity());
      var growing:Polygon = new Polygon([]);
      trace("never changed:", growing.validity());
      growing.localVerts.push(new Vec2(0, 0));
      trace("one vertex:", growing.validity());
      growing.localVerts.push(new Vec2(1, 0));
      growing.localVerts.push(new Vec2(0, 1));
      trace("three:", growing.validity());
    }

    // Every second corner of a regular pentagon, as one closed line.
    private static function starCoords():Array {
      var ret:Array = [];
      for (var k:int = 0; k < 5; k++) {
        var angle:Number = 2 * Math.PI * ((2 * k) % 5) / 5;
        ret.push(Math.cos(angle), Math.sin(angle));
      }
      return ret;
    }
  }
}
