// The pointer through scroll rectangles: a sprite at (10, 10) whose scroll rectangle starts at (50, 40)
// shows its children moved up and left by that origin and cut to the rectangle's 30 x 20 pixels, and the
// pointer finds them where they show: not where they would lie unscrolled, not on the parts the
// rectangle cuts away. A sprite cached as a bitmap takes the pointer as drawn, and so does a masked
// scrolled sprite (drawn without a cache). A mask beside its masked shape in a scrolled sprite in a
// layer group is moved by the scroll as the shape is: the pointer finds the shape only inside it. A new
// scroll rectangle moves what the pointer finds. Each click names its target.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.events.MouseEvent;
  import lumio.geom.Rectangle;

  public class scroll_rect_hits extends MovieClip {
    private var view:Sprite = new Sprite();
    private var frame:int = 0;
    private var clicks:int = 0;

    public function scroll_rect_hits() {
      view.name = "view";
      view.x = 10;
      view.y = 10;
      view.addChild(box("far", 50, 40, 20, 20, 0xFF0000));
      view.addChild(box("wide", 72, 40, 40, 10, 0x00FF00));
      view.scrollRect = new Rectangle(50, 40, 30, 20);
      addChild(view);
      var plain:Sprite = box("plain", 50, 5, 20, 10, 0x0000FF);
      plain.cacheAsBitmap = true;
      addChild(plain);
      // Under a mask the stage keeps no cache for the scrolled sprite: it takes the pointer as drawn.
      var masked:Sprite = new Sprite();
      masked.name = "masked";
      masked.x = 10;
      masked.y = 45;
      masked.addChild(box("inmask", 20, 0, 10, 10, 0xFF00FF));
      masked.scrollRect = new Rectangle(20, 0, 30, 20);
      addChild(masked);
      var cover:Sprite = box("cover", 0, 0, 100, 80, 0xFFFFFF);
      addChild(cover);
      masked.mask = cover;
      // At (70, 60): the shape shows at 70..100 x 60..80, its mask only at 70..90.
      var group:Sprite = new Sprite();
      group.blendMode = "layer";
      var scroller:Sprite = box("scroller", 70, 60, 0, 0, 0);
      scroller.scrollRect = new Rectangle(50, 0, 30, 20);
      var shape:Sprite = box("shape", 50, 0, 100, 20, 0x000000);
      var shapeMask:Sprite = box("shapeMask", 50, 0, 20, 20, 0xFFFFFF);
      scroller.addChild(shape);
      scroller.addChild(shapeMask);
      shape.mask = shapeMask;
      group.addChild(scroller);
      addChild(group);
      stage.addEventListener(MouseEvent.CLICK, onClick);
      addEventListener(Event.ENTER_FRAME, onFrame);
    }

    private static function box(name:String, x:int, y:int, width:int, height:int, color:uint):Sprite {
      var s:Sprite = new Sprite();
      s.name = name;
      s.graphics.beginFill(color);
      s.graphics.drawRect(0, 0, width, height);
      s.graphics.endFill();
      s.x = x;
      s.y = y;
      return s;
    }

    private function onFrame(e:Event):void {
      ++frame;
      if (frame != 2) return;
      view.scrollRect = new Rectangle(40, 30, 30, 20);
      trace("-- scroll rectangle from (40, 30)");
    }

    private function onClick(e:MouseEvent):void {
      trace("click", ++clicks, "on", e.target == stage ? "stage" : e.target.name);
    }
  }
}
