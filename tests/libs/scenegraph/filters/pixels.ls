// Pictures that base filters must leave unchanged, pixel for pixel: opaque quads and a textured image
// at whole-pixel places (one partly off the stage) are drawn plainly, then through filters drawn
// straight into the frame, into output textures and replayed from the cache; one filter caches its
// output and its object moves, then the filters go and a filter on the root covers the whole stage;
// last a cached filter again, whose output is drawn afresh once the device is lost (pixels.in) and a
// new context comes. Each picture's line names the picture it must equal; check_filter_pixels.py
// reads the pictures the player writes and compares them.
package {
  import lumio.display.BitmapData;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.geom.Rectangle;

  import skylark.core.Skylark;
  import skylark.display.DisplayObject;
  import skylark.display.Image;
  import skylark.display.Quad;
  import skylark.filters.FragmentFilter;
  import skylark.textures.Texture;

  public class pixels extends Sprite {
    private var _instance:Skylark;
    // Numbered as the player numbers its pictures: the first enter-frame comes with picture 2.
    private var _picture:int = 1;
    private var _objects:Vector.<DisplayObject> = new Vector.<DisplayObject>();
    // Pictures still to pass after a new context: the one it arrives in shows no Stage3D content yet
    // and is left out, the two after it are compared.
    private var _afterNewContext:int;

    public function pixels() {
      stage.addEventListener(Event.ENTER_FRAME, onEnterFrame, false, 100);
      _instance = new Skylark(skylark.display.Sprite, stage);
      _instance.addEventListener("rootCreated", onRootCreated);
      _instance.start();
    }

    private function onRootCreated(event:*, root:skylark.display.Sprite):void {
      var squares:BitmapData = new BitmapData(32, 32, false, 0x2040c0);
      squares.fillRect(new Rectangle(0, 0, 16, 16), 0xf0e020);
      squares.fillRect(new Rectangle(16, 16, 16, 16), 0x20c040);
      var image:Image = new Image(Texture.fromBitmapData(squares, false));
      image.textureSmoothing = "none";
      image.x = 90;
      image.y = 60;
      var quads:Array = [[10, 10, 50, 30, 0xff8000], [-20, 70, 60, 20, 0x00c0ff], [100, 8, 30, 40, 0x8040a0]];
      for each (var row:Array in quads) {
        var quad:Quad = new Quad(row[2], row[3], row[4]);
        quad.x = row[0];
        quad.y = row[1];
        _objects.push(root.addChild(quad));
      }
      _objects.push(root.addChild(image));
      _instance.addEventListener("context3DCreate", function ():void { _afterNewContext = 3; });
    }

    // Counted before the instance's own listener draws the picture.
    private function onEnterFrame(event:Event):void {
      ++_picture;
      var root:skylark.display.Sprite = _instance.root as skylark.display.Sprite;
      if (root == null) return;
      var object:DisplayObject;
      switch (_picture) {
        case 5: show("plain"); break;
        case 6:
          for each (object in _objects) object.filter = new FragmentFilter();
          show("filters drawn straight into the frame", 5);
          break;
        case 7: show("filters drawn into output textures", 5); break;
        case 8: show("filtered objects replayed from the cache", 5); break;
        case 9:
          _objects[0].filter.cache();
          show("first output cached", 5);
          break;
        case 10:
          _objects[0].x += 40;
          _objects[0].y += 20;
          show("cached output moved", 13);
          break;
        case 11: show("cached output still", 13); break;
        case 12:
          for each (object in _objects) object.filter = null;
          show("filters removed", 13);
          break;
        case 13: show("plain, first object moved"); break;
        case 14:
          root.filter = new FragmentFilter();
          show("filter on the root", 13);
          break;
        case 15: show("filter on the root, output texture", 13); break;
        case 16: show("filter on the root, replayed", 13); break;
        case 17:
          root.filter = null;
          _objects[0].filter = new FragmentFilter();
          _objects[0].filter.cache();
          show("first output cached again", 13);
          break;
        case 18: show("cached output", 13); break;
        default:
          if (_afterNewContext > 0 && --_afterNewContext < 2) show("cached output drawn again on a new context", 13);
      }
    }

    private function show(label:String, sameAs:int = 0):void {
      trace("picture", _picture, sameAs ? "equals picture " + sameAs : "is a reference", "(" + label + ")");
    }
  }
}
