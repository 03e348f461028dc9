// The level stand-in under level 1's name, for the tests of the shell and the framework that open
// the autosaved level only to have a scene: a test puts the class in place of the real level before
// the game starts (`LevelScenes.classes`), so the level's own taps, sounds and saves stay out of what
// it checks.
package pondwicksupport {
  import pondwick.core.LevelStandIn;

  public class LevelOneStandIn extends LevelStandIn {
    public function LevelOneStandIn() { super("01vstavani"); }
  }
}
