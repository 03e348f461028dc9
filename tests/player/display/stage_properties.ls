// The stage's settings: alignment letters, scale modes (exact names), qualities (any case; the level
// names them back), the frame rate's limits, the size (the host keeps its window when a script asks
// for another stage size), the background colour, focus, orientations (the host's: its landscape window
// shows "rotatedRight", no device reading has come, and a rotation asked for ends after its animation),
// the display state (the application starts with the status bar hidden: interactive full screen),
// the display-object properties a stage refuses (IllegalOperationError 2071, the stage unchanged), and
// the container and event members it guards, which still work for the stage's own movie.
package {
  import lumio.display.InteractiveObject;
  import lumio.display.MovieClip;
  import lumio.display.Sprite;
  import lumio.display.Stage;
  import lumio.errors.IllegalOperationError;
  import lumio.events.Event;

  public class stage_properties extends MovieClip {
    private var stage:Stage;

    public function stage_properties() {
      stage = Stage(parent);
      checkLayout();
      checkFrameRateAndSize();
      checkWindow();
      checkRefusedSetters();
      checkGuardedMembers();
    }

    private static function attempt(label:String, operation:Function):void {
      try {
        var answer:* = operation();
        trace(label + " -> " + answer);
      } catch (e:Error) {
        trace(label + " -> " + e);
      }
    }

    private function checkLayout():void {
      trace("defaults: align '" + stage.align + "', scaleMode " + stage.scaleMode + ", quality " + stage.quality);
      for each (var align:String in ["tl", "LT", "xyz", "BR", "rblt", "t"]) {
        attempt("align " + align, function():* { stage.align = align; return "'" + stage.align + "'"; });
      }
      attempt("align null", function():* { stage.align = null; });
      for each (var mode:String in ["noScale", "exactFit", "NOSCALE", "noBorder", "", null, "showAll"]) {
        attempt("scaleMode " + mode, function():* { stage.scaleMode = mode; return stage.scaleMode; });
      }
      for each (var quality:String in ["low", "8X8LINEAR", "AUTOHIGH", "best", "medium", "16x16", "bogus",
                                       "16X16LINEAR", null, "HIGH"]) {
        attempt("quality " + quality, function():* { stage.quality = quality; return stage.quality; });
      }
    }

    private function checkFrameRateAndSize():void {
      trace("frameRate " + stage.frameRate);
      for each (var rate:Number in [0, -3, 5000, 1000, 999.5, 0.5, 24]) {
        attempt("frameRate " + rate, function():* { stage.frameRate = rate; return stage.frameRate; });
      }
      trace("size " + stage.stageWidth + "x" + stage.stageHeight);
      for each (var width:int in [0, -5, 100]) {
        attempt("stageWidth " + width, function():* { stage.stageWidth = width; return stage.stageWidth; });
      }
      attempt("stageHeight 70", function():* { stage.stageHeight = 70; return stage.stageWidth + "x" + stage.stageHeight; });
    }

    private function checkWindow():void {
      trace("color " + stage.color.toString(16));
      for each (var color:uint in [0x336699, 0x80112233, 0]) {
        attempt("color " + color.toString(16), function():* { stage.color = color; return stage.color.toString(16); });
      }
      trace("displayState " + stage.displayState);
      attempt("displayState null", function():* { stage.displayState = null; });
      attempt("stageFocusRect false", function():* { stage.stageFocusRect = false; return stage.stageFocusRect; });
      attempt("showDefaultContextMenu false", function():* {
        stage.showDefaultContextMenu = false;
        return stage.showDefaultContextMenu;
      });
      var target:Sprite = new Sprite();
      trace("focus " + stage.focus);
      stage.focus = target;
      trace("focus set: " + (stage.focus == target));
      stage.assignFocus(null, "none");
      trace("focus cleared: " + stage.focus);
      attempt("assignFocus bad direction", function():* { stage.assignFocus(target, "sideways"); });
      var orientations:Vector.<String> = stage.supportedOrientations;
      trace("supportedOrientations " + orientations.join(",") + ", same object: " +
            (orientations == stage.supportedOrientations));
      trace("orientation " + stage.orientation + ", deviceOrientation " + stage.deviceOrientation);
      stage.setOrientation("rotatedLeft");
      trace("orientation after setOrientation " + stage.orientation);
      attempt("setOrientation unknown", function():* { stage.setOrientation("unknown"); });
      attempt("setAspectRatio square", function():* { stage.setAspectRatio("square"); });
      trace("softKeyboardRect " + stage.softKeyboardRect + ", same object: " +
            (stage.softKeyboardRect == stage.softKeyboardRect));
      trace("contentsScaleFactor " + stage.contentsScaleFactor);
    }

    private function checkRefusedSetters():void {
      var setters:Array = [
        ["x", function():void { stage.x = 1; }],
        ["name", function():void { stage.name = "stage"; }],
        ["visible", function():void { stage.visible = false; }],
        ["alpha", function():void { stage.alpha = 0.5; }],
        ["mouseEnabled", function():void { stage.mouseEnabled = false; }],
        ["tabIndex", function():void { stage.tabIndex = 1; }],
        ["textSnapshot", function():void { stage.textSnapshot; }]
      ];
      for each (var row:Array in setters) attempt("stage " + row[0], row[1]);
      try {
        stage.x = 7;
      } catch (e:IllegalOperationError) {
        trace("a refused x is an IllegalOperationError " + e.errorID + "; x stays " + stage.x);
      }
      trace("constructor " + stage.constructor);
      attempt("setAspectRatio any", function():* { stage.setAspectRatio("any"); return "accepted"; });
    }

    // The container and dispatcher members the stage guards with its owner check still reach the stage.
    private function checkGuardedMembers():void {
      var children:int = stage.numChildren;
      var added:Sprite = new Sprite();
      var back:* = stage.addChild(added);
      stage.setChildIndex(added, 0);
      trace("children " + children + " -> " + stage.numChildren + ", addChild returned the child " + (back == added) +
            ", moved to the bottom " + (stage.getChildAt(0) == added));
      stage.removeChild(added);
      stage.mouseChildren = false;
      stage.tabChildren = false;
      trace("mouseChildren " + stage.mouseChildren + ", tabChildren " + stage.tabChildren);
      stage.mouseChildren = true;
      stage.tabChildren = true;
      var heard:Array = [];
      var listener:Function = function(event:Event):void { heard.push(event.type); };
      stage.addEventListener("ping", listener);
      trace("listening " + stage.hasEventListener("ping") + ", triggers " + stage.willTrigger("ping") +
            ", dispatched " + stage.dispatchEvent(new Event("ping")) + ", heard " + heard);
      stage.removeEventListener("ping", listener);
    }
  }
}
