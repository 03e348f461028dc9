// The launch argument --console-echo (the wrapper passes it after "--") traces every console line
// from the launch invoke on, the console disabled or not.
package {
  import lumio.display.Sprite;
  import lumio.events.Event;

  import quenby.utils.Console;

  public class console_echo extends Sprite {
    public function console_echo() {
      var frames:int = 0;
      Console.instance.write("before the launch invoke");
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        if (++frames == 2) Console.instance.write("echo " + Console.echo + " on frame " + frames);
      });
    }
  }
}
