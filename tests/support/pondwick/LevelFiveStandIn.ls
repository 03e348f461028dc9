// The level stand-in under level 5's name, for the shell tests whose saved progress opens level 5 only
// to have a scene: a test puts the class in place of the real level before the game starts
// (`LevelScenes.classes`), so the level's own opening, sounds and saves stay out of what it checks.
package pondwicksupport {
  import pondwick.core.LevelStandIn;

  public class LevelFiveStandIn extends LevelStandIn {
    public function LevelFiveStandIn() { super("05frog"); }
  }
}
