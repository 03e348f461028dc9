// Display objects drawn through their filters: a line "check NAME STATE LEFT TOP WIDTH HEIGHT" names
// the device rectangle where black must show while the state holds (frames 4 STATE to 4 STATE + 3)
// and nothing may be drawn anywhere else; the wrapper reads a frame in the middle of each state, in
// the cpu, the direct and the gpu mode. A white 20 x 20 square at (10, 10), unseen on the white
// stage, casts a black drop shadow without blur 30 px to the right; a colour matrix turns another
// white square black; with its filters taken away nothing shows.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;
  import lumio.filters.ColorMatrixFilter;
  import lumio.filters.DropShadowFilter;

  public class filter_pixels extends MovieClip {
    private var square:Sprite = new Sprite();
    private var frame:int = 0;

    public function filter_pixels() {
      square.graphics.beginFill(0xFFFFFF);
      square.graphics.drawRect(0, 0, 20, 20);
      square.graphics.endFill();
      square.x = 10;
      square.y = 10;
      addChild(square);
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(e:Event):void {
      if (frame % 4 == 0) enter(frame / 4);
      ++frame;
    }

    private static function check(state:int, name:String, left:int, top:int, width:int, height:int):void {
      trace(["check", name, state, left, top, width, height].join(" "));
    }

    private function enter(state:int):void {
      switch (state) {
        case 0:
          square.filters = [new DropShadowFilter(30, 0, 0x000000, 1, 0, 0, 1, 1)];
          // The shadow's edges may soften by a pixel.
          check(state, "shadow", 39, 9, 22, 22);
          break;
        case 1:
          // Every channel from nothing, alpha kept: black.
          square.filters = [new ColorMatrixFilter([0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0])];
          check(state, "darkened", 10, 10, 20, 20);
          break;
        case 2:
          square.filters = [];
          check(state, "unfiltered", 0, 0, 0, 0);
          break;
      }
    }
  }
}
