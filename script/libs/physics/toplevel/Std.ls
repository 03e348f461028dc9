// Values as text, for the physics API's toString operations.
package {
  import lumio.Boot;

  public class Std {
    public function Std() {}

    public static function string(s:*):String {
      return Boot.__string_rec(s, "");
    }
  }
}
