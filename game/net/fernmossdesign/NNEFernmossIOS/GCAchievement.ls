// One of the player's achievements, as the extension's native half fills it: its completion as a
// fraction (1 = complete).
package net.fernmossdesign.NNEFernmossIOS {
  public class GCAchievement {
    public var id:String;
    public var value:Number;
  }
}
