// A display object turned in 3D is drawn through its projected cache: an 80 x 60 card, red on its
// left half and blue on its right, placed at (60, 70), is turned about y, then about x and pushed
// back, then turned the other way about y and pulled forward. A line "project STATE X Y Z ROTX ROTY"
// names the placement while the state holds (frames 4 STATE to 4 STATE + 3); the wrapper draws the
// card projected with the stage's default perspective independently and compares the pictures.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.Event;

  public class projected_pixels extends MovieClip {
    private var card:Sprite = new Sprite();
    private var frame:int = 0;

    public function projected_pixels() {
      card.graphics.beginFill(0xff0000);
      card.graphics.drawRect(0, 0, 40, 60);
      card.graphics.endFill();
      card.graphics.beginFill(0x0000ff);
      card.graphics.drawRect(40, 0, 40, 60);
      card.graphics.endFill();
      card.x = 60;
      card.y = 70;
      addChild(card);
      addEventListener(Event.ENTER_FRAME, step);
    }

    private function step(e:Event):void {
      if (frame % 4 == 0) enter(frame / 4);
      ++frame;
    }

    private function enter(state:int):void {
      switch (state) {
        case 0:
          card.rotationY = 40;
          break;
        case 1:
          card.rotationY = 0;
          card.rotationX = 35;
          card.z = 120;
          break;
        case 2:
          card.rotationX = 0;
          card.rotationY = -60;
          card.z = -150;
          card.x = 70;
          break;
      }
      trace(["project", state, card.x, card.y, card.z, card.rotationX, card.rotationY].join(" "));
    }
  }
}
