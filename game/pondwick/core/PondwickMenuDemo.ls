// A stand-in of the game's menu with its real interface: the level list and its position, the aspect
// code, the splashes, the do-not-touch sign and the overlays. It draws a backdrop over the design area,
// black bars around it and the fade layer's colour, and writes each call it receives to the console, so runs show what the
// shell asked of it.
package pondwick.core {
  import quenby.utils.Console;
  import skylark.display.Quad;
  import skylark.display.Sprite;

  public class PondwickMenuDemo extends Sprite {
    public static var isOpen:Boolean = false;

    // The playable levels in order; 27 is not one of them.
    public var demoLevelsArray:Array = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                        21, 22, 23, 24, 25, 26, 28, 29, 30, 31];
    public var demoLevelsIndex:int = 0;
    public var IS_RATIO:int = 0;
    public var isClue:Boolean = false;
    public var sRoot:SRoot;
    public var ticks:int = 0;
    private var borders:Sprite;
    public static const BACKDROP_COLOR:uint = 0x2E5A88;

    private static function note(text:String):void {
      Console.instance.write("menu " + text);
    }

    public function begin():void {
      note("begin");
      addChild(new Quad(1920, 1080, BACKDROP_COLOR));
    }
    public function tick():void { ticks += 1; }
    public function initState(state:int, a:Boolean, b:Boolean, c:Boolean):void { note("initState " + state); }
    public function displayLoadSplash():void { note("displayLoadSplash"); }
    public function removeLoadSplash():void { note("removeLoadSplash"); }
    public function displayMarrowbySplash():void { note("displayMarrowbySplash"); }
    public function displayTesslySplash():void { note("displayTesslySplash"); }
    public function openCloseMenu(mode:int):void { note("openCloseMenu " + mode); }
    public function backButtonHandler():void { note("backButtonHandler"); }
    public function displayNesahat():void { note("displayNesahat"); }
    public function removeNesahat():void { note("removeNesahat"); }
    public function displayKlavesnice(pos:int):void { note("displayKlavesnice " + pos); }
    public function removeKlavesnice(at:Boolean):void { note("removeKlavesnice"); }
    public function displayWorkInProgress(layer:Sprite):void { note("displayWorkInProgress"); }

    public function updateBorders(availableW:Number, availableH:Number, contentW:Number, contentH:Number,
                                  xOffset:Number, yOffset:Number):void {
      note("updateBorders " + [availableW, availableH, contentW, contentH, xOffset, yOffset].join(" "));
      if (borders == null) {
        borders = new Sprite();
        addChild(borders);
      }
      borders.removeChildren(0, -1, true);
      // Black bars around the design area, far enough to reach every edge of the screen.
      var reach:Number = 4 * 1920;
      for each (var bar:Array in [[-reach, -reach, reach, 1080 + 2 * reach], [1920, -reach, reach, 1080 + 2 * reach],
                                  [0, -reach, 1920, reach], [0, 1080, 1920, reach]]) {
        var quad:Quad = new Quad(bar[2], bar[3], 0);
        quad.x = bar[0];
        quad.y = bar[1];
        borders.addChild(quad);
      }
    }

    // Covers the design area with the colour at the end alpha.
    public function fadeInStmivacka(layer:Sprite, targetColor:uint, startAlpha:Number, endAlpha:Number,
                                    targetTime:Number, targetDelay:Number):void {
      note("fadeInStmivacka " + targetColor.toString(16) + " " + endAlpha);
      layer.removeChildren(0, -1, true);
      var cover:Quad = new Quad(1920, 1080, targetColor);
      cover.alpha = endAlpha;
      layer.addChild(cover);
    }

    public function fadeOutStmivacka(layer:Sprite, targetTime:Number, targetDelay:Number, isLoadClose:Boolean):void {
      note("fadeOutStmivacka");
      layer.removeChildren(0, -1, true);
    }
  }
}
