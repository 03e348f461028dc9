// The pointer finds a display object turned in 3D where its projection shows it, not where its flat
// content lies. An 80 x 60 card at (60, 70) turned 60 degrees about y projects, through the stage's
// 55 degree perspective centred on the 200 x 200 stage, to the quadrilateral (60, 70), (100, 53.1),
// (100, 146.9), (60, 130) (the far side pulled toward the centre; computed independently from the
// perspective's focal length of 100 / tan(27.5 degrees) pixels). Presses: (80, 100) on the card in
// both pictures; (120, 100) on the flat card only; (98, 60) and (99, 140) on the projected card only,
// near its far corners; (62, 60) above both. A press on the card reports its stage point back and
// the point of the card's plane under it (rounded), computed by the same independent projection:
// (48.8, 30), (77.4, 3.96), (78.71, 55.81). The script's shape test agrees at the first four points.
package {
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.events.MouseEvent;

  public class projected_hits extends MovieClip {
    private var card:Sprite = new Sprite();

    public function projected_hits() {
      card.name = "card";
      card.graphics.beginFill(0x336699);
      card.graphics.drawRect(0, 0, 80, 60);
      card.graphics.endFill();
      card.x = 60;
      card.y = 70;
      card.rotationY = 60;
      addChild(card);
      stage.addEventListener(MouseEvent.MOUSE_DOWN, pressed);
      // The shape test of scripts sees the card where the pointer does.
      trace(["shape", card.hitTestPoint(80, 100, true), card.hitTestPoint(120, 100, true),
             card.hitTestPoint(98, 60, true), card.hitTestPoint(62, 60, true)].join(" "));
    }

    private function pressed(e:MouseEvent):void {
      if (e.target != card) {
        trace("down on stage");
        return;
      }
      trace("down " + e.stageX + " " + e.stageY + " on card at " + Math.round(e.localX) + " " + Math.round(e.localY));
    }
  }
}
