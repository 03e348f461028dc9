// The second code entry of the manifest's movie program: its script runs when its block loads.
package {
  public class player_extra {
    public static function greeting():String {
      return "the second block runs compiled";
    }
  }
}
trace(player_extra.greeting());
