// A movie whose first frame starts with a damaged symbol table: none of its code runs, and the player
// ends naming the movie, the tag and the reason, with the status of a damaged movie.
package {
  import lumio.display.MovieClip;

  public class damaged_symbols extends MovieClip {
    public function damaged_symbols() {
      trace("never constructed");
    }
  }
}
