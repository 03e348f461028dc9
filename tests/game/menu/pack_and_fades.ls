// Menus built from packs of 0 bytes, of a few bytes, of one sheet and of 40 MB: the console line of a
// short pack, the sheets filled as far as the pack reaches (the rest opaque white), a tick, and the bar
// still opening. Then the dimmer: a black fade-in at once, the load-close fade-out that enters state 0
// and unlocks at once while the dimmer fades, and removes it at the end; and the hover look and the
// keyboard overlay, which follow the shell's control mode IS_CTRL.
package {
  import lumio.events.Event;
  import lumio.utils.ByteArray;
  import pondwick.core.AppBase;
  import pondwick.core.PondwickMenuDemo;
  import pondwick.core.SRoot;
  import quenby.utils.Console;
  import skylark.display.Image;
  import skylark.display.Sprite;

  public class pack_and_fades extends PondwickiOS {
    private var frames:int = 0;
    private var layer:Sprite;
    private var menu:PondwickMenuDemo;

    public function pack_and_fades() {
      super();
      addEventListener(Event.ENTER_FRAME, function(event:Event):void {
        var root:SRoot = AppBase.instance.sRoot;
        if (root == null || root.pondwickMenu == null) return;
        frames += 1;
        if (frames == 1) {
          packs(root);
          menu = root.pondwickMenu;
          layer = new Sprite();
          fades();
        }
        if (frames == 5 || frames == 20) trace("frame " + frames + ": dimmer on the layer " + layer.numChildren +
                                               " alpha " + Math.round(Image(menu.childrenDict["stmivacka"]).alpha * 10) / 10);
      });
    }

    private static function hex(value:uint):String { return value.toString(16); }

    private function packs(root:SRoot):void {
      for each (var length:uint in [0, 7, PondwickMenuDemo.SHEET_BYTES + 8, 40 * 1024 * 1024]) {
        var bytes:ByteArray = new ByteArray();
        bytes.length = length;
        var built:PondwickMenuDemo = new PondwickMenuDemo();
        built.sRoot = root;
        Console.echo = true;
        built.loadMenuUIBAhandler(bytes);
        Console.echo = false;
        built.tick();
        built.removeInteraction();
        built.initState(1);
        trace("pack of " + length + " bytes: menu sheet " + hex(built.bd1.getPixel32(0, 0)) + " " +
              hex(built.bd1.getPixel32(2047, 2047)) + ", achievement sheet " + hex(built.bd2.getPixel32(0, 0)) +
              ", bar open with back " + built.mbBack.visible + " state " + built.state);
      }
    }

    private function fades():void {
      var app:AppBase = AppBase.instance;
      menu.isLocked = true;
      menu.fadeInStmivacka(layer, 0x000000, 0, 1, -1, 0);
      var dimmer:Image = menu.childrenDict["stmivacka"];
      trace("fade-in at once: alpha " + dimmer.alpha + " colour " + hex(dimmer.color) + " on the layer " + (dimmer.parent == layer));
      menu.fadeOutStmivacka(layer, 0.2, 0, true);
      trace("load-close fade-out: state " + menu.state + " locked " + menu.isLocked + " star " + menu.mbStar.visible +
            " dimmer alpha " + dimmer.alpha + " colour " + hex(dimmer.color));
      for each (var mode:String in ["touch", "mouse"]) {
        app.IS_CTRL = mode;
        menu.buttonUpdateState("star", 1);
        menu.buttonOver("star");
        menu.displayKlavesnice(1);
        trace(mode + ": star over look " + Image(menu.childrenDict["star_over"]).visible + " keyboard " + menu.isKlavesnice +
              " shown " + Image(menu.childrenDict["klavesnice"]).visible);
        menu.buttonOut("star");
        menu.removeKlavesnice(true);
      }
      app.IS_CTRL = "auto";
    }
  }
}
