// A signal whose listeners take no argument.
package net.fernmossdesign.NNEFernmossIOS.signals {
  public class GCSignal0 extends SignalBase {
    public function dispatch():void {
      dispatchArguments([]);
    }
  }
}
