// The named hitboxes that level scenes and the minigames inside them test the pointer against: the
// record a declaration makes, the hit test in declaration order and the teardown of the tables. Both
// owners keep the tables in their own fields and hand them in, so one test serves both.
package pondwick.core {
  public class Hitboxes {
    // A hitbox record: centre, half sizes (an arithmetic shift, so 101 gives 50 and -3 gives -2),
    // "circle" or "square" (any other type is never hit), whether it is tested, its cursor.
    public static function record(x:int, y:int, w:int, h:int, type:String, active:Boolean, cursor:String):Object {
      return {x: x, y: y, w: w >> 1, h: h >> 1, type: type, active: active, cursor: cursor};
    }

    // The first active hitbox under the pointer, in declaration order, or null; a name whose record a
    // level deleted is passed over. Both tests are strict: a pointer exactly a radius or a half size
    // away is outside.
    public static function find(hitboxes:Object, hitnames:Vector.<String>):String {
      if (hitnames == null) return null;
      for (var i:int = 0; i < hitnames.length; ++i) {
        var name:String = hitnames[i];
        var box:Object = hitboxes[name];
        if (box == null || !box.active) continue;
        if (box.type == "circle") {
          if (pointerDistance(box.x, box.y) < box.w) return name;
        } else if (box.type == "square") {
          if (bitabs(int(box.x - MouseManager.mMouseX)) < box.w && bitabs(int(box.y - MouseManager.mMouseY)) < box.h) {
            return name;
          }
        }
      }
      return null;
    }

    // The whole-pixel distance from (x, y) to the pointer, as the circle test measures it.
    public static function pointerDistance(x:Number, y:Number):int {
      var dx:int = int(x - MouseManager.mMouseX);
      var dy:int = int(y - MouseManager.mMouseY);
      return int(Math.sqrt(dx * dx + dy * dy));
    }

    // The absolute value of a 32-bit integer without a branch; the most negative value stays itself.
    public static function bitabs(targetValue:int):int {
      return (targetValue ^ (targetValue >> 31)) - (targetValue >> 31);
    }

    // Empties both tables record by record, so nothing a level still holds keeps them alive.
    public static function clear(hitboxes:Object, hitnames:Vector.<String>):void {
      for (var i:int = 0; i < hitnames.length; ++i) {
        hitboxes[hitnames[i]] = null;
        delete hitboxes[hitnames[i]];
        hitnames[i] = null;
      }
      hitnames.length = 0;
    }
  }
}
