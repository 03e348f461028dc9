// The facade's signals: a listener added twice is called once a dispatch, a one-time listener by one
// dispatch only, listeners added during a dispatch first by the next one, a listener removed during a
// dispatch not afterwards while the walk goes on past it, removeAll, and the one-argument signal.
package {
  import lumio.display.Sprite;

  import net.fernmossdesign.NNEFernmossIOS.signals.GCSignal0;
  import net.fernmossdesign.NNEFernmossIOS.signals.GCSignal1;

  public class signals extends Sprite {
    private var calls:Array = [];

    private function round(signal:GCSignal0, label:String):void {
      calls = [];
      signal.dispatch();
      trace(label + ":", calls.join(" "));
    }

    public function signals() {
      var signal:GCSignal0 = new GCSignal0();
      var a:Function = function():void { calls.push("a"); };
      var b:Function = function():void { calls.push("b"); };
      var once:Function = function():void { calls.push("once"); };
      var late:Function = function():void { calls.push("late"); };
      var lateOnce:Function = function():void { calls.push("lateOnce"); };
      var c:Function = function():void { calls.push("c"); };
      signal.add(a);
      signal.add(a);
      signal.addOnce(once);
      signal.add(b);
      round(signal, "a twice, once, b");
      round(signal, "again");

      var adder:Function = function():void {
        calls.push("adder");
        signal.add(late);
        signal.addOnce(lateOnce);
        signal.remove(adder);
      };
      signal.add(adder);
      round(signal, "adding during a dispatch");
      round(signal, "next dispatch");
      round(signal, "then");

      var remover:Function = function():void {
        calls.push("remover");
        signal.remove(b);
        signal.remove(remover);
        signal.remove(late);
      };
      signal.removeAll();
      signal.add(remover);
      signal.add(b);
      signal.add(late);
      signal.add(c);
      round(signal, "removing the next ones during a dispatch");
      round(signal, "after");
      var selfRemover:Function = function():void { calls.push("self"); signal.remove(selfRemover); };
      signal.add(selfRemover);
      signal.add(a);
      round(signal, "removing itself");
      round(signal, "after");
      var clearer:Function = function():void { calls.push("clearer"); signal.removeAll(); signal.add(b); };
      signal.add(clearer);
      round(signal, "removeAll and add during a dispatch");
      round(signal, "after");
      signal.removeAll();
      round(signal, "empty");
      signal.add(a);
      round(signal, "a listener again after removeAll");

      var typed:GCSignal1 = new GCSignal1(Vector);
      typed.add(function(list:Object):void { trace("one argument:", list, "type", typed.type == Vector); });
      typed.dispatch(Vector.<int>([1, 2]));
    }
  }
}
