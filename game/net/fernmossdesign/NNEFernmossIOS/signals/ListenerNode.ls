// One listener of a signal, linked into the signal's list.
package net.fernmossdesign.NNEFernmossIOS.signals {
  public class ListenerNode {
    public var once:Boolean = false;
    public var previous:ListenerNode;
    public var next:ListenerNode;
    public var listener:Function;
  }
}
