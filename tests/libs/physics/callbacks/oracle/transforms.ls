// Prints seeded bodies (position, rotation) with a seeded point and what the body's frame
// transforms make of it, one case a line, for check_transforms.py to recompute with numpy: the point
// taken from the body's frame to the world's and back, as a point and as a vector. Numbers print in
// the text that reads back exactly.
package {
  import vodi.geom.Vec2;
  import vodi.phys.Body;
  import vodi.phys.BodyType;

  public class transforms {
    private static var seed:uint = 2027;

    // A linear congruential generator, so that the inputs are the same on every run.
    private static function uniform():Number {
      seed = uint(seed * 1664525 + 1013904223);
      return seed / 4294967296;
    }

    private static function entry(range:Number):Number {
      return (uniform() * 2 - 1) * range;
    }

    private static function xy(v:Vec2):String {
      return v.x + " " + v.y;
    }

    public function transforms() {
      for (var i:int = 0; i < 2000; i++) {
        var b:Body = new Body(BodyType.DYNAMIC, Vec2.weak(entry(1000), entry(1000)));
        b.rotation = entry(50);
        var p:Vec2 = Vec2.get(entry(500), entry(500));
        trace("body", b.position.x, b.position.y, b.rotation, "|", xy(p), "|", xy(b.localPointToWorld(p)), "|",
              xy(b.localVectorToWorld(p)), "|", xy(b.worldPointToLocal(p)), "|", xy(b.worldVectorToLocal(p)));
      }
    }
  }
}
new transforms();
