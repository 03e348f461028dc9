// A signal whose listeners take one argument, of the type the signal is made with.
package net.fernmossdesign.NNEFernmossIOS.signals {
  public class GCSignal1 extends SignalBase {
    public var type:Class;

    public function GCSignal1(type:Class) {
      super();
      this.type = type;
    }

    public function dispatch(object:*):void {
      dispatchArguments([object]);
    }
  }
}
