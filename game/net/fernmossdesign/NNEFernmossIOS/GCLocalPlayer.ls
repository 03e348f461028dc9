// The signed-in player, as the extension's native half fills it.
package net.fernmossdesign.NNEFernmossIOS {
  public class GCLocalPlayer {
    public var id:String;
    public var alias:String;
  }
}
