// The menu's build compiled at the shipping level with the game's block: Skylark with the game's root
// at the 1920x1080 design size, and, when the launch arguments say "menu", the menu made as the game
// makes it once Skylark has its root (its pack "menu.bin" read, split into the two sheets, uploaded and
// cut into its pictures, buttons and click areas) and shown in its title state, its star drawn in the
// next frame. The player's clock is virtual, so menu_bench.sh times whole runs with and without it.
package {
  import lumio.desktop.NativeApplication;
  import lumio.display.Sprite;
  import lumio.events.InvokeEvent;
  import lumio.filesystem.File;

  import pondwick.core.DataSaverBin;
  import pondwick.core.SRoot;
  import skylark.core.Skylark;
  import skylark.events.Event;

  public class menu_bench extends Sprite {
    private var wanted:Boolean = false;
    private var root:SRoot;

    public function menu_bench() {
      DataSaverBin.instance.init();
      DataSaverBin.instance.saveDirType = File.applicationDirectory;
      var instance:Skylark = new Skylark(SRoot, stage);
      instance.stage.stageWidth = 1920;
      instance.stage.stageHeight = 1080;
      instance.addEventListener(Event.ROOT_CREATED, function(event:Event):void {
        root = SRoot(instance.root);
        build();
      });
      instance.start();
      NativeApplication.nativeApplication.addEventListener(InvokeEvent.INVOKE, function(event:InvokeEvent):void {
        wanted = event.arguments.indexOf("menu") >= 0;
        build();
      });
    }

    // Once both the root and the launch arguments are there.
    private function build():void {
      if (!wanted || root == null || root.pondwickMenu != null) return;
      root.createMenu();
      root.pondwickMenu.initState(0);
      trace("menu", root.pondwickMenu.state, "sheet", root.pondwickMenu.bd1.getPixel32(1, 1).toString(16));
    }
  }
}
