// A static function a program calls across the block boundary.
package samplelib {
  public class Phrases {
    public static function join(what:String, where:String):String {
      return what + " from " + where;
    }
  }
}
